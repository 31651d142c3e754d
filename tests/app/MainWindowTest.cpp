/*
 * Tests the main window through the fixture and the driver: its first lists, buttons and toolbar,
 * where its controls sit for sizes inside and outside its limits, window counting and titles, and
 * which model is current as windows activate and close. It also covers wheel scrolling of the
 * preview and a saved screenshot. Most tests open a window, act on it through simulated user
 * input, and then read either its widgets or its Model().
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "MainWindowDriver.h"
#include "MainWindowFixture.h"
#include "app/ListBoxModel.h"
#include "app/MainToolbar.h"
#include "kinds/KindTable.h"
#include "layout/WorksheetLayout.h"
#include "layout/qt/PreviewCanvasWidget.h"
#include "layout/qt/PreviewScrollBar.h"
#include "model/KindKeys.h"

using namespace MainWindowDriver;

namespace {

class MainWindowTest : public MainWindowFixture {
protected:
    void Activate(MainWindow& window)
    {
        // Sends WindowActivate straight to the window instead of going through the window system,
        // so activation happens at once and does not depend on focus.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activate);
    }

    // Resizes the window so that its content area asks for width x height,
    // and lets the size settle.
    void ResizeContent(MainWindow& window, int width, int height)
    {
        // Whatever the window adds around the content area is kept, so the content area asks for
        // exactly the requested size; the window's limits may still clamp it.
        const QSize frame = window.size() - window.centralWidget()->size();
        window.resize(width + frame.width(), height + frame.height());
        QCoreApplication::sendPostedEvents();
        WaitUntilSettled(window);
    }
};

TEST_F(MainWindowTest, NewWindowShowsTheItemLibraryAndAnEmptyWorksheet)
{
    MainWindow& window = OpenWindow();
    EXPECT_EQ(window.Title(), "Untitled 1");
    EXPECT_EQ(Globals::theCurrentMainWindow, &window.Model());

    const ListBox& library = window.AvailableItems();
    // The library has one row per item kind, in the order of ItemKinds::Keys().
    ASSERT_EQ(library.ListCount(), static_cast<std::int64_t>(ItemKinds::All().size()));
    for (std::int64_t row = 0; row < library.ListCount(); ++row) {
        const std::string key(ItemKinds::Keys()[static_cast<std::size_t>(row)]);
        EXPECT_EQ(std::any_cast<std::string>(library.CellTag(row, 0)), key);
        // The shown caption equals the key except for "Empty row", whose caption has two spaces;
        // the tag in column 0 always holds the key itself.
        EXPECT_EQ(library.Cell(row, 0), key == "Empty row" ? "Empty  row" : key);
    }
    EXPECT_EQ(window.LB_AvailableItems()->model()->headerData(0, Qt::Horizontal), "Item Library");
    EXPECT_EQ(window.LB_AvailableItems()->selectionMode(), QAbstractItemView::SingleSelection);

    ListBoxView* worksheet = window.LB_WorksheetItems();
    ASSERT_EQ(worksheet->model()->columnCount(), MainWindowModel::WorksheetColumns);
    EXPECT_EQ(worksheet->model()->rowCount(), 0);
    // Of all WorksheetColumns columns only two are visible; the others hold data under their own
    // headers, such as ID in column 0.
    std::vector<QString> shown;
    for (int column = 0; column < worksheet->model()->columnCount(); ++column)
        if (!worksheet->isColumnHidden(column))
            shown.push_back(worksheet->model()->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(shown, std::vector<QString>({"Nr.", "Item"}));
    EXPECT_EQ(worksheet->model()->headerData(0, Qt::Horizontal), "ID");
    EXPECT_EQ(worksheet->model()->headerData(27, Qt::Horizontal), "TextUndeline");
    EXPECT_EQ(worksheet->columnWidth(1), 32);
    EXPECT_EQ(worksheet->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(worksheet->dragDropMode(), QAbstractItemView::InternalMove);
    EXPECT_FALSE(worksheet->horizontalHeader()->sectionsClickable());
    // Rows alternate between these two colours, starting with white at row 0.
    EXPECT_EQ(ListBoxModel::RowColor(0), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(ListBoxModel::RowColor(1), QColor(0xEF, 0xF3, 0xF8));

    EXPECT_EQ(window.PB_Duplicate()->text(), "Duplicate");
    EXPECT_EQ(window.PB_Delete()->text(), "Delete");
    EXPECT_EQ(window.CheckBox_ShowSolution()->text(), "Show solution");
    EXPECT_FALSE(window.CheckBox_ShowSolution()->isChecked());
    EXPECT_EQ(window.PB_Renew()->text(), "Renew");
    EXPECT_FALSE(window.Timer1()->isActive());

    std::vector<QString> items;
    for (QAction* action : window.MainWindowToolbar()->actions())
        items.push_back(action->objectName() + ":" + action->text());
    EXPECT_EQ(items, std::vector<QString>({"ToolItem_Save:Save", "ToolItem_Print:Print", "ToolItem1:Untitled",
                                           "ToolItem_Inspector:Inspector"}));

    // With nothing on the worksheet there are no pages, and the scroll range starts at 0.
    EXPECT_TRUE(window.Model().PagesArray.empty());
    EXPECT_EQ(window.ScrollMinimum(), 0);
    EXPECT_EQ(window.ScrollValue(), 0);
    EXPECT_EQ(window.Model().realPageWidth, 595);
    EXPECT_FALSE(window.Model().ContentsChanged);
}

TEST_F(MainWindowTest, ToolbarButtonsShowNoHelpTag)
{
    MainWindow& window = OpenWindow();
    MainToolbar& toolbar = *window.MainWindowToolbar();
    for (QAction* item : {toolbar.ToolItem_Save, toolbar.ToolItem_Print, toolbar.ToolItem_Inspector}) {
        SCOPED_TRACE(item->objectName().toStdString());
        QWidget* button = toolbar.widgetForAction(item);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->toolTip().isEmpty());
        // Pointing at the button shows no tip.
        QToolTip::hideText();
        const QPoint centre = button->rect().center();
        // A ToolTip help event at the button's centre is what a resting pointer produces;
        // QToolTip::text stays empty only if no tip is shown.
        QHelpEvent help(QEvent::ToolTip, centre, button->mapToGlobal(centre));
        QApplication::sendEvent(button, &help);
        EXPECT_TRUE(QToolTip::text().isEmpty());
    }
    // Hides any tip so that none is left over for later tests.
    QToolTip::hideText();
}

TEST_F(MainWindowTest, TheToolbarCannotBeHiddenFromAContextMenu)
{
    MainWindow& window = OpenWindow();
    // What a right click on the menu bar or the toolbar would offer.
    const std::unique_ptr<QMenu> offered(window.createPopupMenu());
    // createPopupMenu may return null or an empty menu; either way, nothing is offered that could
    // hide the toolbar.
    EXPECT_TRUE(!offered || offered->actions().isEmpty());
    EXPECT_TRUE(window.MainWindowToolbar()->isVisible());
}

struct SizeCase {
    QSize asked;
    // asked is the content size requested; content is the size the window actually gets once its
    // limits apply.
    QSize content;
    friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.asked.width() << "x" << c.asked.height(); }
};

class FormSizeTest : public MainWindowTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FormSizeTest, ControlsKeepToTheirEdgesAndThePreviewRescalesAtOnce)
{
    MainWindow& window = OpenWindow();
    Add(window, KindKeys::AdditionsN);
    ResizeContent(window, GetParam().asked.width(), GetParam().asked.height());
    const int W = GetParam().content.width();
    const int H = GetParam().content.height();
    ASSERT_EQ(window.centralWidget()->size(), GetParam().content);
    // The window itself keeps to the limits: the form fills it below the bars.
    EXPECT_EQ(window.centralWidget()->geometry().bottomRight(), window.rect().bottomRight());

    EXPECT_EQ(window.LB_AvailableItems()->geometry(), QRect(0, 0, 280, 400));
    // Controls keep fixed offsets from the content edges: at 900 x 750 the worksheet list is 750 -
    // 464 = 286 high, the canvas is 590 x 698 and the scroll bar sits at x 884.
    EXPECT_EQ(window.LB_WorksheetItems()->geometry(), QRect(0, 412, 280, H - 464));
    EXPECT_EQ(window.PreviewCanvas()->geometry(), QRect(292, 0, W - 310, H - 52));
    EXPECT_EQ(window.ScrollBar_PreviewCanvas()->geometry(), QRect(W - 16, 0, 15, H - 52));
    EXPECT_EQ(window.PB_Duplicate()->geometry(), QRect(20, H - 40, 100, 20));
    EXPECT_EQ(window.PB_Delete()->geometry(), QRect(132, H - 40, 100, 20));
    EXPECT_EQ(window.CheckBox_ShowSolution()->geometry(), QRect(292, H - 40, 300, 20));
    EXPECT_EQ(window.PB_Renew()->geometry(), QRect(W - 120, H - 40, 100, 20));
    // The factor is the canvas width less 50, over 595 (the realPageWidth of a new window); at W =
    // 900 it is 540 / 595.
    EXPECT_DOUBLE_EQ(window.Model().ScalingFactor, (W - 310 - 50) / 595.0);
    EXPECT_FALSE(window.Model().PagesArray.empty());
}

// The last two cases ask for sizes outside the limits and get the nearest allowed size: 800 x 500
// becomes the minimum of 900 x 620, and 1300 x 1300 becomes the maximum of 1200 x 1200.
INSTANTIATE_TEST_SUITE_P(Sizes, FormSizeTest,
                         ::testing::Values(SizeCase{{900, 750}, {900, 750}}, SizeCase{{900, 620}, {900, 620}},
                                           SizeCase{{1200, 1200}, {1200, 1200}}, SizeCase{{800, 500}, {900, 620}},
                                           SizeCase{{1300, 1300}, {1200, 1200}}));

TEST_F(MainWindowTest, ANewWindowOpensWithTheDesignedContentAreaAndBoundsItsOwnSize)
{
    MainWindow& window = OpenWindow();
    const QWidget* content = window.centralWidget();
    EXPECT_EQ(content->size(), QSize(900, 750));
    // That is 900 - 310 by 750 - 52, the same offsets that FormSizeTest checks.
    EXPECT_EQ(window.PreviewCanvas()->size(), QSize(590, 698));

    // Menu bar and toolbar stand above the content area and add to its limits.
    const int bars = content->y();
    EXPECT_GT(bars, window.MainWindowToolbar()->height());
    // The limits are content-area limits of 900 x 620 up to 1200 x 1200, plus the height of the
    // bars; nothing is added to the width.
    EXPECT_EQ(window.minimumSize(), QSize(900, 620 + bars));
    EXPECT_EQ(window.maximumSize(), QSize(1200, 1200 + bars));
}

TEST_F(MainWindowTest, WindowsAreCountedAndTitledByTheOpenCount)
{
    MainWindow& first = OpenWindow();
    MainWindow& second = OpenWindow();
    EXPECT_EQ(second.Title(), "Untitled 2");
    EXPECT_EQ(Globals::theCurrentMainWindowCount, 2);

    // Closing lowers the count, so the next window is numbered from the new count and is titled
    // Untitled 2 again.
    first.close();
    EXPECT_EQ(Globals::theCurrentMainWindowCount, 1);
    MainWindow& third = OpenWindow();
    EXPECT_EQ(third.Title(), "Untitled 2");
    EXPECT_EQ(Globals::theCurrentMainWindowCount, 2);

    // Destroying a closed window counts it only once.
    Destroy(first);
    EXPECT_EQ(Globals::theCurrentMainWindowCount, 2);
}

TEST_F(MainWindowTest, ClosingABackgroundWindowLeavesTheFrontWindowCurrentAndWorking)
{
    MainWindow& back = OpenWindow();
    MainWindow& front = OpenWindow();
    Activate(front);
    // Closing the window behind must not change which model is current.
    back.close();
    EXPECT_EQ(Globals::theCurrentMainWindow, &front.Model());

    Add(front, KindKeys::AdditionsN);
    EXPECT_EQ(front.Model().LB_WorksheetItems.ListCount(), 1);
    EXPECT_FALSE(front.Model().PagesArray.empty());

    front.close();
    // With the last window closed, no model is current and the count is back to 0.
    EXPECT_EQ(Globals::theCurrentMainWindow, nullptr);
    EXPECT_EQ(Globals::theCurrentMainWindowCount, 0);
}

TEST_F(MainWindowTest, AWindowInTheBackgroundDrawsOnlyOntoItsOwnPages)
{
    MainWindow& back = OpenWindow();
    MainWindow& front = OpenWindow();
    Activate(front);

    // Items are added to the back window while the front one is active; the pages land only in
    // back's model, and adding does not make back current.
    Add(back, KindKeys::AdditionsN);
    Add(back, KindKeys::PageBreak);
    Add(back, KindKeys::Text);
    EXPECT_EQ(back.Model().PagesArray.size(), 2u);
    EXPECT_TRUE(front.Model().PagesArray.empty());
    EXPECT_EQ(Globals::theCurrentMainWindow, &front.Model());

    Activate(back);
    EXPECT_EQ(Globals::theCurrentMainWindow, &back.Model());
}

struct WheelCase {
    const char* name;
    bool overScrollBar;
    std::int64_t start;
    std::vector<QPoint> angles;        // Qt's wheel angles, 120 a notch, positive up the pages
    std::vector<std::int64_t> values;  // after each
    friend void PrintTo(const WheelCase& c, std::ostream* out) { *out << c.name; }
};

class WheelTest : public MainWindowTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, MovesTheScrollValueByThirtyPointsAUnit)
{
    const WheelCase& c = GetParam();
    MainWindow& window = OpenWindow();
    // A maximum of 78 gives the cases an end that the third 30-point step from 0 would pass.
    window.SetScrollMaximum(78);
    window.SetScrollValue(c.start);
    // PauseRedrawing is cleared first, so the check at the end shows that the wheel handling set
    // it again.
    window.Model().PauseRedrawing = false;
    QWidget* target = c.overScrollBar ? static_cast<QWidget*>(window.ScrollBar_PreviewCanvas())
                                      : static_cast<QWidget*>(window.PreviewCanvas());
    for (std::size_t i = 0; i < c.angles.size(); ++i) {
        Wheel(target, c.angles[i]);
        EXPECT_EQ(window.ScrollValue(), c.values[i]) << "after wheel event " << i;
    }
    EXPECT_TRUE(window.Model().PauseRedrawing);
    // The layout records the value that the last wheel event left.
    EXPECT_EQ(window.PageLayout().LastScrollValue, window.ScrollValue());
}

// Down is one notch toward higher scroll values; Up is one notch back toward 0.
const QPoint Down(0, -120);
const QPoint Up(0, 120);

// Each case starts at start and lists the value after each wheel event: CanvasUp stops at the
// lower end (40 to 10 to 0), and Sideways shows that a purely horizontal angle leaves the value at
// 40.
INSTANTIATE_TEST_SUITE_P(Table, WheelTest,
                         ::testing::Values(
                             // 60 is not below 78 - 30: the end.
                             WheelCase{"CanvasDown", false, 0, {Down, Down, Down}, {30, 60, 78}},
                             // 60 < 78 - 5 asks for 90, which the scroll bar brings to its end.
                             WheelCase{"ScrollBarDown", true, 60, {Down}, {78}},
                             WheelCase{"ScrollBarDownFarFromTheEnd", true, 0, {Down, Down}, {30, 60}},
                             WheelCase{"CanvasUp", false, 40, {Up, Up}, {10, 0}},
                             WheelCase{"CanvasUpWithinThirty", false, 30, {Up}, {0}},
                             WheelCase{"ScrollBarUpNearTheStart", true, 8, {Up}, {0}},
                             WheelCase{"Sideways", false, 40, {QPoint(120, 0)}, {40}},
                             // A fine wheel moves once it adds up to a whole unit.
                             WheelCase{"HalfNotches", false, 0, {QPoint(0, -60), QPoint(0, -60)}, {0, 30}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ScreenshotOfAWorksheetWithSolutionsShown)
{
    MainWindow& window = OpenWindow();
    // The page break makes the worksheet two pages, which is checked below.
    for (auto kind : {KindKeys::Group, KindKeys::AdditionsN, KindKeys::Text, KindKeys::AdditionsN, KindKeys::PageBreak,
                      KindKeys::Group, KindKeys::AdditionsN})
        Add(window, kind);
    window.CheckBox_ShowSolution()->click();
    ASSERT_TRUE(window.Model().ShowTaskSolution);
    ASSERT_EQ(window.Model().PagesArray.size(), 2u);

    const QImage shot = window.grab().toImage();
    // KALVON_TEST_OUTPUT is a macro that names the folder; the image is written there so it can be
    // viewed after the run.
    const QString folder = QStringLiteral(KALVON_TEST_OUTPUT);
    QDir().mkpath(folder);
    ASSERT_TRUE(shot.save(folder + "/main-window.png"));

    // The preview shows pages, not the instruction on white.
    const QRect canvas = window.PreviewCanvas()->geometry().translated(window.centralWidget()->pos());
    const QImage preview = shot.copy(canvas);
    EXPECT_NE(preview.pixelColor(10, preview.height() - 10), QColor(Qt::white));
    int dark = 0;
    // Samples every second pixel in both directions, from column 60 onwards, and counts those with
    // a lightness below 100 as dark.
    for (int y = 0; y < preview.height(); y += 2)
        for (int x = 60; x < preview.width(); x += 2)
            if (preview.pixelColor(x, y).lightness() < 100) ++dark;
    EXPECT_GT(dark, 50);
}

}  // namespace
