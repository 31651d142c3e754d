/*
 * Checks what the preview canvas paints in two cases. With no pages it shows a frame around the
 * empty background, with an arrow and a wrapped instruction in the top band. With pages it draws
 * each page's buffer, shifted up by the value ScrollValue returns. Every colour is compared with
 * the widget's own constants through Rgb.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <memory>

#include "layout/qt/PreviewCanvasWidget.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "platform/Group2D.h"
#include "platform/RectShape.h"

namespace {

QColor Rgb(unsigned value)
{
    // QColor::fromRgb ignores the alpha byte, so constants written as 0xRRGGBB compare as opaque
    // colours.
    return QColor::fromRgb(value);
}

// Pixels of the instruction's colour (or darker antialiased grey) in a band.
int InkIn(const QImage& image, const QRect& band)
{
    int ink = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (image.pixelColor(x, y) != Rgb(PreviewCanvasWidget::EmptyBackground)) ++ink;
    return ink;
}

TEST(PreviewCanvasWidgetTest, AnEmptyWorksheetShowsTheInstructionInAFrame)
{
    MainWindowModel window;
    PreviewCanvasWidget canvas(window);
    canvas.resize(590, 698);
    const QImage image = canvas.grab().toImage();
    // The output folder is created first so that saving the PNG has somewhere to go.
    QDir().mkpath(QStringLiteral(KALVON_TEST_OUTPUT));
    image.save(QStringLiteral(KALVON_TEST_OUTPUT "/empty-preview.png"));

    // Both corners lie on the frame, and the middle lies on the empty background.
    EXPECT_EQ(image.pixelColor(0, 0), Rgb(PreviewCanvasWidget::FrameColor));
    EXPECT_EQ(image.pixelColor(589, 697), Rgb(PreviewCanvasWidget::FrameColor));
    EXPECT_EQ(image.pixelColor(300, 400), Rgb(PreviewCanvasWidget::EmptyBackground));
    // The arrow from x 20 and the instruction from x 50, on the baseline at 40.
    EXPECT_GT(InkIn(image, QRect(20, 26, 25, 16)), 10);
    EXPECT_GT(InkIn(image, QRect(50, 26, 200, 16)), 50);
    // Wrapped within 530 pixels: nothing reaches the right edge.
    EXPECT_EQ(InkIn(image, QRect(581, 1, 8, 100)), 0);
    // Everything below y 120 inside the frame stays background, so the wrapped instruction ends
    // above it.
    EXPECT_EQ(InkIn(image, QRect(1, 120, 588, 570)), 0);
}

TEST(PreviewCanvasWidgetTest, PagesAreDrawnFromTheirBuffersAtTheScrollPosition)
{
    MainWindowModel window;
    // A scale of 1 makes page units equal canvas pixels.
    window.ScalingFactor = 1;
    for (int k = 0; k < 2; ++k) {
        auto page = std::make_shared<Page>();
        // Pages are stacked 300 apart: page 0 spans 0 to 300 and page 1 spans 300 to 600.
        page->PageTop = k * 300;
        page->PageBottom = (k + 1) * 300;
        auto sheet = std::make_shared<RectShape>();
        sheet->X = 100;
        sheet->Y = 50;
        sheet->Width = 200;
        sheet->Height = 100;
        sheet->FillColor = k == 0 ? 0xFF0000 : 0x0000FF;
        sheet->BorderOpacity = 0;
        auto buffer = std::make_shared<Group2D>();
        buffer->Append(sheet);
        page->Buffer = buffer;
        window.PagesArray.push_back(page);
    }
    PreviewCanvasWidget canvas(window);
    // At scroll 250, page 1's top lands at 300 - 250 = 50 canvas pixels, and page 0 is scrolled
    // almost entirely out of view.
    canvas.ScrollValue = [] { return 250; };
    canvas.resize(400, 400);
    const QImage image = canvas.grab().toImage();

    // Page 0 lies above the canvas; page 1 starts 50 pixels down.
    EXPECT_EQ(image.pixelColor(100, 10), Rgb(PreviewCanvasWidget::PagesBackground));
    EXPECT_EQ(image.pixelColor(100, 60), Rgb(0x0000FF));
    EXPECT_EQ(image.pixelColor(100, 160), Rgb(PreviewCanvasWidget::PagesBackground));
    // The frame is drawn even when there are pages.
    EXPECT_EQ(image.pixelColor(0, 200), Rgb(PreviewCanvasWidget::FrameColor));
}

}  // namespace
