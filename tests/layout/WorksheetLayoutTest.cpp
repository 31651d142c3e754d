/*
 * Tests the worksheet layout through a LayoutSheet fixture whose window, layout and preview canvas
 * the tests inspect. UpdateWorksheet checks the page values, stacks rows onto pages, adds 842 to
 * the buffer height for each page, sets the scroll range and restores the recorded scroll value at
 * the current scale. The scale is the canvas width less 50 over the page width: a 590-wide canvas
 * on A4 gives 540 / 595, and an 890-wide one gives 840 / 595. Only pages near the scroll position
 * hold a display buffer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LayoutSheet.h"
#include "model/Globals.h"

namespace {

// Three empty rows: 72 points, well within one page.
void FillOnePage(LayoutSheet& sheet)
{
    for (int i = 0; i < 3; ++i) sheet.Add("Empty row");
}

TEST(WorksheetLayout, UnusablePageValuesChangeNothing)
{
    // Built with false, the sheet has no usable page values, so the update stops before scaling,
    // paging, scrolling or redrawing.
    LayoutSheet sheet(false);
    sheet.Add("Empty row");
    sheet.layout.UpdateWorksheet();
    EXPECT_EQ(sheet.window.ScalingFactor, 0);
    EXPECT_TRUE(sheet.window.PagesArray.empty());
    // The scroll maximum is left at 1000 rather than set from a layout.
    EXPECT_EQ(sheet.preview.maximum, 1000);
    EXPECT_EQ(sheet.preview.invalidations, 0);
    EXPECT_EQ(sheet.preview.hideCount, 0);
}

TEST(WorksheetLayout, PageValuesFromOutsideAreChecked)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double MainWindowModel::*value;
        double bad;
    };
    // Each case spoils a single field of a sheet that passes the check, so any one bad value is
    // enough to reject the page values.
    const Case cases[] = {
        {"page height not a number", &MainWindowModel::realPageHeight, nan},
        {"page width infinite", &MainWindowModel::realPageWidth, inf},
        {"page width beyond any paper", &MainWindowModel::realPageWidth, 1e9},
        {"content width infinite", &MainWindowModel::realContentWidth, inf},
        {"content height negative", &MainWindowModel::realContentHeight, -1},
        {"content height zero", &MainWindowModel::realContentHeight, 0},
        {"top margin not a number", &MainWindowModel::realContentMarginTop, nan},
        {"left margin infinite", &MainWindowModel::realContentMarginLeft, -inf},
        {"scale zero", &MainWindowModel::ScalingFactor, 0},
        {"aspect ratio not a number", &MainWindowModel::AspectRatio, nan},
    };
    for (const auto& c : cases) {
        LayoutSheet sheet;
        sheet.Add("Empty row");
        ASSERT_TRUE(sheet.layout.CheckVariables()) << c.what;
        // Writes the bad value into the chosen field through the member pointer.
        sheet.window.*c.value = c.bad;
        EXPECT_FALSE(sheet.layout.CheckVariables()) << c.what;
        sheet.layout.UpdateWorksheet();
        EXPECT_TRUE(sheet.window.PagesArray.empty()) << c.what;
        EXPECT_EQ(sheet.preview.invalidations, 0) << c.what;
    }
}

TEST(WorksheetLayout, ScaleAspectRatiosAndOrientation)
{
    LayoutSheet sheet;
    // The preview ratio is canvas height over width, 698 / 590, while the window's ratio is page
    // width over height, 595 / 842.
    EXPECT_NEAR(sheet.window.ScalingFactor, 540.0 / 595, 1e-12);
    EXPECT_NEAR(sheet.layout.thePreviewAspectRatio, 698.0 / 590, 1e-12);
    EXPECT_NEAR(sheet.window.AspectRatio, 595.0 / 842, 1e-12);
    EXPECT_FALSE(sheet.window.wsPagesetupLandscape);
    EXPECT_TRUE(sheet.preview.visible);
    EXPECT_EQ(sheet.preview.hideCount, 1);

    // A square page counts as landscape.
    sheet.window.realPageWidth = 600;
    sheet.window.realPageHeight = 600;
    // Rebuilding re-reads the page size and sets the orientation from it.
    sheet.layout.PreviewCanvas_RebuildGraphics();
    EXPECT_TRUE(sheet.window.wsPagesetupLandscape);
}

TEST(WorksheetLayout, NewWindowGetsTheDefaultPageAndOneRedraw)
{
    LayoutSheet sheet(false);
    sheet.layout.PreviewCanvas_RebuildGraphics();  // page width 0: defaults first
    EXPECT_EQ(sheet.window.realPageWidth, 595);
    EXPECT_EQ(sheet.window.realPageHeight, 842);
    // These defaults leave 36 points of the page width and 59 of its height outside the content
    // area.
    EXPECT_EQ(sheet.window.realContentWidth, 559);
    EXPECT_EQ(sheet.window.realContentHeight, 783);
    EXPECT_EQ(sheet.window.LayoutMode, "normal");
    EXPECT_NEAR(sheet.window.ScalingFactor, 540.0 / 595, 1e-12);
    // The first rebuild invalidates the preview exactly once.
    EXPECT_EQ(sheet.preview.invalidations, 1);
    // No rows: nothing to stack, nothing to scroll.
    EXPECT_EQ(sheet.layout.bufferTotalHeight, 0);
    EXPECT_EQ(sheet.layout.bufferWidth, 0);
    EXPECT_EQ(sheet.preview.maximum, 0);
    EXPECT_EQ(sheet.preview.value, 0);
    EXPECT_TRUE(sheet.window.PagesArray.empty());
}

TEST(WorksheetLayout, ScrollRangeOfOneAndTwoPages)
{
    LayoutSheet sheet;
    FillOnePage(sheet);
    sheet.layout.UpdateWorksheet();
    // One page makes the buffer 842 high and 595 + 50 = 645 wide: the page plus the 50-point strip
    // to its left.
    EXPECT_EQ(sheet.layout.bufferTotalHeight, 842);
    EXPECT_EQ(sheet.layout.bufferWidth, 645);
    EXPECT_EQ(sheet.preview.maximum, 78);
    // Nothing recorded yet: the worksheet shows the top of page 1.
    EXPECT_EQ(sheet.preview.value, 0);
    EXPECT_EQ(sheet.preview.invalidations, 1);

    // A page break starts a second page, so the height doubles to 1684 and the scroll range grows
    // by the same 842, to 78 + 842 = 920.
    sheet.Add("Page break");
    sheet.layout.UpdateWorksheet();
    EXPECT_EQ(sheet.layout.bufferTotalHeight, 1684);
    EXPECT_EQ(sheet.preview.maximum, 920);
    EXPECT_EQ(sheet.window.PagesArray.size(), 2u);
}

TEST(WorksheetLayout, ScrollPositionFollowsTheScaleAfterAResize)
{
    LayoutSheet sheet;
    FillOnePage(sheet);
    sheet.Add("Page break");
    sheet.layout.UpdateWorksheet();
    // Scrolling records the value together with the current scale and pauses redrawing.
    sheet.preview.SetScrollValue(78);
    EXPECT_EQ(sheet.layout.LastScrollValue, 78);
    EXPECT_NEAR(sheet.layout.LastScalingFactor, 540.0 / 595, 1e-12);
    EXPECT_TRUE(sheet.window.PauseRedrawing);

    // The same scale keeps the value.
    sheet.layout.UpdateWorksheet();
    EXPECT_EQ(sheet.preview.value, 78);
    // The update clears the pause.
    EXPECT_FALSE(sheet.window.PauseRedrawing);

    sheet.preview.width = 890;
    sheet.preview.height = 1148;
    // A canvas 890 wide gives (890 - 50) / 595. The recorded 78 is rescaled by the ratio of the
    // scales, 78 x 840 / 540 = 121.3, kept as 121.
    sheet.layout.UpdateWorksheet();
    EXPECT_NEAR(sheet.window.ScalingFactor, 840.0 / 595, 1e-12);
    EXPECT_EQ(sheet.preview.maximum, 852);
    EXPECT_EQ(sheet.preview.value, 121);
}

// However small the paper and wide the canvas, the scroll range reaches
// the bottom of the last page's printable area; on A4 at the design size and
// larger it is the range above.
TEST(WorksheetLayout, TheScrollRangeReachesTheLastPagesPrintableArea)
{
    struct Case {
        const char* what;
        double pageWidth, pageHeight, margin;
        int canvasWidth, canvasHeight;
    };
    // Paper from A6 down to A10, on canvases of the design size and wider. The margins enter the
    // model as negative left and top values.
    const Case cases[] = {
        {"A6", 298, 420, 10, 590, 698},
        {"A7", 210, 298, 10, 590, 698},
        {"A10 with the desktop's margins", 74, 105, 10, 890, 1148},
        {"A4 on a wide canvas", 595, 842, 5, 1600, 900},
    };
    for (const auto& c : cases) {
        LayoutSheet sheet;
        sheet.window.realPageWidth = c.pageWidth;
        sheet.window.realPageHeight = c.pageHeight;
        sheet.window.realContentWidth = c.pageWidth - 2 * c.margin;
        sheet.window.realContentHeight = c.pageHeight - 2 * c.margin;
        sheet.window.realContentMarginLeft = -c.margin;
        sheet.window.realContentMarginTop = -c.margin;
        sheet.preview.width = c.canvasWidth;
        sheet.preview.height = c.canvasHeight;
        sheet.Add("Empty row");
        sheet.Add("Page break");
        sheet.Add("Empty row");
        sheet.layout.UpdateWorksheet();
        ASSERT_EQ(sheet.window.PagesArray.size(), 2u) << c.what;
        // The canvas height in page points, which is what the view shows below the scroll value.
        const double shown = c.canvasHeight / sheet.window.ScalingFactor;
        const double lastContentBottom = sheet.window.PagesArray[1]->PageTop + c.pageHeight - c.margin;
        // The range plus the shown height must reach the last page's content bottom, and overshoot
        // it by no more than the bottom margin plus one point of rounding.
        EXPECT_GE(static_cast<double>(sheet.preview.maximum) + shown, lastContentBottom) << c.what;
        EXPECT_LE(static_cast<double>(sheet.preview.maximum) + shown, lastContentBottom + c.margin + 1) << c.what;
    }
}

TEST(WorksheetLayout, RestoredScrollValueIsCappedAtTheMaximum)
{
    LayoutSheet sheet;
    FillOnePage(sheet);
    sheet.layout.UpdateWorksheet();
    ASSERT_EQ(sheet.preview.maximum, 78);
    // A recorded value far past the range, stored at the current scale so no rescaling applies.
    sheet.layout.LastScrollValue = 900;
    sheet.layout.LastScalingFactor = sheet.window.ScalingFactor;
    sheet.layout.RestoreScrollPosition();
    EXPECT_EQ(sheet.preview.value, 78);
}

TEST(WorksheetLayout, LandscapePageLeavesNothingToScroll)
{
    LayoutSheet sheet;
    sheet.window.realPageWidth = 842;
    sheet.window.realPageHeight = 595;
    sheet.window.realContentWidth = 806;
    sheet.window.realContentHeight = 559;
    FillOnePage(sheet);
    sheet.layout.UpdateWorksheet();
    // The 842-wide page sets the scale to 540 / 842 and widens the buffer to 842 + 50 = 892. At
    // that scale the whole page fits the canvas, so there is nothing to scroll.
    EXPECT_NEAR(sheet.window.ScalingFactor, 540.0 / 842, 1e-12);
    EXPECT_TRUE(sheet.window.wsPagesetupLandscape);
    EXPECT_EQ(sheet.layout.bufferWidth, 892);
    EXPECT_EQ(sheet.preview.maximum, 0);
    EXPECT_EQ(sheet.preview.value, 0);
}

TEST(WorksheetLayout, PageCountAgreesWithThePages)
{
    struct Case {
        const char* what;
        double contentHeight;
        std::vector<const char*> rows;
        std::size_t pages;
    };
    // A content height of 72 holds three 24-point empty rows, and a 16-point line makes 88, which
    // needs a second page. A lone 24-point row in 20 points also gives two pages, and a kind the
    // layout does not know adds no height.
    const Case cases[] = {
        {"a lone page break", 783, {"Page break"}, 2},
        {"two page breaks", 783, {"Page break", "Page break"}, 3},
        {"rows exactly filling the content height", 72, {"Empty row", "Empty row", "Empty row"}, 1},
        {"one point more", 72, {"Empty row", "Empty row", "Empty row", "Horizontal line"}, 2},
        {"a first row taller than the content", 20, {"Empty row"}, 2},
        {"an unknown kind takes no room", 48, {"Empty row", "Spirals", "Empty row"}, 1},
    };
    for (const auto& c : cases) {
        LayoutSheet sheet;
        sheet.window.realContentHeight = c.contentHeight;
        for (const char* kind : c.rows) sheet.Add(kind);
        sheet.layout.UpdateWorksheet();
        EXPECT_EQ(sheet.window.PagesArray.size(), c.pages) << c.what;
        // Each page adds 842 to the buffer height.
        EXPECT_EQ(sheet.layout.bufferTotalHeight, static_cast<std::int32_t>(842 * c.pages)) << c.what;
    }
}

TEST(WorksheetLayout, DeletingTheLastRowReleasesThePages)
{
    LayoutSheet sheet;
    sheet.Add("Empty row");
    sheet.layout.UpdateWorksheet();
    ASSERT_EQ(sheet.window.PagesArray.size(), 1u);
    // Keeps the first page's entry so its buffer can be checked after the pages are gone.
    const auto page = sheet.window.PagesArray.front();
    ASSERT_NE(page->Buffer, nullptr);

    sheet.window.LB_WorksheetItems.RemoveRow(0);
    sheet.window.PauseRedrawing = true;  // as the delete operation leaves it
    sheet.layout.UpdateWorksheet();
    EXPECT_TRUE(sheet.window.PagesArray.empty());
    // Releasing the pages also drops their display buffers.
    EXPECT_EQ(page->Buffer, nullptr);
    EXPECT_EQ(sheet.layout.bufferTotalHeight, 0);
    // The height falls to 0, while the width stays at the 645 of the last layout.
    EXPECT_EQ(sheet.layout.bufferWidth, 645);
    EXPECT_EQ(sheet.preview.maximum, 0);
}

TEST(WorksheetLayout, PausedRedrawingKeepsTheCountedSize)
{
    LayoutSheet sheet;
    sheet.Add("Page break");
    sheet.layout.UpdateWorksheet();
    sheet.Add("Page break");
    sheet.window.PauseRedrawing = true;
    // While redrawing is paused, the size keeps the two-page count of the last layout, though a
    // third page break was added.
    sheet.layout.DetermineGraphicsSize();
    EXPECT_EQ(sheet.layout.bufferTotalHeight, 1684);
    sheet.window.PauseRedrawing = false;
    sheet.layout.DetermineGraphicsSize();
    // Once unpaused, three pages give 3 x 842 = 2526.
    EXPECT_EQ(sheet.layout.bufferTotalHeight, 2526);
}

// The worksheet is laid out with its own page values and onto its own pages,
// whichever window is current.
TEST(WorksheetLayout, LaysOutItsOwnWorksheetWhicheverWindowIsCurrent)
{
    MainWindowModel other;
    other.SetDefaultPageValues();
    other.realContentWidth = 806;
    other.LayoutMode = "compact";
    other.wsPagesetupLandscape = true;
    // Another window, with wider content, another mode and landscape set, is made current.
    Globals::theCurrentMainWindow = &other;

    LayoutSheet sheet;
    sheet.Add("Additions (N)");
    sheet.layout.UpdateWorksheet();
    // Cleared so that later tests do not see this window.
    Globals::theCurrentMainWindow = nullptr;

    EXPECT_TRUE(other.PagesArray.empty());
    ASSERT_EQ(sheet.window.PagesArray.size(), 1u);
    const Group2D& content = *sheet.PageAt(0).PageContentVectorGraphics;
    ASSERT_EQ(content.Count(), 2u);
    // The second item sits at 279.5, half of the sheet's own 559 content width, not half of the
    // other window's 806.
    EXPECT_DOUBLE_EQ(content.Item(1)->X, 279.5);
    EXPECT_NEAR(sheet.Height(0), 34.9375, 1e-9);
}

TEST(WorksheetLayout, DisplayBuffersFollowTheScrollValue)
{
    LayoutSheet sheet;
    for (int i = 0; i < 3; ++i) sheet.Add("Page break");
    sheet.layout.UpdateWorksheet();
    ASSERT_EQ(sheet.window.PagesArray.size(), 4u);
    auto buffered = [&] {
        std::vector<bool> result;
        for (const auto& page : sheet.window.PagesArray) result.push_back(page->Buffer != nullptr);
        return result;
    };
    // At the top of the range, only the first two of the four pages hold a buffer.
    EXPECT_EQ(buffered(), (std::vector<bool>{true, true, false, false}));

    Page& first = sheet.PageAt(0);
    const auto firstBuffer = first.Buffer;
    // A buffer stacks the page's three layers in this order: page display, row numbers, content.
    ASSERT_EQ(firstBuffer->Count(), 3u);
    EXPECT_EQ(firstBuffer->Item(0), first.PageDisplayVectorGraphics);
    EXPECT_EQ(firstBuffer->Item(1), first.ItemNumberingPaneGraphics);
    EXPECT_EQ(firstBuffer->Item(2), first.PageContentVectorGraphics);
    const double scale = 540.0 / 595;
    EXPECT_EQ(first.PageDisplayVectorGraphics->X, 0);
    EXPECT_EQ(first.PageDisplayVectorGraphics->Y, 0);
    EXPECT_NEAR(first.ItemNumberingPaneGraphics->Y, 18 * scale, 1e-9);
    // The content layer sits right of the 50-point strip. Both it and the numbers are moved by the
    // 18-point margin at scale.
    EXPECT_NEAR(first.PageContentVectorGraphics->X, 50 + 18 * scale, 1e-9);
    EXPECT_NEAR(first.PageContentVectorGraphics->Y, 18 * scale, 1e-9);
    for (const auto* layer :
         {&first.PageDisplayVectorGraphics, &first.ItemNumberingPaneGraphics, &first.PageContentVectorGraphics})
        EXPECT_DOUBLE_EQ((*layer)->Scale, scale);

    // 842 is the bottom of page 1, so that page leaves the range.
    sheet.preview.SetScrollValue(842);
    // Scrolled to 842, the first page's buffer is dropped and the third page gains one.
    EXPECT_EQ(buffered(), (std::vector<bool>{false, true, true, false}));
    sheet.preview.SetScrollValue(0);
    EXPECT_EQ(buffered(), (std::vector<bool>{true, true, false, false}));
    // Scrolling back builds a new buffer for the first page, which holds the same content layer.
    EXPECT_NE(first.Buffer, firstBuffer);
    EXPECT_EQ(first.Buffer->Item(2), first.PageContentVectorGraphics);
}

TEST(WorksheetLayout, LogVariablesLeavesPagesAndScrollingAsTheyAre)
{
    LayoutSheet sheet;
    FillOnePage(sheet);
    sheet.Add("Page break");
    sheet.layout.UpdateWorksheet();
    sheet.preview.SetScrollValue(78);
    const auto pages = sheet.window.PagesArray;
    const auto buffer = sheet.PageAt(0).Buffer;

    // Logging only reads: the pages, the buffers, the scroll value and the recorded value and
    // scale are all unchanged afterwards.
    sheet.layout.LogVariables();

    EXPECT_EQ(sheet.window.PagesArray, pages);
    EXPECT_EQ(sheet.PageAt(0).Buffer, buffer);
    EXPECT_EQ(sheet.preview.value, 78);
    EXPECT_EQ(sheet.layout.LastScrollValue, 78);
    EXPECT_NEAR(sheet.layout.LastScalingFactor, 540.0 / 595, 1e-12);
}

}  // namespace
