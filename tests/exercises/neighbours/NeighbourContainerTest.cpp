/*
 * Tests the renderer that lays out and draws a 3 x 3 or 4 x 4 window of a number chart as a framed
 * grid of cells. The helpers write content and visibility texts in the generator's key format,
 * Draw sets up a renderer on a window and calls DrawItem, and the accessors read the drawn task
 * group back: frame first, number badge second, then the cells. The tests cover sizes by
 * orientation, layout mode and Type, reading numbers and visibility, the drawn scene, the solution
 * display, and drawing with no window or no page.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercises/neighbours/NeighbourContainer.h"
#include "kinds/KindTable.h"
#include "model/KindKeys.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "platform/RectShape.h"
#include "platform/SceneWriter.h"
#include "platform/StringShape.h"

namespace {

// A portrait worksheet with one page and a content width of 540 points.
struct Worksheet {
    MainWindowModel window;
    Worksheet()
    {
        // The defaults are set first and the content width is then fixed at 540; every expected
        // size and position below derives from that width.
        window.SetDefaultPageValues();
        window.realContentWidth = 540;
        // DrawItem needs a page to draw onto; this page is the one Content and Task read.
        window.PagesArray.push_back(std::make_shared<Page>());
    }
    Group2D& Content() { return *window.PagesArray.back()->PageContentVectorGraphics; }
    // The last item on the page is the group that the most recent Draw added. The reference
    // dynamic_cast throws std::bad_cast if that item is not a Group2D.
    const Group2D& Task() { return dynamic_cast<const Group2D&>(*Content().Items().back()); }
};

std::string Key(int size, int index)
{
    // Cells are numbered row by row from 0; "h" carries the 1-based row and "v" the 1-based
    // column, so size 3, index 5 gives "field_h2_v3".
    return "field_h" + std::to_string(index / size + 1) + "_v" + std::to_string(index % size + 1);
}

// A window of the chart from `start`, as the generator writes it.
std::string ContentText(int size, int start)
{
    std::string text;
    for (int k = 0; k < size * size; ++k) {
        const std::string key = Key(size, k) + "_content";
        // Each row of the window steps 10 and each column steps 1, so size 3 from 47 gives 47 48
        // 49 / 57 58 59 / 67 68 69.
        text += "<" + key + ">" + std::to_string(start + 10 * (k / size) + k % size) + "</" + key + ">";
    }
    return text;
}

std::string VisibilityText(int size, const std::vector<std::string>& values)
{
    std::string text;
    // Writing stops at whichever runs out first, so a short list leaves the later cells with no
    // element at all.
    for (int k = 0; k < size * size && k < static_cast<int>(values.size()); ++k) {
        const std::string key = Key(size, k) + "_contentvisible";
        text += "<" + key + ">" + values[static_cast<std::size_t>(k)] + "</" + key + ">";
    }
    return text;
}

void Draw(MainWindowModel& window, const std::string& type, const std::string& content, const std::string& visibility)
{
    NeighbourContainer renderer;
    // Constructor gets the window before any field is set. The position (10, 100) and the number
    // "1.2" reappear in the expected scenes.
    renderer.Constructor(&window);
    renderer.ContainerXPos = 10;
    renderer.ContainerYPos = 100;
    renderer.ItemNumber = "1.2";
    renderer.Type = type;
    renderer.Mode = 1;
    renderer.Font = "Palatino";
    renderer.DrawItem(content, visibility);
}

// The text a drawn cell shows, or "(none)" for an empty box.
std::string CellText(const Group2D& task, std::size_t k)
{
    // The task group holds the frame at 0, the badge at 1 and the cells from 2 in row-major order.
    // A cell's first item is its box and its second, when present, is its text.
    const auto& cell = dynamic_cast<const Group2D&>(*task.Item(2 + k));
    if (cell.Count() < 2) return "(none)";
    return dynamic_cast<const StringShape&>(*cell.Item(1)).Text;
}

Color CellTextColor(const Group2D& task, std::size_t k)
{
    const auto& cell = dynamic_cast<const Group2D&>(*task.Item(2 + k));
    // This assumes the cell has a text item, so callers skip cells that are drawn empty.
    return dynamic_cast<const StringShape&>(*cell.Item(1)).FillColor;
}

double FrameHeight(const Group2D& task)
{
    const auto& frame = dynamic_cast<const Group2D&>(*task.Item(0));
    return dynamic_cast<const RectShape&>(*frame.Item(0)).Height;
}

// The field width depends on orientation and LayoutMode. A field is always half as high as it is
// wide and the container is six fields wide. The height is one half-height row more than the grid
// has rows, so 3 x 3 portrait normal gives 4 × 22.5 = 90. Compact and landscape each take two
// thirds, and together they halve 45 to 22.5. Mode and Type compare without regard to case.
TEST(NeighbourContainer, CalculateDimensionsByOrientationLayoutModeAndType)
{
    struct Case {
        bool landscape;
        const char* mode;
        const char* type;
        double field;
        double container;
        double height;
    };
    const Case cases[] = {
        {false, "normal", "3 x 3 grid", 45, 270, 90},
        {false, "normal", "4 x 4 grid", 45, 270, 112.5},
        {false, "compact", "3 x 3 grid", 30, 180, 60},
        {false, "compact", "4 x 4 grid", 30, 180, 75},
        {true, "normal", "3 x 3 grid", 30, 180, 60},
        {true, "normal", "4 x 4 grid", 30, 180, 75},
        {true, "compact", "3 x 3 grid", 22.5, 135, 45},
        {true, "compact", "4 x 4 grid", 22.5, 135, 56.25},
        {false, "Compact", "3 x 3 Grid", 30, 180, 60},
        {true, "NORMAL", "4 x 4 Grid", 30, 180, 75},
        // A mode the program never writes lays out as "normal".
        {false, "poster", "3 x 3 grid", 45, 270, 90},
        {true, "", "4 x 4 grid", 30, 180, 75},
        // Another Type takes no height.
        {false, "normal", "3x3 grid", 45, 270, 0},
        {false, "normal", "", 45, 270, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + ", " + c.mode + (c.landscape ? ", landscape" : ", portrait"));
        MainWindowModel window;
        window.SetDefaultPageValues();
        window.realContentWidth = 540;
        // Orientation and mode are set only on the window, so the renderer reads them from there.
        window.wsPagesetupLandscape = c.landscape;
        window.LayoutMode = c.mode;
        NeighbourContainer renderer;
        renderer.Constructor(&window);
        renderer.Type = c.type;
        renderer.CalculateDimensions();
        EXPECT_DOUBLE_EQ(renderer.FieldWidth, c.field);
        EXPECT_DOUBLE_EQ(renderer.FieldHeight, c.field / 2);
        EXPECT_DOUBLE_EQ(renderer.ContainerWidth, c.container);
        EXPECT_DOUBLE_EQ(renderer.ContainerHeight, c.height);

        LB_WorksheetItems_Row row;
        row.Type = c.type;
        // The kind table's size for a Neighbours row must equal the renderer's height, given only
        // the row's Type and the same window.
        EXPECT_DOUBLE_EQ(ItemKinds::FindRenderer(KindKeys::Neighbours)->Size(window, row), c.height);
    }
}

// An unrecognised Type leaves ContainerHeight as it was, so the zero heights in the table above
// are a fresh renderer's starting value.
TEST(NeighbourContainer, AnUnknownTypeKeepsTheHeightItHad)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    NeighbourContainer renderer;
    renderer.Constructor(&window);
    renderer.Type = "5 x 5 grid";
    renderer.ContainerHeight = 7;
    renderer.CalculateDimensions();
    EXPECT_EQ(renderer.ContainerHeight, 7);
}

TEST(NeighbourContainer, GetNumbersFillsTheArraysOfTheType)
{
    NeighbourContainer small;
    small.Type = "3 x 3 Grid";
    // Type matching ignores case, so "Grid" fills the 3 x 3 array.
    small.getNumbers(ContentText(3, 47));
    EXPECT_EQ(small.NumbersArray3x3,
              (std::array<std::string, 9>{"47", "48", "49", "57", "58", "59", "67", "68", "69"}));
    // Only the array of the Type is written; the other keeps its empty strings.
    for (const auto& n : small.NumbersArray4x4) EXPECT_EQ(n, "");

    NeighbourContainer large;
    large.Type = "4 x 4 grid";
    large.getNumbers(ContentText(4, 5));
    EXPECT_EQ(large.NumbersArray4x4, (std::array<std::string, 16>{"5", "6", "7", "8", "15", "16", "17", "18", "25",
                                                                  "26", "27", "28", "35", "36", "37", "38"}));
    for (const auto& n : large.NumbersArray3x3) EXPECT_EQ(n, "");

    // A 3 x 3 text read as 4 x 4 leaves row 4 and column 4 empty.
    NeighbourContainer mixed;
    mixed.Type = "4 x 4 grid";
    // Keys are looked up by row and column. Index 4 of the 4 x 4 array (h2_v1) therefore finds
    // "57", while column v4 and row h4, which have no elements, stay empty.
    mixed.getNumbers(ContentText(3, 47));
    EXPECT_EQ(mixed.NumbersArray4x4, (std::array<std::string, 16>{"47", "48", "49", "", "57", "58", "59", "", "67",
                                                                  "68", "69", "", "", "", "", ""}));

    // Values are kept as written, wherever their element stands; the first
    // of two equal keys counts.
    NeighbourContainer raw;
    raw.Type = "3 x 3 grid";
    // The centre h2_v2 is absent and so stays empty. "007" and "x" are kept unparsed, and the
    // first h1_v1 wins over the later "9".
    raw.getNumbers(
        "<field_h3_v3_content>x</field_h3_v3_content><field_h1_v1_content>-3</field_h1_v1_content>"
        "<field_h1_v2_content>007</field_h1_v2_content><field_h1_v1_content>9</field_h1_v1_content>");
    EXPECT_EQ(raw.NumbersArray3x3[0], "-3");
    EXPECT_EQ(raw.NumbersArray3x3[1], "007");
    EXPECT_EQ(raw.NumbersArray3x3[8], "x");
    EXPECT_EQ(raw.NumbersArray3x3[4], "");

    // Another Type reads nothing.
    NeighbourContainer unknown;
    // Without the spaces the Type matches neither size.
    unknown.Type = "3x3 grid";
    unknown.getNumbers(ContentText(3, 47));
    for (const auto& n : unknown.NumbersArray3x3) EXPECT_EQ(n, "");
    for (const auto& n : unknown.NumbersArray4x4) EXPECT_EQ(n, "");
}

TEST(NeighbourContainer, CellsOfTheTypeAreCreatedShownAndThenReadFromTheVisibility)
{
    NeighbourContainer renderer;
    renderer.Type = "3 x 3 grid";
    // InitializeArrays creates only the cells of the Type, each shown until a visibility text says
    // otherwise.
    renderer.InitializeArrays();
    for (const auto& cell : renderer.FieldsArray3x3) {
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->ContentVisible);
    }
    for (const auto& cell : renderer.FieldsArray4x4) EXPECT_FALSE(cell);

    renderer.getVisibility(
        VisibilityText(3, {"True", "False", "False", "False", "True", "False", "False", "False", "True"}));
    // The pattern shows cells 0, 4 and 8, the diagonal, which are exactly the indices where k % 4
    // is zero.
    for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(renderer.FieldsArray3x3[k]->ContentVisible, k % 4 == 0) << k;

    // A second call starts over with new cells, all shown.
    const auto first = renderer.FieldsArray3x3[0];
    // Re-initialising replaces every cell with a new object and drops the visibility read before.
    renderer.InitializeArrays();
    EXPECT_NE(renderer.FieldsArray3x3[0], first);
    EXPECT_TRUE(renderer.FieldsArray3x3[1]->ContentVisible);

    // A 4 x 4 text without its last row leaves that row blank.
    NeighbourContainer large;
    large.Type = "4 X 4 GRID";
    large.InitializeArrays();
    // Only the first 12 cells get an element. The last row, having none, is read as hidden rather
    // than left shown.
    large.getVisibility(VisibilityText(4, std::vector<std::string>(12, "TRUE")));
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(large.FieldsArray4x4[k]->ContentVisible, k < 12) << k;
    for (const auto& cell : large.FieldsArray3x3) EXPECT_FALSE(cell);

    // Another Type creates and reads nothing.
    NeighbourContainer unknown;
    // "3 x 3" without "grid" is not a Type.
    unknown.Type = "3 x 3";
    unknown.InitializeArrays();
    unknown.getVisibility(VisibilityText(3, std::vector<std::string>(9, "True")));
    for (const auto& cell : unknown.FieldsArray3x3) EXPECT_FALSE(cell);
    for (const auto& cell : unknown.FieldsArray4x4) EXPECT_FALSE(cell);
}

// Only the word true, in any case and with nothing around it, shows a cell; "1" and padded
// spellings hide it.
TEST(NeighbourContainer, VisibilityIsTrueWithoutRegardToCase)
{
    struct Case {
        const char* value;
        bool shown;
    };
    const Case cases[] = {{"TRUE", true}, {"True", true}, {"true", true},   {"False", false},
                          {"", false},    {"1", false},   {" TRUE", false}, {"TRUE ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        NeighbourContainer renderer;
        renderer.Type = "3 x 3 grid";
        renderer.InitializeArrays();
        std::vector<std::string> values(9, "True");
        values[4] = c.value;
        renderer.getVisibility(VisibilityText(3, values));
        EXPECT_EQ(renderer.FieldsArray3x3[4]->ContentVisible, c.shown);
        // Changing the centre cell leaves its neighbour shown.
        EXPECT_TRUE(renderer.FieldsArray3x3[3]->ContentVisible);
    }
}

// Content width 540, portrait "normal": cells 45 x 22.5 from (67.5, 11.25),
// frame 270 x 90, badge at size 11, cell text size 15.75.
TEST(NeighbourContainer, ThreeByThreeSceneLeavesHiddenCellsEmpty)
{
    Worksheet sheet;
    // Top row and left column given.
    Draw(sheet.window, "3 x 3 grid", ContentText(3, 47),
         VisibilityText(3, {"True", "True", "True", "True", "False", "False", "True", "False", "False"}));
    // Each cell draws a 45 x 22.5 box centred on half its size, so the cell group's position is
    // the cell's top-left corner.
    const std::string box =
        "    rect c(22.50,11.25) size(45.00x22.50) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    auto text = [](const char* value) {
        return std::string("    text \"") + value +
               "\" at(22.50,16.25) center font(\"Palatino\",15.75) color(#000000,100.00%)\n";
    };
    // The frame is 270 x 90. The three 45-wide cells are centred, (270 − 135) / 2 = 67.5, and rows
    // step by the 22.5 cell height from 11.25, so the cells touch. Hidden cells keep their box but
    // lose their text. The badge uses its own font, not the item's.
    EXPECT_EQ(SceneWriter::Dump(sheet.Task()),
              std::string(
                  "group at(10.00,100.00)\n"
                  "  group at(0.00,0.00)\n"
                  "    rect c(135.00,45.00) size(270.00x90.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n") +
                  "  group at(0.00,0.00)\n"
                  "    rect c(11.25,7.80) size(22.50x15.60) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
                  "    text \"1.2\" at(4.00,12.30) left font(\"Lucida Grande\",11.00) color(#000000,100.00%)\n" +
                  "  group at(67.50,11.25)\n" + box + text("47") + "  group at(112.50,11.25)\n" + box + text("48") +
                  "  group at(157.50,11.25)\n" + box + text("49") + "  group at(67.50,33.75)\n" + box + text("57") +
                  "  group at(112.50,33.75)\n" + box + "  group at(157.50,33.75)\n" + box +
                  "  group at(67.50,56.25)\n" + box + text("67") + "  group at(112.50,56.25)\n" + box +
                  "  group at(157.50,56.25)\n" + box);
}

TEST(NeighbourContainer, FourByFourCellsTouchAndSitCentredInTheFrame)
{
    Worksheet sheet;
    Draw(sheet.window, "4 x 4 Grid", ContentText(4, 5), VisibilityText(4, std::vector<std::string>(16, "True")));
    const Group2D& task = sheet.Task();
    ASSERT_EQ(task.Count(), 2u + 16u);  // frame, badge, cells
    EXPECT_DOUBLE_EQ(FrameHeight(task), 112.5);
    // Four cells of 45 span 180, so the grid starts at (270 − 180) / 2 = 45. The extra half-height
    // row makes the frame 5 × 22.5 = 112.5 high.
    const double xs[4] = {45, 90, 135, 180};
    const double ys[4] = {11.25, 33.75, 56.25, 78.75};
    for (std::size_t k = 0; k < 16; ++k) {
        const auto& cell = *task.Item(2 + k);
        EXPECT_DOUBLE_EQ(cell.X, xs[k % 4]) << k;
        EXPECT_DOUBLE_EQ(cell.Y, ys[k / 4]) << k;
    }
    EXPECT_EQ(CellText(task, 0), "5");
    // Cell 7 is row 2, column 4: 5 + 10 + 3 = 18; cell 15 is 5 + 30 + 3 = 38.
    EXPECT_EQ(CellText(task, 7), "18");
    EXPECT_EQ(CellText(task, 15), "38");
}

TEST(NeighbourContainer, SolutionDisplayShowsHiddenCellsInTheSolutionColour)
{
    Worksheet sheet;
    sheet.window.ShowTaskSolution = true;
    sheet.window.SolutionTextColor = 0xFF0000;
    // Only the corners given; the centre's value is missing from the content.
    std::string content = ContentText(3, 9);
    const std::string centre = "<field_h2_v2_content>20</field_h2_v2_content>";
    content.erase(content.find(centre), centre.size());
    // With the solution shown, hidden cells print their value in SolutionTextColor and given cells
    // stay black. The centre, which has no content value, gets no text even though hidden.
    Draw(sheet.window, "3 x 3 grid", content,
         VisibilityText(3, {"True", "False", "True", "False", "False", "False", "True", "False", "True"}));
    const Group2D& task = sheet.Task();
    const std::string texts[9] = {"9", "10", "11", "19", "(none)", "21", "29", "30", "31"};
    for (std::size_t k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(CellText(task, k), texts[k]);
        if (k == 4) continue;
        const bool given = k == 0 || k == 2 || k == 6 || k == 8;
        EXPECT_EQ(CellTextColor(task, k), given ? 0x000000u : 0xFF0000u);
    }
}

TEST(NeighbourContainer, AnUnknownTypeDrawsOnlyTheFrameAndTheLabel)
{
    Worksheet sheet;
    // Without a known Type no cells are drawn, and the frame takes the zero height.
    Draw(sheet.window, "3x3 grid", ContentText(3, 9), VisibilityText(3, std::vector<std::string>(9, "True")));
    const Group2D& task = sheet.Task();
    ASSERT_EQ(task.Count(), 2u);
    EXPECT_EQ(FrameHeight(task), 0);
}

// The test passes as long as nothing throws or crashes.
TEST(NeighbourContainer, NoWindowOrNoPageFailsNothing)
{
    NeighbourContainer orphan;
    orphan.Constructor(nullptr);
    orphan.Type = "4 x 4 grid";
    orphan.CalculateDimensions();
    // With no window, no sizes are computed.
    EXPECT_EQ(orphan.FieldWidth, 0);
    EXPECT_EQ(orphan.ContainerHeight, 0);
    orphan.DrawItem(ContentText(4, 1), VisibilityText(4, std::vector<std::string>(16, "False")));

    Worksheet sheet;
    // This window has no page to put the task on.
    sheet.window.PagesArray.clear();
    Draw(sheet.window, "3 x 3 grid", ContentText(3, 1), "");
}

}  // namespace
