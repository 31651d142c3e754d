/*
 * Checks the per-kind renderers through the layout. It covers the height DetermineItemSize gives
 * each kind and variant in "normal" and "compact", in portrait and landscape, and how text and
 * group rows grow with their lines. It also covers what rows without a record measure and how many
 * tasks each kind puts across a row. Most exercise heights are a factor times a field width taken
 * from the content width, so the expected numbers follow from that width.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "LayoutSheet.h"
#include "kinds/KindTable.h"
#include "layout/KindRenderers.h"

namespace {

// One row of the height table; 0 marks a kind or variant with no renderer, and -1 a page break.
struct HeightCase {
    const char* kind;
    const char* type;
    double normal;   // A4 portrait "normal"
    double compact;  // A4 portrait "compact"
};

// Row heights on the default page (content width 559): the field width is
// 46.5833 in "normal" and 31.0556 in "compact".
const HeightCase HeightCases[] = {
    {"Additions (N)", "", 34.9375, 23.2917},
    {"Subtractions (N)", "", 34.9375, 23.2917},
    {"Multiplications (N)", "", 34.9375, 23.2917},
    {"Divisions (N)", "", 34.9375, 23.2917},
    {"Missing operators", "", 34.9375, 23.2917},
    {"Compare numbers", "a > b", 34.9375, 23.2917},
    {"Compare numbers", "a + b > c + d", 34.9375, 23.2917},
    {"Pyramids", "small", 116.4583, 77.6389},
    {"pyramids", "large", 116.4583, 77.6389},
    {"Grids", "", 116.4583, 77.6389},
    {"Houses", "2 numbers", 139.75, 93.1667},
    {"Triangles", "", 151.3958, 100.9306},
    {"Operators", "", 149.0667, 99.3778},
    {"Circles", "", 195.65, 130.4333},
    {"Chains", "", 65.2167, 43.4778},
    {"Neighbours", "3 x 3 grid", 93.1667, 62.1111},
    {"Neighbours", "4 x 4 Grid", 116.4583, 77.6389},
    {"Neighbours", "5 x 5 grid", 0, 0},
    {"Written additions (N)", "2 numbers", 116.4583, 77.6389},
    {"Written subtractions (N)", "2 numbers (no regrouping)", 116.4583, 77.6389},
    {"Written additions (N)", "3 numbers (no regrouping)", 139.75, 93.1667},
    {"Written subtractions (N)", "3 Numbers", 139.75, 93.1667},
    {"Written additions (N)", "4 numbers", 0, 0},
    {"Written multiplications (N)", "3 x 1", 109.4708, 72.9806},
    {"Written multiplications (N)", "2 x 1", 109.4708, 72.9806},
    {"Written multiplications (N)", "2 x 2", 172.3583, 114.9056},
    {"Written multiplications (N)", "4 x 3", 200.3083, 133.5389},
    {"Written multiplications (N)", "2 x 4", 228.2583, 152.1722},
    {"Written multiplications (N)", "2 x 5", 0, 0},
    {"Written multiplications (N)", "", 0, 0},
    {"Empty row", "", 24, 24},
    {"Horizontal line", "", 16, 16},
    {"Page break", "", -1, -1},
    {"PAGE BREAK", "", -1, -1},
    {"Spirals", "", 0, 0},
};

TEST(KindRenderers, RowHeightsOnTheDefaultPage)
{
    for (const char* mode : {"normal", "compact"}) {
        LayoutSheet sheet;
        sheet.window.LayoutMode = mode;
        // All cases go on one sheet, so each is measured by its index in a layout that also holds
        // every other kind.
        for (const auto& c : HeightCases) sheet.Add(c.kind, c.type);
        for (std::size_t i = 0; i < std::size(HeightCases); ++i) {
            const auto& c = HeightCases[i];
            const double expected = std::string(mode) == "normal" ? c.normal : c.compact;
            EXPECT_NEAR(sheet.Height(static_cast<std::int64_t>(i)), expected, 1e-4)
                << c.kind << " / " << c.type << " in " << mode;
        }
    }
}

// Text and group rows are (lines + 0.5) line heights of their font; the fixed
// test font is 14 points high at size 12 and 24 at size 20. A group title
// wraps beside its label column ("88.88.", 36 points at size 12), so a line
// of 534 points fits a text item (limit 555) but not a title (limit 521).
TEST(KindRenderers, TextAndGroupRowsGrowWithTheirLines)
{
    // 18 words of "abcd" make 4 + 17 * 5 = 89 characters, which is 534 points at 6 points a
    // character.
    const std::string longLine = [] {
        std::string text = "abcd";
        for (int i = 1; i < 18; ++i) text += " abcd";
        return text;
    }();
    struct Case {
        const char* kind;
        std::string text;
        std::int64_t fontSize;
        double expected;
    };
    // One line is 1.5 * 14 = 21 at size 12 and 1.5 * 24 = 36 at size 20. A trailing newline still
    // opens a second line, giving 2.5 * 14 = 35, and an empty text counts as one line.
    const Case cases[] = {
        {"Text", "Enter text here", 12, 21}, {"Group", "Enter group title here", 12, 21},
        {"Text", "Enter text here", 20, 36}, {"Text", "Line one\nLine two", 12, 35},
        {"Text", "Line one\n", 12, 35},      {"Text", "", 12, 21},
        {"Text", longLine, 12, 21},          {"Group", longLine, 12, 35},
    };
    LayoutSheet sheet;
    for (const auto& c : cases) {
        auto& row = sheet.Add(c.kind);
        // Rows store their text inside a text element, where the renderers look for it.
        row.Item_1_Content = "<text>" + c.text + "</text>";
        row.FontSize = c.fontSize;
    }
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_DOUBLE_EQ(sheet.Height(static_cast<std::int64_t>(i)), cases[i].expected)
            << cases[i].kind << " \"" << cases[i].text << "\" at " << cases[i].fontSize;
}

TEST(KindRenderers, LandscapeCompactSizesFromAQuarterOfTheWidth)
{
    LayoutSheet sheet;
    sheet.window.realPageWidth = 842;
    sheet.window.realPageHeight = 595;
    sheet.window.realContentWidth = 806;
    sheet.window.realContentHeight = 559;
    // "Compact" with a capital still selects compact, because layout modes are compared regardless
    // of case.
    sheet.window.LayoutMode = "Compact";
    // Rebuilding the graphics sets wsPagesetupLandscape from the new page size, as the assertion
    // checks.
    sheet.layout.PreviewCanvas_RebuildGraphics();
    ASSERT_TRUE(sheet.window.wsPagesetupLandscape);
    sheet.Add("Additions (N)");
    sheet.Add("Circles");
    // In landscape compact the field width is 806 / 24 = 33.5833, so additions take 0.75 of it and
    // circles 4.2.
    EXPECT_NEAR(sheet.Height(0), 0.75 * 806 / 24, 1e-9);
    EXPECT_NEAR(sheet.Height(1), 4.2 * 806 / 24, 1e-9);
}

// A layout mode read from a document that is neither "normal" nor "compact"
// lays out as "normal" instead of sizing every exercise to nothing.
TEST(KindRenderers, UnknownLayoutModeCountsAsNormal)
{
    LayoutSheet sheet;
    sheet.window.LayoutMode = "wide";
    sheet.Add("Additions (N)");
    sheet.Add("Pyramids");
    EXPECT_NEAR(sheet.Height(0), 34.9375, 1e-4);
    EXPECT_NEAR(sheet.Height(1), 116.4583, 1e-4);
    // Two tasks per row, the same as the portrait "normal" count in the table below.
    EXPECT_EQ(KindRenderers::StandardTasksPerRow(sheet.window), 2);
}

TEST(KindRenderers, RowsWithoutARecordTakeNoRoom)
{
    LayoutSheet sheet;
    // Row 0 has no tag at all and row 1 has a plain string tag instead of a row record; both
    // measure 0.
    sheet.window.LB_WorksheetItems.AddRow("no tag");
    sheet.window.LB_WorksheetItems.AddRow("wrong tag");
    sheet.window.LB_WorksheetItems.SetRowTag(1, std::string("Additions (N)"));
    EXPECT_EQ(sheet.Height(0), 0);
    EXPECT_EQ(sheet.Height(1), 0);
}

struct PerRowCase {
    bool landscape;
    const char* mode;
    const char* kind;
    const char* type;
    int expected;
};

TEST(KindRenderers, TasksPerRowByOrientationLayoutModeAndKind)
{
    // Modes are compared regardless of case, and the unknown "tight" acts as "normal". Chains and
    // missing operators have counts of their own. Compare numbers depends on its variant: "a + b >
    // c + d" gets one task per row in portrait normal, while the unknown "a ? b" gets the usual
    // two.
    const PerRowCase cases[] = {
        {false, "normal", "Additions (N)", "", 2},
        {false, "compact", "Additions (N)", "", 3},
        {true, "normal", "Additions (N)", "", 3},
        {true, "compact", "Additions (N)", "", 4},
        {true, "COMPACT", "Pyramids", "", 4},
        {true, "tight", "Pyramids", "", 3},
        {false, "normal", "Chains", "", 1},
        {true, "compact", "Chains", "", 3},
        {false, "compact", "Missing operators", "", 2},
        {true, "normal", "Missing operators", "", 2},
        {false, "normal", "Compare numbers", "a > b", 2},
        {false, "normal", "Compare numbers", "a + b > c + d", 1},
        {true, "compact", "Compare numbers", "A + B > C + D", 3},
        {false, "compact", "Compare numbers", "a + b > c", 3},
        {false, "normal", "Compare numbers", "a ? b", 2},
    };
    for (const auto& c : cases) {
        MainWindowModel window;
        window.wsPagesetupLandscape = c.landscape;
        window.LayoutMode = c.mode;
        LB_WorksheetItems_Row row;
        row.Item = c.kind;
        row.Type = c.type;
        // The renderer is looked up by the kind's name; a kind without one fails the assertion.
        const KindRenderer* kind = ItemKinds::FindRenderer(c.kind);
        ASSERT_NE(kind, nullptr) << c.kind;
        EXPECT_EQ(kind->TasksPerRow(window, row), c.expected)
            << c.kind << " / " << c.type << (c.landscape ? " landscape " : " portrait ") << c.mode;
    }
}

}  // namespace
