/*
 * Renders row-arithmetic tasks through the four container renderers into a worksheet, then
 * compares the scene dump or the cell positions with expected values. Each task draws a frame, a
 * number badge and five boxes for n1, op1, n2, op2 and n3. A hidden box gets text only when
 * solutions are shown, and then in the solution colour. Content and visibility texts are built
 * from the same five keys, and a key missing from either leaves its box without text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/row_arithmetic/AdditionContainerN.h"
#include "exercises/row_arithmetic/DivisionContainerN.h"
#include "exercises/row_arithmetic/MultiplicationContainerN.h"
#include "exercises/row_arithmetic/SubtractionContainerN.h"
#include "platform/SceneWriter.h"
#include "support/RendererFixture.h"

namespace {
const std::vector<std::string> Keys = {"n1", "op1", "n2", "op2", "n3"};

// 3 + 4 = 7 with its result left blank.
const std::string Addition = ContentText(Keys, {"3", "+", "4", "=", "7"});
// Only n3 is hidden, so without solutions the result box is drawn empty.
const std::string ResultBlank = VisibilityText(Keys, {"True", "True", "True", "True", "False"});
}  // namespace

// Frame 279.5 x 34.9375, badge at size 11, boxes 46.5833 x 23.2917 from
// x = 41.925 on, 5.8229 from the top, text size 16.3042.
TEST(RowArithmeticContainerN, NormalLayoutLeavesTheHiddenBoxBlank)
{
    // The figures fit one box width w = 46.5833. The frame is 6w by 0.75w, the text size is 0.35w,
    // the first box starts at 0.9w, and the top of 5.8229 = (34.9375 - 23.2917) / 2 centres the
    // boxes vertically.
    Worksheet sheet;
    Draw<AdditionContainerN>(&sheet.window, Addition, ResultBlank);
    const std::string box =
        "    rect c(23.29,11.65) size(46.58x23.29) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    const std::string text = "\" at(23.29,16.40) center font(\"Palatino\",16.30) color(#000000,100.00%)\n";
    // The fifth box group has a rect and no text line, since n3 is hidden and solutions are off.
    EXPECT_EQ(SceneWriter::Dump(sheet.Task()),
              "group at(10.00,100.00)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(139.75,17.47) size(279.50x34.94) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(11.25,7.80) size(22.50x15.60) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"2.3\" at(4.00,12.30) left font(\"Lucida Grande\",11.00) color(#000000,100.00%)\n"
              "  group at(41.93,5.82)\n" +
                  box + "    text \"3" + text + "  group at(88.51,5.82)\n" + box + "    text \"+" + text +
                  "  group at(135.09,5.82)\n" + box + "    text \"4" + text + "  group at(181.68,5.82)\n" + box +
                  "    text \"=" + text + "  group at(228.26,5.82)\n" + box);
}

// Frame 186.3333 x 23.2917, badge at size 7, boxes 31.0556 x 15.5278 from
// x = 27.95 on, 3.8819 from the top, text size 10.8694.
TEST(RowArithmeticContainerN, CompactLayoutShowsTheSolutionInItsColour)
{
    Worksheet sheet;
    // Compact scales the box and frame by two thirds: the box goes from 46.5833 to 31.0556 and the
    // frame from 279.5 to 186.3333, while the badge font goes from 11 to 7.
    sheet.window.LayoutMode = "compact";
    sheet.window.ShowTaskSolution = true;
    // With solutions shown, the hidden result is drawn, and only it takes SolutionTextColor; the
    // values that were already shown stay black.
    sheet.window.SolutionTextColor = 0xFF0000;
    Draw<AdditionContainerN>(&sheet.window, Addition, ResultBlank);
    const std::string box =
        "    rect c(15.53,7.76) size(31.06x15.53) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    const std::string at = "\" at(15.53,11.26) center font(\"Palatino\",10.87) color(";
    EXPECT_EQ(SceneWriter::Dump(sheet.Task()),
              "group at(10.00,100.00)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(93.17,11.65) size(186.33x23.29) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(8.25,4.80) size(16.50x9.60) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"2.3\" at(4.00,7.80) left font(\"Lucida Grande\",7.00) color(#000000,100.00%)\n"
              "  group at(27.95,3.88)\n" +
                  box + "    text \"3" + at + "#000000,100.00%)\n" + "  group at(59.01,3.88)\n" + box + "    text \"+" +
                  at + "#000000,100.00%)\n" + "  group at(90.06,3.88)\n" + box + "    text \"4" + at +
                  "#000000,100.00%)\n" + "  group at(121.12,3.88)\n" + box + "    text \"=" + at +
                  "#000000,100.00%)\n" + "  group at(152.17,3.88)\n" + box + "    text \"7" + at +
                  "#FF0000,100.00%)\n");
}

// The worked example to four decimals, beyond what the dump shows.
TEST(RowArithmeticContainerN, BoxesSitWhereTheWorkedExamplePutsThem)
{
    struct Case {
        const char* mode;
        double lefts[5];
        double top;
    };
    const Case cases[] = {
        {"normal", {41.925, 88.5083, 135.0917, 181.675, 228.2583}, 5.8229},
        {"compact", {27.95, 59.0056, 90.0611, 121.1167, 152.1722}, 3.8819},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Worksheet sheet;
        sheet.window.LayoutMode = c.mode;
        Draw<AdditionContainerN>(&sheet.window, Addition, ResultBlank);
        const Group2D& task = sheet.Task();
        // The dump rounds to two decimals, so positions are read from the items directly with a
        // tolerance of 1e-4; box k is item 2 + k.
        ASSERT_EQ(task.Count(), 7u);  // frame, badge, five boxes
        for (int k = 0; k < 5; ++k) {
            const auto& cell = *task.Item(2 + k);
            EXPECT_NEAR(cell.X, c.lefts[k], 1e-4);
            EXPECT_NEAR(cell.Y, c.top, 1e-4);
        }
    }
}

TEST(RowArithmeticContainerN, VisibilityIsTrueWithoutRegardToCase)
{
    for (const VisibilityWord& c : VisibilityWords) {
        SCOPED_TRACE(c.value);
        DivisionContainerN renderer;
        renderer.InitializeArrays();
        // Only the first key varies; VisibilityWords pairs each spelling with whether it should
        // count as shown.
        renderer.getVisibility(VisibilityText(Keys, {c.value, "True", "True", "True", "True"}));
        EXPECT_EQ(renderer.FieldsArray[0]->ContentVisible, c.shown);
        EXPECT_TRUE(renderer.FieldsArray[1]->ContentVisible);
    }

    // A missing element hides its box.
    DivisionContainerN renderer;
    renderer.InitializeArrays();
    // Only four keys are given, so n3 has no entry at all.
    renderer.getVisibility(VisibilityText(Keys, {"True", "True", "True", "True"}));
    EXPECT_TRUE(renderer.FieldsArray[3]->ContentVisible);
    EXPECT_FALSE(renderer.FieldsArray[4]->ContentVisible);
}

TEST(RowArithmeticContainerN, ValuesAreDrawnAsStored)
{
    Worksheet sheet;
    const std::string dash = "\xE2\x80\x94";
    // Values are not trimmed, parsed or padded: the leading zero, the leading space and the dash
    // bytes come out unchanged.
    Draw<SubtractionContainerN>(&sheet.window, ContentText(Keys, {"007", dash, "", "=", " 5"}),
                                VisibilityText(Keys, {"TRUE", "TRUE", "TRUE", "TRUE", "TRUE"}));
    const Group2D& task = sheet.Task();
    auto textOf = [&](std::size_t k) { return CellText(task, 2 + k); };
    EXPECT_EQ(textOf(0), "007");
    EXPECT_EQ(textOf(1), dash);
    EXPECT_EQ(textOf(2), "(none)");  // an empty value gives an empty box
    EXPECT_EQ(textOf(4), " 5");
}

TEST(RowArithmeticContainerN, MissingContentLeavesTheBoxEmptyEvenWithSolutions)
{
    Worksheet sheet;
    sheet.window.ShowTaskSolution = true;
    Draw<AdditionContainerN>(&sheet.window, ContentText(Keys, {"3", "+", "4", "="}), ResultBlank);
    // Cell 6 is the n3 box. A count of 1 means its rect alone, with no text, even though solutions
    // are on.
    EXPECT_EQ(CellAt(sheet.Task(), 6).Count(), 1u);
}

TEST(RowArithmeticContainerN, TheFourRenderersDrawAlike)
{
    Worksheet addition, subtraction, multiplication, division;
    Draw<AdditionContainerN>(&addition.window, Addition, ResultBlank);
    // Every renderer gets the same addition content and the dumps match, so the operator drawn
    // comes from the content and not from the renderer's kind.
    Draw<SubtractionContainerN>(&subtraction.window, Addition, ResultBlank);
    Draw<MultiplicationContainerN>(&multiplication.window, Addition, ResultBlank);
    Draw<DivisionContainerN>(&division.window, Addition, ResultBlank);
    const std::string expected = SceneWriter::Dump(addition.Content());
    // This confirms that the shared dump really holds the + sign, so the equalities below cannot
    // pass by comparing empty scenes.
    EXPECT_NE(expected.find("\"+\""), std::string::npos);
    EXPECT_EQ(SceneWriter::Dump(subtraction.Content()), expected);
    EXPECT_EQ(SceneWriter::Dump(multiplication.Content()), expected);
    EXPECT_EQ(SceneWriter::Dump(division.Content()), expected);
}
