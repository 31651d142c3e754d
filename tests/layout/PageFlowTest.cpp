/*
 * Lays out whole worksheets with DrawItems and checks how rows flow onto pages. It covers page
 * extents, task and group labels, and the row numbers in each page's numbering strip. It also
 * covers where items land, how page breaks and over-tall rows start new pages, and which font
 * tasks are drawn in. Each test fills a LayoutSheet with rows, draws once and reads back
 * PagesArray, where each page holds a content layer and a numbering layer. The helpers turn those
 * layers into labels, numbers and positions, so whole pages can be compared at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "LayoutSheet.h"

namespace {

using Numbers = std::vector<std::pair<std::string, double>>;

// The row numbers in a page's numbering strip with their y (row top + 12).
Numbers RowNumbers(const Page& page)
{
    Numbers numbers;
    for (const auto& item : page.ItemNumberingPaneGraphics->Items()) {
        // A numbering item's first text is its number. An item without text yields "", so the list
        // still has one entry per item.
        const auto texts = Texts(*item);
        numbers.emplace_back(texts.empty() ? "" : texts.front(), item->Y);
    }
    return numbers;
}

// The task labels of all pages in drawing order.
std::vector<std::string> TaskLabels(const MainWindowModel& window)
{
    // A label is digits, a dot and digits, matched in full, so group numbers such as "1." and
    // plain texts are left out.
    static const std::regex label(R"(\d+\.\d+)");
    std::vector<std::string> labels;
    for (const auto& page : window.PagesArray)
        for (const auto& text : Texts(*page->PageContentVectorGraphics))
            if (std::regex_match(text, label)) labels.push_back(text);
    return labels;
}

// Top-left corners of the items on a page's content layer.
std::vector<std::pair<double, double>> Places(const Page& page)
{
    std::vector<std::pair<double, double>> places;
    // Only top-level items are listed, for example the two tasks of an additions row at x 0 and
    // 279.5.
    for (const auto& item : page.PageContentVectorGraphics->Items()) places.emplace_back(item->X, item->Y);
    return places;
}

std::string Element(const std::string& key, const std::string& value)
{
    return "<" + key + ">" + value + "</" + key + ">";
}

TEST(PageFlow, EmptyWorksheetMakesNoPage)
{
    LayoutSheet sheet;
    sheet.layout.DrawItems();
    EXPECT_TRUE(sheet.window.PagesArray.empty());
}

TEST(PageFlow, PageExtentsAreTruncatedProducts)
{
    struct Case {
        double pageHeight;
        std::vector<std::pair<std::int32_t, std::int32_t>> extents;
    };
    // At 842 points per page the bounds are exact multiples. At 841.89 each bound is the product
    // truncated, so 3 * 841.89 = 2525.67 gives 2525, not three truncated heights added (2523).
    const Case cases[] = {
        {842, {{0, 842}, {842, 1684}, {1684, 2526}, {2526, 3368}}},
        {841.89, {{0, 841}, {841, 1683}, {1683, 2525}, {2525, 3367}}},
    };
    for (const auto& c : cases) {
        LayoutSheet sheet;
        sheet.window.realPageHeight = c.pageHeight;
        // Three breaks make four pages, the last of them empty.
        for (int i = 0; i < 3; ++i) sheet.Add("Page break");
        sheet.layout.DrawItems();
        std::vector<std::pair<std::int32_t, std::int32_t>> extents;
        for (const auto& page : sheet.window.PagesArray) extents.emplace_back(page->PageTop, page->PageBottom);
        EXPECT_EQ(extents, c.extents) << c.pageHeight;
    }
}

TEST(PageFlow, TaskLabelsCountTasksWithinGroups)
{
    struct Case {
        const char* what;
        bool landscape;
        const char* mode;
        std::vector<std::pair<const char*, const char*>> rows;  // kind, type
        std::vector<std::string> labels;                        // of every task drawn
    };
    // Labels read group.task. Tasks before any group use group 0, each group restarts the task
    // count, and other rows leave it alone. Counts follow tasks per row, e.g. 4 + 3 + 4 = 11 in
    // landscape compact, and 2 + 0 + 0 + 2 = 4 when two rows hold variants of another version.
    const Case cases[] = {
        {"groups restart the task number; text and page break leave it",
         false,
         "normal",
         {{"Additions (N)", ""},
          {"Group", ""},
          {"Text", ""},
          {"Pyramids", "small"},
          {"Group", ""},
          {"Additions (N)", ""},
          {"Page break", ""},
          {"Subtractions (N)", ""}},
         {"0.1", "0.2", "1.1", "1.2", "2.1", "2.2", "2.3", "2.4"}},
        {"a figure counts its tasks like a row of sums",
         false,
         "normal",
         {{"Group", ""}, {"Pyramids", "small"}, {"Divisions (N)", ""}},
         {"1.1", "1.2", "1.3", "1.4"}},
        {"layout items leave the counters alone",
         false,
         "normal",
         {{"Additions (N)", ""}, {"Empty row", ""}, {"Horizontal line", ""}, {"Multiplications (N)", ""}},
         {"0.1", "0.2", "0.3", "0.4"}},
        {"landscape compact: four tasks, chains three",
         true,
         "compact",
         {{"Additions (N)", ""}, {"Chains", ""}, {"Additions (N)", ""}},
         {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "0.10", "0.11"}},
        {"portrait compact: three tasks, missing operators two",
         false,
         "Compact",
         {{"Missing operators", ""}, {"Additions (N)", ""}},
         {"0.1", "0.2", "0.3", "0.4", "0.5"}},
        {"the wide comparison shows one task",
         false,
         "normal",
         {{"Compare numbers", "a + b > c + d"}, {"Additions (N)", ""}},
         {"0.1", "0.2", "0.3"}},
        {"the narrow comparison shows two",
         false,
         "normal",
         {{"Compare numbers", "a > b"}, {"Additions (N)", ""}},
         {"0.1", "0.2", "0.3", "0.4"}},
        {"a variant of another version takes no room and no number",
         false,
         "normal",
         {{"Additions (N)", ""},
          {"Written multiplications (N)", "2 x 5"},
          {"Neighbours", "5 x 5 grid"},
          {"Additions (N)", ""}},
         {"0.1", "0.2", "0.3", "0.4"}},
    };
    for (const auto& c : cases) {
        LayoutSheet sheet;
        if (c.landscape) {
            sheet.window.realPageWidth = 842;
            sheet.window.realPageHeight = 595;
            sheet.window.realContentWidth = 806;
            sheet.window.realContentHeight = 559;
            sheet.layout.PreviewCanvas_RebuildGraphics();
        }
        sheet.window.LayoutMode = c.mode;
        for (const auto& [kind, type] : c.rows) sheet.Add(kind, type);
        sheet.layout.DrawItems();
        EXPECT_EQ(TaskLabels(sheet.window), c.labels) << c.what;
    }
}

// Every text drawn for additions and a pyramid without values, group titles and a text:
// the task labels, the group numbers and the texts themselves.
TEST(PageFlow, LabelsOfGroupsAndTheirTasks)
{
    LayoutSheet sheet;
    sheet.Add("Additions (N)");
    // Titles are set through the returned record, which is the one stored on the row.
    sheet.Add("Group").Item_1_Content = "<text>Sums</text>";
    sheet.Add("Text").Item_1_Content = "<text>Enter text here</text>";
    sheet.Add("Pyramids", "small");
    sheet.Add("Group").Item_1_Content = "<text>More</text>";
    sheet.Add("Additions (N)");
    sheet.layout.DrawItems();
    ASSERT_EQ(sheet.window.PagesArray.size(), 1u);
    // Texts appear in drawing order: a group draws its number and then its title, a text draws its
    // content, and tasks draw their labels. The pyramid adds only its labels.
    EXPECT_EQ(Texts(*sheet.PageAt(0).PageContentVectorGraphics),
              (std::vector<std::string>{"0.1", "0.2", "1.", "Sums", "Enter text here", "1.1", "1.2", "2.", "More",
                                        "2.1", "2.2"}));
    std::vector<std::string> numbers;
    for (const auto& [text, y] : RowNumbers(sheet.PageAt(0))) numbers.push_back(text);
    // Every row is numbered from 1, groups and texts included.
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST(PageFlow, RowNumbersStandOnTheRowsPages)
{
    LayoutSheet sheet;
    // Every row gets the type "small", which is the variant the pyramid needs.
    for (const char* kind :
         {"Additions (N)", "Group", "Text", "Pyramids", "Group", "Additions (N)", "Page break", "Additions (N)"})
        sheet.Add(kind, "small");
    sheet.layout.DrawItems();
    ASSERT_EQ(sheet.window.PagesArray.size(), 2u);

    // Heights: additions 34.9375, pyramid 116.4583, group and text one line
    // of the fixed font each.
    double y = 0;
    std::vector<double> tops;
    // Each top is the sum of the earlier rows' heights. A page break measures -1, so heights are
    // clamped at 0.
    for (std::int64_t row = 0; row < 7; ++row) {
        tops.push_back(y);
        y += std::max(0.0, sheet.Height(row));
    }
    Numbers expected;
    for (int row = 0; row < 6; ++row) expected.emplace_back(std::to_string(row + 1), tops[row] + 12);
    // The break's own number, marked [PB], stays on the page it ends.
    expected.emplace_back("7[PB]", tops[6] + 12);
    const Numbers first = RowNumbers(sheet.PageAt(0));
    ASSERT_EQ(first.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(first[i].first, expected[i].first);
        EXPECT_NEAR(first[i].second, expected[i].second, 1e-9) << expected[i].first;
    }
    // The row after the break starts page 2 at y 0, with its number at 12 and its two tasks side
    // by side.
    EXPECT_EQ(RowNumbers(sheet.PageAt(1)), (Numbers{{"8", 12}}));
    EXPECT_EQ(Places(sheet.PageAt(1)), (std::vector<std::pair<double, double>>{{0, 0}, {279.5, 0}}));
}

TEST(PageFlow, RowsStackWithoutGaps)
{
    LayoutSheet sheet;
    sheet.Add("Additions (N)");
    sheet.Add("Empty row");
    sheet.Add("Spirals");  // no such kind: no room, no drawing, no number
    sheet.Add("horizontal LINE");
    sheet.Add("Empty row");
    sheet.layout.DrawItems();
    ASSERT_EQ(sheet.window.PagesArray.size(), 1u);
    // The rows start at these y values: additions at 0, the empty row at 34.9375, the line at
    // 34.9375 + 24 = 58.9375 and the last empty row at 58.9375 + 16 = 74.9375. The unknown kind
    // adds nothing.
    EXPECT_EQ(Places(sheet.PageAt(0)),
              (std::vector<std::pair<double, double>>{{0, 0}, {279.5, 0}, {0, 34.9375}, {0, 58.9375}, {0, 74.9375}}));
    // Row 3, the unknown kind, gets no number, but the later rows keep their list positions as
    // numbers. Each number sits 12 below its row's top.
    EXPECT_EQ(RowNumbers(sheet.PageAt(0)), (Numbers{{"1", 12}, {"2", 46.9375}, {"4", 70.9375}, {"5", 86.9375}}));
}

TEST(PageFlow, LandscapeCompactSpreadsFourTasksAcrossTheWidth)
{
    LayoutSheet sheet;
    sheet.window.realPageWidth = 842;
    sheet.window.realPageHeight = 595;
    sheet.window.realContentWidth = 806;
    sheet.window.realContentHeight = 559;
    sheet.window.LayoutMode = "compact";
    sheet.layout.PreviewCanvas_RebuildGraphics();
    sheet.Add("Additions (N)");
    sheet.layout.DrawItems();
    // Four tasks, each a quarter of 806 wide: 201.5.
    EXPECT_EQ(Places(sheet.PageAt(0)),
              (std::vector<std::pair<double, double>>{{0, 0}, {201.5, 0}, {403, 0}, {604.5, 0}}));
}

TEST(PageFlow, PageBreaksEndPagesAndKeepTheirNumberOnThePageTheyEnd)
{
    LayoutSheet sheet;
    sheet.Add("Page break");
    sheet.Add("Empty row");
    sheet.Add("page BREAK");
    sheet.Add("Page break");
    sheet.layout.DrawItems();
    ASSERT_EQ(sheet.window.PagesArray.size(), 4u);
    // A break as the first row closes page 1 with only its number on it.
    EXPECT_EQ(RowNumbers(sheet.PageAt(0)), (Numbers{{"1[PB]", 12}}));
    EXPECT_EQ(sheet.PageAt(0).PageContentVectorGraphics->Count(), 0u);
    EXPECT_EQ(Places(sheet.PageAt(1)), (std::vector<std::pair<double, double>>{{0, 0}}));
    // The empty row is 24 high, so the second break is numbered at 24 + 12 = 36.
    EXPECT_EQ(RowNumbers(sheet.PageAt(1)), (Numbers{{"2", 12}, {"3[PB]", 36}}));
    EXPECT_EQ(RowNumbers(sheet.PageAt(2)), (Numbers{{"4[PB]", 12}}));
    // A break as the last row leaves an empty page behind it.
    EXPECT_EQ(sheet.PageAt(3).PageContentVectorGraphics->Count(), 0u);
    EXPECT_EQ(sheet.PageAt(3).ItemNumberingPaneGraphics->Count(), 0u);
}

TEST(PageFlow, RowThatDoesNotFitStartsANewPage)
{
    struct Case {
        const char* what;
        double contentHeight;
        std::vector<const char*> rows;
        std::vector<std::size_t> itemsPerPage;
    };
    // With 48 points of room, two empty rows fill it exactly and the line moves on. A 30-point
    // page cannot hold a 34.9375 additions row, so page 1 stays empty and each row gets a page of
    // its own with its two tasks.
    const Case cases[] = {
        {"rows ending exactly at the content height stay", 48, {"Empty row", "Empty row", "Horizontal line"}, {2, 1}},
        {"a first row taller than the content leaves page 1 empty", 30, {"Additions (N)", "Additions (N)"}, {0, 2, 2}},
    };
    for (const auto& c : cases) {
        LayoutSheet sheet;
        sheet.window.realContentHeight = c.contentHeight;
        for (const char* kind : c.rows) sheet.Add(kind);
        sheet.layout.DrawItems();
        std::vector<std::size_t> items;
        for (const auto& page : sheet.window.PagesArray) {
            items.push_back(page->PageContentVectorGraphics->Count());
            const auto places = Places(*page);
            if (!places.empty()) {
                // The first item on every page starts at that page's top.
                EXPECT_EQ(places.front().second, 0) << c.what;
            }
        }
        EXPECT_EQ(items, c.itemsPerPage) << c.what;
    }
}

TEST(PageFlow, RowWithoutARecordEndsThePassQuietly)
{
    LayoutSheet sheet;
    for (int i = 0; i < 3; ++i) sheet.Add("Empty row");
    // This row has a plain string tag and no record. Drawing stops there, so the empty row after
    // it is neither drawn nor numbered.
    sheet.window.LB_WorksheetItems.AddRow("no record");
    sheet.Add("Empty row");
    sheet.layout.DrawItems();
    ASSERT_EQ(sheet.window.PagesArray.size(), 1u);
    EXPECT_EQ(sheet.PageAt(0).PageContentVectorGraphics->Count(), 3u);
    EXPECT_EQ(RowNumbers(sheet.PageAt(0)), (Numbers{{"1", 12}, {"2", 36}, {"3", 60}}));
}

TEST(PageFlow, TasksAreDrawnInTheRowsFontOrTheFallback)
{
    // One stored task, 3 + 4, written as tagged elements, with only the first number marked
    // visible.
    const std::string content = Element("field_n1_content", "3") + Element("field_op1_content", "+") +
                                Element("field_n2_content", "4");
    const std::string shown = Element("field_n1_contentvisible", "True");
    for (const auto& [font, expected] : std::vector<std::pair<std::string, std::string>>{
             {"Palatino", "Palatino"}, {"Comic Sans MS", "Lucida Grande"}}) {
        LayoutSheet sheet;
        // The only available font is "palatino", in lower case. The row's "Palatino" matches it,
        // while "Comic Sans MS" is missing and falls back to "Lucida Grande".
        sheet.window.FontList_Generate({"palatino"});
        auto& row = sheet.Add("Additions (N)");
        row.Font = font;
        row.Item_2_Content = content;
        row.Item_2_ContentVisible = shown;
        sheet.layout.DrawItems();
        // The second task shows the second stored task: only "3" is given.
        const auto& task = static_cast<const Group2D&>(*sheet.PageAt(0).PageContentVectorGraphics->Item(1));
        std::vector<const StringShape*> values;
        // Collects every text "3" at any depth inside the task's groups.
        std::function<void(const Object2D&)> walk = [&](const Object2D& object) {
            if (auto group = dynamic_cast<const Group2D*>(&object))
                for (const auto& item : group->Items()) walk(*item);
            else if (auto text = dynamic_cast<const StringShape*>(&object); text && text->Text == "3")
                values.push_back(text);
        };
        walk(task);
        ASSERT_EQ(values.size(), 1u) << font;
        EXPECT_EQ(values.front()->TextFont, expected) << font;
    }
}

}  // namespace
