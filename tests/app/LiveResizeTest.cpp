/*
 * Checks that dragging the window edge in twenty steps moves the preview canvas on every step,
 * while the worksheet layout redraws only once, after the resize-settled timer fires. Redraws and
 * ScalingFactor are read before the drag, after the last step and after settling.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "MainWindowDriver.h"
#include "MainWindowFixture.h"
#include "layout/WorksheetLayout.h"
#include "layout/qt/PreviewCanvasWidget.h"
#include "model/KindKeys.h"

using namespace MainWindowDriver;

namespace {

using LiveResizeTest = MainWindowFixture;

// Dragging the window's edge moves the controls with every step but lays the
// worksheet out only once, when the size has settled.
TEST_F(LiveResizeTest, ADraggedResizeLaysTheWorksheetOutOnce)
{
    MainWindow& window = OpenWindow();
    Add(window, KindKeys::AdditionsN);
    Add(window, KindKeys::Text);
    WaitUntilSettled(window);
    const std::int64_t before = window.PageLayout().Redraws;

    // The frame is the window size minus the content area, so adding it makes the content area
    // exactly width x height.
    const QSize frame = window.size() - window.centralWidget()->size();
    int width = 0;
    for (int step = 1; step <= 20; ++step) {
        width = 900 + 14 * step;
        const int height = 750 + 9 * step;
        window.resize(width + frame.width(), height + frame.height());
        QCoreApplication::sendPostedEvents();
        // An ASSERT here stops the loop at once if the window did not take the size, since every
        // later check depends on it.
        ASSERT_EQ(window.centralWidget()->size(), QSize(width, height));
        EXPECT_EQ(window.PreviewCanvas()->geometry(), QRect(292, 0, width - 310, height - 52)) << step;
        EXPECT_TRUE(window.ResizeSettledTimer()->isActive()) << step;
    }
    EXPECT_EQ(window.PageLayout().Redraws, before);
    // During the drag the factor still comes from the content width of 900 that the window had
    // before it.
    EXPECT_DOUBLE_EQ(window.Model().ScalingFactor, (900 - 310 - 50) / 595.0);

    WaitUntilSettled(window);
    EXPECT_EQ(window.PageLayout().Redraws, before + 1);
    // The last step leaves width at 900 + 14 * 20 = 1180, so the settled factor is (1180 - 310 -
    // 50) / 595 = 820 / 595.
    EXPECT_DOUBLE_EQ(window.Model().ScalingFactor, (width - 310 - 50) / 595.0);
}

}  // namespace
