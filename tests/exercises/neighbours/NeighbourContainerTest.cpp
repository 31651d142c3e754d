#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/neighbours/NeighbourContainer.h"
#include "platform/RectShape.h"
#include "platform/SceneWriter.h"
#include "support/RendererFixture.h"

namespace {

// The cells of a window of `size` x `size`, row by row: "h1_v1", "h1_v2", ...
std::vector<std::string> Keys(int size)
{
    std::vector<std::string> keys;
    for (int k = 0; k < size * size; ++k)
        keys.push_back("h" + std::to_string(k / size + 1) + "_v" + std::to_string(k % size + 1));
    return keys;
}

// A window of the chart from `start`, as the generator writes it.
std::string WindowText(int size, int start)
{
    std::vector<std::string> values;
    for (int k = 0; k < size * size; ++k) values.push_back(std::to_string(start + 10 * (k / size) + k % size));
    return ContentText(Keys(size), values);
}

void DrawTask(Worksheet& sheet, const std::string& type, const std::string& content, const std::string& visibility)
{
    Draw<NeighbourContainer>(&sheet.window, content, visibility, {.label = "1.2", .type = type, .mode = 1});
}

// The text a drawn cell shows, or "(none)" for an empty box.
std::string TextAt(const Group2D& task, std::size_t k)
{
    return CellText(task, 2 + k);
}

double FrameHeight(const Group2D& task)
{
    return dynamic_cast<const RectShape&>(*CellAt(task, 0).Item(0)).Height;
}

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
    small.getNumbers(WindowText(3, 47));
    EXPECT_EQ(small.NumbersArray3x3,
              (std::array<std::string, 9>{"47", "48", "49", "57", "58", "59", "67", "68", "69"}));
    for (const auto& n : small.NumbersArray4x4) EXPECT_EQ(n, "");

    NeighbourContainer large;
    large.Type = "4 x 4 grid";
    large.getNumbers(WindowText(4, 5));
    EXPECT_EQ(large.NumbersArray4x4, (std::array<std::string, 16>{"5", "6", "7", "8", "15", "16", "17", "18", "25",
                                                                  "26", "27", "28", "35", "36", "37", "38"}));
    for (const auto& n : large.NumbersArray3x3) EXPECT_EQ(n, "");

    // A 3 x 3 text read as 4 x 4 leaves row 4 and column 4 empty.
    NeighbourContainer mixed;
    mixed.Type = "4 x 4 grid";
    mixed.getNumbers(WindowText(3, 47));
    EXPECT_EQ(mixed.NumbersArray4x4, (std::array<std::string, 16>{"47", "48", "49", "", "57", "58", "59", "", "67",
                                                                  "68", "69", "", "", "", "", ""}));

    // Values are kept as written, wherever their element stands; the first
    // of two equal keys counts.
    NeighbourContainer raw;
    raw.Type = "3 x 3 grid";
    raw.getNumbers(
        "<field_h3_v3_content>x</field_h3_v3_content><field_h1_v1_content>-3</field_h1_v1_content>"
        "<field_h1_v2_content>007</field_h1_v2_content><field_h1_v1_content>9</field_h1_v1_content>");
    EXPECT_EQ(raw.NumbersArray3x3[0], "-3");
    EXPECT_EQ(raw.NumbersArray3x3[1], "007");
    EXPECT_EQ(raw.NumbersArray3x3[8], "x");
    EXPECT_EQ(raw.NumbersArray3x3[4], "");

    // Another Type reads nothing.
    NeighbourContainer unknown;
    unknown.Type = "3x3 grid";
    unknown.getNumbers(WindowText(3, 47));
    for (const auto& n : unknown.NumbersArray3x3) EXPECT_EQ(n, "");
    for (const auto& n : unknown.NumbersArray4x4) EXPECT_EQ(n, "");
}

TEST(NeighbourContainer, CellsOfTheTypeAreCreatedShownAndThenReadFromTheVisibility)
{
    NeighbourContainer renderer;
    renderer.Type = "3 x 3 grid";
    renderer.InitializeArrays();
    for (const auto& cell : renderer.FieldsArray3x3) {
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->ContentVisible);
    }
    for (const auto& cell : renderer.FieldsArray4x4) EXPECT_FALSE(cell);

    renderer.getVisibility(
        VisibilityText(Keys(3), {"True", "False", "False", "False", "True", "False", "False", "False", "True"}));
    for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(renderer.FieldsArray3x3[k]->ContentVisible, k % 4 == 0) << k;

    // A second call starts over with new cells, all shown.
    const auto first = renderer.FieldsArray3x3[0];
    renderer.InitializeArrays();
    EXPECT_NE(renderer.FieldsArray3x3[0], first);
    EXPECT_TRUE(renderer.FieldsArray3x3[1]->ContentVisible);

    // A 4 x 4 text without its last row leaves that row blank.
    NeighbourContainer large;
    large.Type = "4 X 4 GRID";
    large.InitializeArrays();
    large.getVisibility(VisibilityText(Keys(4), std::vector<std::string>(12, "TRUE")));
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(large.FieldsArray4x4[k]->ContentVisible, k < 12) << k;
    for (const auto& cell : large.FieldsArray3x3) EXPECT_FALSE(cell);

    // Another Type creates and reads nothing.
    NeighbourContainer unknown;
    unknown.Type = "3 x 3";
    unknown.InitializeArrays();
    unknown.getVisibility(VisibilityText(Keys(3), std::vector<std::string>(9, "True")));
    for (const auto& cell : unknown.FieldsArray3x3) EXPECT_FALSE(cell);
    for (const auto& cell : unknown.FieldsArray4x4) EXPECT_FALSE(cell);
}

TEST(NeighbourContainer, VisibilityIsTrueWithoutRegardToCase)
{
    for (const VisibilityWord& c : VisibilityWords) {
        SCOPED_TRACE(c.value);
        NeighbourContainer renderer;
        renderer.Type = "3 x 3 grid";
        renderer.InitializeArrays();
        std::vector<std::string> values(9, "True");
        values[4] = c.value;
        renderer.getVisibility(VisibilityText(Keys(3), values));
        EXPECT_EQ(renderer.FieldsArray3x3[4]->ContentVisible, c.shown);
        EXPECT_TRUE(renderer.FieldsArray3x3[3]->ContentVisible);
    }
}

// Content width 540, portrait "normal": cells 45 x 22.5 from (67.5, 11.25),
// frame 270 x 90, badge at size 11, cell text size 15.75.
TEST(NeighbourContainer, ThreeByThreeSceneLeavesHiddenCellsEmpty)
{
    Worksheet sheet(540);
    // Top row and left column given.
    DrawTask(sheet, "3 x 3 grid", WindowText(3, 47),
             VisibilityText(Keys(3), {"True", "True", "True", "True", "False", "False", "True", "False", "False"}));
    const std::string box =
        "    rect c(22.50,11.25) size(45.00x22.50) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    auto text = [](const char* value) {
        return std::string("    text \"") + value +
               "\" at(22.50,16.25) center font(\"Palatino\",15.75) color(#000000,100.00%)\n";
    };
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
    Worksheet sheet(540);
    DrawTask(sheet, "4 x 4 Grid", WindowText(4, 5), VisibilityText(Keys(4), std::vector<std::string>(16, "True")));
    const Group2D& task = sheet.Task();
    ASSERT_EQ(task.Count(), 2u + 16u);  // frame, badge, cells
    EXPECT_DOUBLE_EQ(FrameHeight(task), 112.5);
    const double xs[4] = {45, 90, 135, 180};
    const double ys[4] = {11.25, 33.75, 56.25, 78.75};
    for (std::size_t k = 0; k < 16; ++k) {
        const auto& cell = *task.Item(2 + k);
        EXPECT_DOUBLE_EQ(cell.X, xs[k % 4]) << k;
        EXPECT_DOUBLE_EQ(cell.Y, ys[k / 4]) << k;
    }
    EXPECT_EQ(TextAt(task, 0), "5");
    EXPECT_EQ(TextAt(task, 7), "18");
    EXPECT_EQ(TextAt(task, 15), "38");
}

TEST(NeighbourContainer, SolutionDisplayShowsHiddenCellsInTheSolutionColour)
{
    Worksheet sheet(540);
    sheet.window.ShowTaskSolution = true;
    sheet.window.SolutionTextColor = 0xFF0000;
    // Only the corners given; the centre's value is missing from the content.
    std::string content = WindowText(3, 9);
    const std::string centre = "<field_h2_v2_content>20</field_h2_v2_content>";
    content.erase(content.find(centre), centre.size());
    DrawTask(sheet, "3 x 3 grid", content,
             VisibilityText(Keys(3), {"True", "False", "True", "False", "False", "False", "True", "False", "True"}));
    const Group2D& task = sheet.Task();
    const std::string texts[9] = {"9", "10", "11", "19", "(none)", "21", "29", "30", "31"};
    for (std::size_t k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(TextAt(task, k), texts[k]);
        if (k == 4) continue;
        const bool given = k == 0 || k == 2 || k == 6 || k == 8;
        EXPECT_EQ(CellTextColor(task, 2 + k), given ? 0x000000u : 0xFF0000u);
    }
}

TEST(NeighbourContainer, AnUnknownTypeDrawsOnlyTheFrameAndTheLabel)
{
    Worksheet sheet(540);
    DrawTask(sheet, "3x3 grid", WindowText(3, 9), VisibilityText(Keys(3), std::vector<std::string>(9, "True")));
    const Group2D& task = sheet.Task();
    ASSERT_EQ(task.Count(), 2u);
    EXPECT_EQ(FrameHeight(task), 0);
}

}  // namespace
