#include <gtest/gtest.h>

#include <string>

#include "LayoutSheet.h"
#include "platform/SceneWriter.h"

namespace {

// A worksheet of text items over several pages, scrolled down, on a canvas
// that has just become wider.
void Build(LayoutSheet& sheet)
{
    for (int i = 0; i < 40; ++i) {
        auto& row = sheet.Add(i % 9 == 8 ? "Page break" : "Text");
        row.Item_1_Content = "<text>Item " + std::to_string(i) + " with a line of words to wrap now and then</text>";
    }
    sheet.layout.UpdateWorksheet();
    sheet.preview.SetScrollValue(1500);
    sheet.preview.width = 690;
}

std::string State(LayoutSheet& sheet)
{
    std::string state = "scroll " + std::to_string(sheet.preview.value) + " of " +
                        std::to_string(sheet.preview.maximum) + ", recorded " +
                        std::to_string(sheet.layout.LastScrollValue) + "\n";
    for (const auto& page : sheet.window.PagesArray) {
        state += "page " + std::to_string(page->PageTop) + "\n";
        state += SceneWriter::Dump(*page->PageDisplayVectorGraphics, 4);
        state += SceneWriter::Dump(*page->ItemNumberingPaneGraphics, 4);
        state += SceneWriter::Dump(*page->PageContentVectorGraphics, 4);
        state += page->Buffer ? "buffered\n" : "no buffer\n";
    }
    return state;
}

}  // namespace

// The second redraw of an edit keeps the pages of the first: the result is
// what drawing them again gives.
TEST(RedrawAgain, EndsAsASecondFullRedrawWould)
{
    LayoutSheet twice, again;
    Build(twice);
    Build(again);

    twice.layout.PreviewCanvas_RebuildGraphics();
    twice.layout.UpdateWorksheet();
    twice.layout.RestoreScrollPosition();
    twice.layout.UpdateWorksheet();

    again.layout.PreviewCanvas_RebuildGraphics();
    again.layout.UpdateWorksheet();
    const Page* first = again.window.PagesArray.front().get();
    again.layout.RestoreScrollPosition();
    again.layout.UpdateWorksheetAgain();

    EXPECT_EQ(again.window.PagesArray.front().get(), first);
    EXPECT_GT(again.window.PagesArray.size(), 3u);
    EXPECT_EQ(State(again), State(twice));
}

// Rows added or removed, pages rebuilt or a new scale since the last redraw
// make it lay the worksheet out anew.
TEST(RedrawAgain, LaysOutAnewWhenTheRowsPagesOrScaleChanged)
{
    const auto change = [](LayoutSheet& sheet, int what) {
        if (what == 0) sheet.Add("Text").Item_1_Content = "<text>One more</text>";
        if (what == 1) sheet.window.LB_WorksheetItems.RemoveRow(0);
        if (what == 2) sheet.layout.DrawItems();
        if (what == 3) sheet.preview.width = 590;
    };
    for (int what = 0; what < 4; ++what) {
        LayoutSheet full, again;
        Build(full);
        Build(again);
        full.layout.UpdateWorksheet();
        again.layout.UpdateWorksheet();
        change(full, what);
        change(again, what);
        full.layout.UpdateWorksheet();
        again.layout.UpdateWorksheetAgain();
        EXPECT_EQ(State(again), State(full)) << what;
    }
}
