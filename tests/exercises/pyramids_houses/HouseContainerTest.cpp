/*
 * Draws house tasks through HouseContainer and checks both the scene and the cell model read from
 * task texts. A house is a roof number over four floors of two or three rooms. The 2N keys list
 * roof, left floors, then right floors, and the 3N keys put middle floors between left and right.
 * DrawTask places the task at (270, 40) with label 1.2 in the given font. The type picks two or
 * three rooms, and an upper-case name works too; the other types tried draw only frame and label.
 * Model tests call InitializeArrays, then getNumbers and getVisibility, and read the arrays for
 * the chosen room count.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "exercises/pyramids_houses/HouseContainer.h"
#include "platform/FigureShape.h"
#include "platform/SceneWriter.h"
#include "support/RendererFixture.h"

namespace {

const std::vector<std::string> Keys2N = {"nrRoof",    "nrLeft_1",  "nrLeft_2",  "nrLeft_3", "nrLeft_4",
                                         "nrRight_1", "nrRight_2", "nrRight_3", "nrRight_4"};
const std::vector<std::string> Keys3N = {"nrRoof",     "nrLeft_1",   "nrLeft_2",   "nrLeft_3",   "nrLeft_4",
                                         "nrMiddle_1", "nrMiddle_2", "nrMiddle_3", "nrMiddle_4", "nrRight_1",
                                         "nrRight_2",  "nrRight_3",  "nrRight_4"};

// Roof 17 over 3 | 14, 9 | 8, 1 | 16, 12 | 5; floors 1 and 4 blank on the left.
const std::string TwoRooms = ContentText(Keys2N, {"17", "3", "9", "1", "12", "14", "8", "16", "5"});
// Each floor has exactly one blank room: left on floors 1 and 4, right on floors 2 and 3.
const std::string TwoVisible = VisibilityText(
    Keys2N, {"True", "False", "True", "True", "False", "True", "False", "False", "True"});

// Content width 540, portrait "normal": cells 45 x 22.5.
void DrawTask(Worksheet& sheet, const std::string& type, const std::string& content, const std::string& visibility)
{
    // The given font is used for the numbers; the label keeps its own font, as the dump shows.
    Draw<HouseContainer>(&sheet.window, content, visibility,
                         {.x = 270, .y = 40, .label = "1.2", .font = "Comic Sans MS", .type = type});
}

}  // namespace

// Content width 540, portrait "normal": cells 45 x 22.5, rooms from x = 90.
TEST(HouseContainer, TwoRoomHouseOfTheWorkedExample)
{
    Worksheet sheet(540);
    DrawTask(sheet, "2 numbers", TwoRooms, TwoVisible);
    const std::string room =
        "    rect c(22.50,11.25) size(45.00x22.50) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    auto number = [](const char* n) {
        return std::string("    text \"") + n +
               "\" at(22.50,16.25) center font(\"Comic Sans MS\",15.75) color(#000000,100.00%)\n";
    };
    // The frame is 6 x 6 cells (270 x 135). The roof spans 81 to 189, which is 1.8 to 4.2 cells,
    // and rises to an apex at 3 cells and 6.75 = 0.3 * 22.5. The roof number sits at (2.5, 0.7)
    // cells with a white border. Left rooms are at x 90 and right rooms at x 135, with floors 22.5
    // apart from y 40.5. Hidden rooms get a box but no number.
    EXPECT_EQ(SceneWriter::Dump(sheet.Task()),
              "group at(270.00,40.00)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(135.00,67.50) size(270.00x135.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(11.25,7.80) size(22.50x15.60) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"1.2\" at(4.00,12.30) left font(\"Lucida Grande\",11.00) color(#000000,100.00%)\n"
              "  group at(0.00,0.00)\n"
              "    figure at(0.00,0.00) (81.00,40.50)-(189.00,40.50) (189.00,40.50)-(135.00,6.75) "
              "(135.00,6.75)-(81.00,40.50) border(#000000,100.00%,1.00) fill(#FFFFFFFF,100.00%)\n"
              "  group at(112.50,15.75)\n"
              "    rect c(22.50,11.25) size(45.00x22.50) border(#FFFFFFFF,100.00%,1.00) fill(#000000,0.00%)\n" +
                  number("17") + "  group at(90.00,40.50)\n" + room + "  group at(90.00,63.00)\n" + room + number("9") +
                  "  group at(90.00,85.50)\n" + room + number("1") + "  group at(90.00,108.00)\n" + room +
                  "  group at(135.00,40.50)\n" + room + number("14") + "  group at(135.00,63.00)\n" + room +
                  "  group at(135.00,85.50)\n" + room + "  group at(135.00,108.00)\n" + room + number("5"));
}

TEST(HouseContainer, ThreeRoomHouseStandsCentred)
{
    Worksheet sheet(540);
    sheet.window.ShowTaskSolution = true;
    sheet.window.SolutionTextColor = 0x0000FF;
    std::vector<std::string> values(13), shown(13, "True");
    for (std::size_t i = 0; i < 13; ++i) values[i] = std::to_string(100 + i);
    shown[5] = "False";  // floor 1, middle room
    DrawTask(sheet, "3 NUMBERS", ContentText(Keys3N, values), VisibilityText(Keys3N, shown));
    const Group2D& task = sheet.Task();
    // The task's frame counts as item 0 and the label as item 1, so the roof group is item 2 and
    // the cells start at item 3.
    ASSERT_EQ(task.Count(), 16u);  // frame, label, roof, roof number, twelve rooms

    const auto& roof = dynamic_cast<const FigureShape&>(*dynamic_cast<const Group2D&>(*task.Item(2)).Item(0));
    ASSERT_EQ(roof.Segments().size(), 3u);
    // The three-room roof is wider, from 1.3 to 4.7 cells, against 1.8 to 4.2 for two rooms, with
    // its apex still at 3 cells.
    EXPECT_FLOAT_EQ(roof.Segments()[0].X1, 1.3 * 45);
    EXPECT_FLOAT_EQ(roof.Segments()[0].X2, 4.7 * 45);
    EXPECT_FLOAT_EQ(roof.Segments()[1].X2, 3 * 45);
    EXPECT_FLOAT_EQ(roof.Segments()[1].Y2, 0.3 * 22.5);

    // Room columns sit at 1.5, 2.5 and 3.5 cells, spanning 1.5 to 4.5, which centres them on the
    // roof apex at 3 cells.
    const double places[13][2] = {{2.5, 0.7}, {1.5, 1.8}, {1.5, 2.8}, {1.5, 3.8}, {1.5, 4.8}, {2.5, 1.8}, {2.5, 2.8},
                                  {2.5, 3.8}, {2.5, 4.8}, {3.5, 1.8}, {3.5, 2.8}, {3.5, 3.8}, {3.5, 4.8}};
    for (std::size_t i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        const Group2D& cell = CellAt(task, 3 + i);
        EXPECT_NEAR(cell.X, places[i][0] * 45, 1e-9);
        EXPECT_NEAR(cell.Y, places[i][1] * 22.5, 1e-9);
        EXPECT_EQ(CellText(task, 3 + i), values[i]);
        EXPECT_EQ(CellTextColor(task, 3 + i), i == 5 ? 0x0000FFu : 0x000000u);
        // Only the roof number's box, entry 0, has the white border; every room box is black.
        EXPECT_EQ(cell.Item(0)->BorderColor, i == 0 ? 0xFFFFFFFFu : 0x000000u);
    }
}

TEST(HouseContainer, CellModelReadsTextsAsStored)
{
    // A two-room text read as three rooms: the middle rooms are missing.
    HouseContainer renderer;
    renderer.Type = "3 numbers";
    renderer.InitializeArrays();
    // Texts are kept as stored, with no trimming or number check, so " 3" and "x" come back
    // unchanged.
    renderer.getNumbers(ContentText(Keys2N, {"17", " 3", "x", "1", "12", "14", "8", "16", "5"}));
    renderer.getVisibility(TwoVisible);
    // The middle keys are absent from a two-room text, so entries 5 to 8 stay empty and the right
    // rooms land at 9 to 12.
    const std::array<std::string, 13> numbers = {"17", " 3", "x", "1", "12", "", "", "", "", "14", "8", "16", "5"};
    EXPECT_EQ(renderer.NumbersArray3N, numbers);
    const bool shown[13] = {true, false, true, true, false, false, false, false, false, true, false, false, true};
    for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(renderer.FieldsArray3N[i]->ContentVisible, shown[i]) << i;
    // A three-room type creates no two-room cells.
    for (const auto& field : renderer.FieldsArray2N) EXPECT_FALSE(field);

    // Fresh cells are given again.
    renderer.InitializeArrays();
    // Calling InitializeArrays again replaces the cells, and new cells start shown.
    for (const auto& field : renderer.FieldsArray3N) EXPECT_TRUE(field->ContentVisible);
}

TEST(HouseContainer, UnknownTypeDrawsOnlyFrameAndLabel)
{
    // The type must match exactly; a known name followed by more words counts as unknown.
    for (const char* type : {"", "4 numbers", "2 numbers (no regrouping)"}) {
        SCOPED_TRACE(type);
        Worksheet sheet(540);
        DrawTask(sheet, type, TwoRooms, TwoVisible);
        EXPECT_EQ(sheet.Task().Count(), 2u);

        HouseContainer renderer;
        renderer.Type = type;
        renderer.InitializeArrays();
        renderer.getNumbers(TwoRooms);
        renderer.getVisibility(TwoVisible);
        // For an unknown type the numbers stay empty and no cells are created.
        for (const auto& n : renderer.NumbersArray2N) EXPECT_EQ(n, "");
        for (const auto& field : renderer.FieldsArray2N) EXPECT_FALSE(field);
    }
}
