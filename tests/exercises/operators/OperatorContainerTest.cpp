/*
 * Tests how the operator ring is drawn: four number fields at the corners of a square, four
 * operation fields beside its sides, and a line with an arrowhead for each side. Each test draws
 * one ring on a worksheet 600 wide from fixed content and visibility texts. It then checks the
 * scene dump, the places of the field groups, or the text and colour of single fields. Fields are
 * found by their index in the task group, so the order in which the container adds its shapes is
 * part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/operators/OperatorContainer.h"
#include "platform/SceneWriter.h"
#include "platform/StringShape.h"
#include "support/RendererFixture.h"

namespace {
// Numbers come before operations, so the index k used by FieldGroup is 0 to 3 for n1 to n4 and 4
// to 7 for op1 to op4.
const std::vector<std::string> Keys = {"n1", "n2", "n3", "n4", "op1", "op2", "op3", "op4"};

const std::string Times = "\xC3\x97";
const std::string EnDash = "\xE2\x80\x93";
// The operations close the ring: 3 × 4 = 12, 12 × 2 = 24, 24 : 4 = 6 and 6 : 2 = 3. This matches
// the arrows in the dump, which run n1 to n2 to n3 to n4 and back to n1.
const std::string Ring = ContentText(Keys, {"3", "12", "24", "6", Times + "4", Times + "2", ":4", ":2"});
// Mode 1: the numbers given, the operations blank.
const std::string NumbersGiven = VisibilityText(Keys,
                                                {"True", "True", "True", "True", "False", "False", "False", "False"});

void DrawRing(Worksheet& sheet, const std::string& content, const std::string& visibility)
{
    // The dump's outer group sits at this x and y, (300, 20), and the label box holds "1.1".
    Draw<OperatorContainer>(&sheet.window, content, visibility, {.x = 300, .y = 20, .label = "1.1"});
}

// The field group at position k (after frame, label, four lines, four heads).
const Group2D& FieldGroup(const Group2D& task, int k)
{
    // The 10 is the frame group, the label group, four curves and four arrowheads. This order can
    // be read off the dump below.
    return CellAt(task, 10 + static_cast<std::size_t>(k));
}

std::string FieldText(const Group2D& task, int k)
{
    return CellText(task, 10 + static_cast<std::size_t>(k));
}
}  // namespace

// Content width 600, portrait "normal": field 50 x 25, task 300 x 160,
// label at size 12, field text at 17.5.
TEST(OperatorContainer, DrawsTheRingWithItsArrows)
{
    Worksheet sheet(600);
    DrawRing(sheet, Ring, NumbersGiven);
    const std::string dump = SceneWriter::Dump(sheet.Task());
    const std::string expectedStart =
        "group at(300.00,20.00)\n"
        "  group at(0.00,0.00)\n"
        "    rect c(150.00,80.00) size(300.00x160.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
        "  group at(0.00,0.00)\n"
        "    rect c(12.00,8.40) size(24.00x16.80) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
        "    text \"1.1\" at(4.00,13.40) left font(\"Lucida Grande\",12.00) color(#000000,100.00%)\n"
        "  curve (100.00,42.50)-(190.00,42.50) border(#000000,100.00%,1.00)\n"
        "  curve (225.00,55.00)-(225.00,95.00) border(#000000,100.00%,1.00)\n"
        "  curve (110.00,117.50)-(200.00,117.50) border(#000000,100.00%,1.00)\n"
        "  curve (75.00,65.00)-(75.00,105.00) border(#000000,100.00%,1.00)\n"
        "  figure at(0.00,0.00) (200.00,42.50)-(190.00,47.50) (190.00,47.50)-(190.00,37.50) "
        "(190.00,37.50)-(200.00,42.50) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
        "  figure at(0.00,0.00) (225.00,105.00)-(220.00,95.00) (220.00,95.00)-(230.00,95.00) "
        "(230.00,95.00)-(225.00,105.00) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
        "  figure at(0.00,0.00) (100.00,117.50)-(110.00,122.50) (110.00,122.50)-(110.00,112.50) "
        "(110.00,112.50)-(100.00,117.50) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
        "  figure at(0.00,0.00) (75.00,55.00)-(70.00,65.00) (70.00,65.00)-(80.00,65.00) "
        "(80.00,65.00)-(75.00,55.00) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
        "  group at(50.00,30.00)\n"
        "    rect c(25.00,12.50) size(50.00x25.00) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
        "    text \"3\" at(25.00,17.75) center font(\"Palatino\",17.50) color(#000000,100.00%)\n";
    // Only the prefix up to the first field, n1, is compared. Later fields are checked one by one
    // instead.
    EXPECT_EQ(dump.substr(0, expectedStart.size()), expectedStart);
    // op2, an empty oval right of the square.
    EXPECT_EQ(SceneWriter::Dump(FieldGroup(sheet.Task(), 5)),
              "group at(232.50,67.50)\n"
              "  oval c(30.00,12.50) size(60.00x30.00) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n");
}

TEST(OperatorContainer, FieldsSitWhereTheRingPutsThem)
{
    Worksheet sheet(600);
    DrawRing(sheet, Ring, NumbersGiven);
    const Group2D& task = sheet.Task();
    // 18 is the ten frame, label, line and head items plus eight fields.
    ASSERT_EQ(task.Count(), 18u);
    // Left, top of n1 to n4 and op1 to op4 with field 50 x 25.
    const double places[8][2] = {{50, 30},    {200, 30},     {200, 105}, {50, 105},
                                 {120, 12.5}, {232.5, 67.5}, {120, 125}, {10, 67.5}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_DOUBLE_EQ(FieldGroup(task, k).X, places[k][0]) << k;
        EXPECT_DOUBLE_EQ(FieldGroup(task, k).Y, places[k][1]) << k;
    }
}

TEST(OperatorContainer, BlankFieldsAndTheSolutionDisplay)
{
    Worksheet sheet(600);
    // True is matched without regard to case, while "yes" and an empty value hide the field, which
    // then reads (none). Only six values are given, so op3 and op4 have no element.
    DrawRing(sheet, Ring, VisibilityText(Keys, {"TRUE", "true", "False", "yes", "", "True"}));
    const Group2D& hidden = sheet.Task();
    EXPECT_EQ(FieldText(hidden, 0), "3");
    EXPECT_EQ(FieldText(hidden, 1), "12");
    EXPECT_EQ(FieldText(hidden, 2), "(none)");
    EXPECT_EQ(FieldText(hidden, 3), "(none)");
    EXPECT_EQ(FieldText(hidden, 4), "(none)");
    EXPECT_EQ(FieldText(hidden, 5), Times + "2");
    EXPECT_EQ(FieldText(hidden, 7), "(none)");  // its element is missing

    // With the solution shown, hidden fields show their answer in the solution colour, while
    // fields that were visible stay black.
    sheet.window.ShowTaskSolution = true;
    sheet.window.SolutionTextColor = 0xFF0000;
    DrawRing(sheet, ContentText(Keys, {"5", "9", "5", "9", "+4", EnDash + "4", "+4", EnDash + "4"}), NumbersGiven);
    const Group2D& shown = sheet.Task();
    EXPECT_EQ(FieldText(shown, 5), EnDash + "4");
    // Item 1 of a field group is its text; item 0 is its frame.
    EXPECT_EQ(dynamic_cast<const StringShape&>(*FieldGroup(shown, 5).Item(1)).FillColor, 0xFF0000u);
    EXPECT_EQ(dynamic_cast<const StringShape&>(*FieldGroup(shown, 0).Item(1)).FillColor, 0x000000u);
    // The second task shows nothing of the first.
    EXPECT_EQ(FieldText(shown, 0), "5");
}
