/*
 * Renders missing-operator and compare-numbers tasks through their containers onto a test
 * worksheet and checks the resulting scene. The scene holds a frame group, then a label group,
 * then one group per cell from left to right. Content and visibility texts pair value lists with
 * the seven keys in order. DrawTask places every task at (279.5, 40) with label 1.2. CellLefts and
 * TextAt skip the first two scene items, so cell 0 is the first term. Positions are compared in
 * field widths, which depend on page width, orientation and layout mode.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/operators/CompareNumbersContainer.h"
#include "exercises/operators/MissingOperatorContainer.h"
#include "platform/SceneWriter.h"
#include "support/RendererFixture.h"

namespace {
// Cells appear in this key order; a shorter value list leaves the trailing keys out of the text,
// as the six-value visibility case shows for n4.
const std::vector<std::string> Keys = {"n1", "op1", "n2", "op2", "n3", "op3", "n4"};

std::string Content(const std::vector<std::string>& values)
{
    return ContentText(Keys, values);
}
std::string Visibility(const std::vector<std::string>& values)
{
    return VisibilityText(Keys, values);
}

const std::string EmDash = "\xE2\x80\x94";
// 7 + 8 - 5 = 10 with both drawn signs blank.
const std::string Equation = Content({"7", "+", "8", EmDash, "5", "=", "10"});
// Numbers and the equals sign are shown while op1 and op2 are hidden, so without solution display
// cells 1 and 3 are drawn as empty boxes.
const std::string SignsBlank = Visibility({"True", "False", "True", "False", "True", "True", "True"});

template <class Renderer>
void DrawTask(Worksheet& sheet, const std::string& type, const std::string& content, const std::string& visibility)
{
    Draw<Renderer>(&sheet.window, content, visibility, {.x = 279.5, .y = 40, .label = "1.2", .type = type});
}

// Left edges of the cells (after the frame and the label), in field widths.
std::vector<double> CellLefts(const Group2D& task, double fieldWidth)
{
    std::vector<double> lefts;
    // Index 2 is the first cell after frame and label; dividing by the field width gives, on the
    // default page, 116.4583 / 46.5833 = 2.5.
    for (std::size_t i = 2; i < task.Count(); ++i) lefts.push_back(task.Item(i)->X / fieldWidth);
    return lefts;
}

std::string TextAt(const Group2D& task, int cell)
{
    // The cell's scene item is two places after its index, past frame and label.
    return CellText(task, 2 + static_cast<std::size_t>(cell));
}
}  // namespace

// Default page: field 46.5833 x 23.2917, slot 559 x 34.9375, cells from
// 116.4583 on, 5.8229 from the top, text size 16.3042.
TEST(MissingOperatorContainer, DrawsTheEquationWithBlankSigns)
{
    Worksheet sheet;
    DrawTask<MissingOperatorContainer>(sheet, "", Equation, SignsBlank);
    const std::string box =
        "    rect c(23.29,11.65) size(46.58x23.29) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    const std::string text = "\" at(23.29,16.40) center font(\"Palatino\",16.30) color(#000000,100.00%)\n";
    // Cells step by one field width, 46.58, from 116.46 to 395.96 for the seventh; the two hidden
    // sign cells have a box but no text.
    EXPECT_EQ(SceneWriter::Dump(sheet.Task()),
              "group at(279.50,40.00)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(279.50,17.47) size(559.00x34.94) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(11.25,7.80) size(22.50x15.60) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"1.2\" at(4.00,12.30) left font(\"Lucida Grande\",11.00) color(#000000,100.00%)\n"
              "  group at(116.46,5.82)\n" +
                  box + "    text \"7" + text + "  group at(163.04,5.82)\n" + box + "  group at(209.63,5.82)\n" + box +
                  "    text \"8" + text + "  group at(256.21,5.82)\n" + box + "  group at(302.79,5.82)\n" + box +
                  "    text \"5" + text + "  group at(349.38,5.82)\n" + box + "    text \"=" + text +
                  "  group at(395.96,5.82)\n" + box + "    text \"10" + text);
}

// Seven cells side by side, centred in the task's share of the row.
TEST(MissingOperatorContainer, CellsByOrientationAndLayoutMode)
{
    struct Case {
        bool landscape;
        const char* mode;
        double width;
        double divisor;
        double firstLeft;
    };
    // Divisor is page width over field width. For portrait normal, 559 / 12 = 46.58 per field, and
    // a first left of 2.5 with seven cells leaves 2.5 fields on each side of 12. Compact written
    // as Compact behaves like compact, and an unknown mode such as poster behaves like normal.
    const Case cases[] = {
        {false, "normal", 559, 12, 2.5}, {false, "compact", 559, 18, 1.4}, {true, "normal", 783, 18, 1.0},
        {true, "compact", 783, 24, 0.9}, {false, "Compact", 559, 18, 1.4}, {true, "poster", 783, 18, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.landscape ? " landscape" : " portrait"));
        Worksheet sheet(c.width, c.landscape, c.mode);
        const double field = c.width / c.divisor;
        DrawTask<MissingOperatorContainer>(sheet, "", Equation, SignsBlank);
        const auto lefts = CellLefts(sheet.Task(), field);
        ASSERT_EQ(lefts.size(), 7u);
        for (int i = 0; i < 7; ++i) EXPECT_NEAR(lefts[i], c.firstLeft + i, 1e-9);
        // Cells sit one eighth of a field below the task top: 0.125 * 46.5833 = 5.8229, the 5.82
        // seen in the dump.
        EXPECT_NEAR(sheet.Task().Item(2)->Y, 0.125 * field, 1e-9);
    }
}

TEST(MissingOperatorContainer, SolutionDisplayFillsHiddenCellsInItsColour)
{
    Worksheet sheet;
    // With solution display on, hidden cells still show their stored text but in
    // SolutionTextColor, while shown cells such as n2 stay black.
    sheet.window.ShowTaskSolution = true;
    sheet.window.SolutionTextColor = 0x0000FF;
    DrawTask<MissingOperatorContainer>(sheet, "", Equation, SignsBlank);
    const Group2D& task = sheet.Task();
    EXPECT_EQ(TextAt(task, 1), "+");
    EXPECT_EQ(TextAt(task, 3), EmDash);
    EXPECT_EQ(CellTextColor(task, 3), 0x0000FFu);  // hidden
    EXPECT_EQ(CellTextColor(task, 2), 0x000000u);
}

TEST(MissingOperatorContainer, VisibilityWordsAndMissingElements)
{
    MissingOperatorContainer renderer;
    renderer.InitializeArrays();
    // True matches in any letter case; an empty word, False and other words such as yes give
    // false, and n4, absent from the text, is false as well.
    renderer.getVisibility(Visibility({"TRUE", "True", "true", "False", "", "yes"}));
    const bool expected[] = {true, true, true, false, false, false, false};  // n4 is missing
    for (int i = 0; i < 7; ++i) EXPECT_EQ(renderer.FieldsArray[i]->ContentVisible, expected[i]) << i;
}

TEST(CompareNumbersContainer, CellsByTypeAndLayout)
{
    struct Case {
        const char* type;
        bool landscape;
        const char* mode;
        int cells;
        double firstLeft;
    };
    // A one-term side gives three cells, one two-term side gives five, and two two-term sides give
    // seven. Seven-cell cases match the missing-operator table, while three and five cells start
    // at 0.9 fields in every layout listed.
    const Case cases[] = {
        {"a > b", false, "normal", 3, 0.9},
        {"a + b > c", false, "compact", 5, 0.9},
        {"A > B + C", true, "normal", 5, 0.9},
        {"a > b", true, "compact", 3, 0.9},
        {"a + b > c + d", false, "normal", 7, 2.5},
        {"a + b > c + d", false, "compact", 7, 1.4},
        {"a + b > c + d", true, "normal", 7, 1.0},
        {"A + B > C + D", true, "compact", 7, 0.9},
        // Unknown forms draw the frame and label only.
        {"a < b", false, "normal", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.mode + (c.landscape ? " landscape" : " portrait"));
        Worksheet sheet(559, c.landscape, c.mode);
        // Same divisors as the missing-operator table: portrait 12 or 18, landscape 18 or 24, with
        // compact taking the larger; the page width here is 559 even in landscape.
        const double field = 559.0 / (c.landscape ? (std::string(c.mode) == "compact" ? 24 : 18)
                                                  : (std::string(c.mode) == "compact" ? 18 : 12));
        // The same seven-value text serves every form; forms with fewer cells draw only their
        // share of it.
        DrawTask<CompareNumbersContainer>(sheet, c.type, Content({"9", "+", "4", "<", "6", "+", "0"}),
                                          Visibility({"True", "False", "True", "False", "True", "False", "False"}));
        const auto lefts = CellLefts(sheet.Task(), field);
        ASSERT_EQ(lefts.size(), static_cast<std::size_t>(c.cells));
        for (int i = 0; i < c.cells; ++i) EXPECT_NEAR(lefts[i], c.firstLeft + i, 1e-9);
    }
}

TEST(CompareNumbersContainer, WorkedExampleOnTheDefaultPage)
{
    Worksheet sheet;
    DrawTask<CompareNumbersContainer>(sheet, "a > b", Content({"8", ">", "3"}), Visibility({"True", "False", "True"}));
    const Group2D& task = sheet.Task();
    ASSERT_EQ(task.Count(), 5u);
    // Three cells starting at 0.9 fields: 0.9 * 46.5833 = 41.925, then one field apart at 88.5083
    // and 135.0917.
    const double xs[] = {41.925, 88.5083, 135.0917};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(task.Item(2 + k)->X, xs[k], 1e-4);
        EXPECT_NEAR(task.Item(2 + k)->Y, 5.8229, 1e-4);
    }
    EXPECT_EQ(TextAt(task, 0), "8");
    EXPECT_EQ(TextAt(task, 1), "(none)");  // the relation is the pupil's
    EXPECT_EQ(TextAt(task, 2), "3");
}
