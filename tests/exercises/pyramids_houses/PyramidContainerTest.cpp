/*
 * Draws number pyramids through PyramidContainer and checks brick positions, texts and colours,
 * and the arrays the container reads. A small pyramid has three bottom bricks and six in all, a
 * large one four bottom bricks and ten in all. Upper-brick keys join the names of the bricks
 * beneath them. DrawTask places the task at (20, 30). Model tests call InitializeArrays, then
 * getNumbers and getVisibility, and inspect the number and field arrays. Small and large match in
 * any letter case; the other types tried draw only frame and label.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "exercises/pyramids_houses/PyramidContainer.h"
#include "platform/SceneWriter.h"
#include "support/RendererFixture.h"

namespace {

const std::vector<std::string> SmallKeys = {"a", "b", "c", "ab", "bc", "abbc"};
const std::vector<std::string> LargeKeys = {"a", "b", "c", "d", "ab", "bc", "cd", "abbc", "bccd", "abbbcccd"};

// The small pyramid over 3, 5 and 2 with its bottom row given.
const std::string Small = ContentText(SmallKeys, {"3", "5", "2", "8", "7", "15"});
// The bottom row is shown and the three upper bricks are hidden.
const std::string BottomGiven = VisibilityText(SmallKeys, {"True", "True", "True", "False", "False", "False"});

// Content width 540, portrait "normal": bricks 45 x 22.5.
void DrawTask(Worksheet& sheet, const std::string& type, const std::string& content, const std::string& visibility,
              const std::string& label = "0.1")
{
    Draw<PyramidContainer>(&sheet.window, content, visibility, {.x = 20, .y = 30, .label = label, .type = type});
}

}  // namespace

// Content width 540, portrait "normal": bricks 45 x 22.5, numbers at 15.75.
TEST(PyramidContainer, SmallPyramidOfTheWorkedExample)
{
    Worksheet sheet(540);
    DrawTask(sheet, "small", Small, BottomGiven);
    const std::string box =
        "    rect c(22.50,11.25) size(45.00x22.50) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    auto number = [](const char* n) {
        return std::string("    text \"") + n +
               "\" at(22.50,16.25) center font(\"Palatino\",15.75) color(#000000,100.00%)\n";
    };
    // The frame is 6 x 5 bricks (270 x 112.5). The bottom row sits at y 67.5 with x 67.5, 112.5
    // and 157.5. Each row above moves half a brick inward and 22.5 up, ending with the top brick
    // at (112.5, 22.5). Hidden bricks get a box but no number.
    EXPECT_EQ(SceneWriter::Dump(sheet.Task()),
              "group at(20.00,30.00)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(135.00,56.25) size(270.00x112.50) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(11.25,7.80) size(22.50x15.60) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"0.1\" at(4.00,12.30) left font(\"Lucida Grande\",11.00) color(#000000,100.00%)\n"
              "  group at(67.50,67.50)\n" +
                  box + number("3") + "  group at(112.50,67.50)\n" + box + number("5") + "  group at(157.50,67.50)\n" +
                  box + number("2") + "  group at(90.00,45.00)\n" + box + "  group at(135.00,45.00)\n" + box +
                  "  group at(112.50,22.50)\n" + box);
}

TEST(PyramidContainer, LargePyramidBricksSitWhereTheWorkedExamplePutsThem)
{
    Worksheet sheet(540);
    DrawTask(sheet, "LARGE", ContentText(LargeKeys, {"1", "2", "3", "4", "3", "5", "7", "8", "12", "20"}),
             VisibilityText(LargeKeys, {"True", "True", "True", "True"}));
    const Group2D& task = sheet.Task();
    ASSERT_EQ(task.Count(), 12u);  // frame, label, ten bricks
    // Large rows sit at 78.75, 56.25, 33.75 and 11.25, 22.5 apart; bottom bricks step one brick
    // from 45, and each row above starts half a brick further in.
    const double places[10][2] = {{45, 78.75},    {90, 78.75},    {135, 78.75}, {180, 78.75}, {67.5, 56.25},
                                  {112.5, 56.25}, {157.5, 56.25}, {90, 33.75},  {135, 33.75}, {112.5, 11.25}};
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(task.Item(2 + i)->X, places[i][0]);
        EXPECT_DOUBLE_EQ(task.Item(2 + i)->Y, places[i][1]);
        // Only the four bottom bricks are marked True; the others have no visibility entry and
        // show no text.
        EXPECT_EQ(CellText(task, 2 + i), i < 4 ? std::to_string(i + 1) : "(none)");
    }
}

TEST(PyramidContainer, HiddenBricksShowTheirNumberOnlyWithSolutions)
{
    Worksheet sheet(540);
    sheet.window.ShowTaskSolution = true;
    sheet.window.SolutionTextColor = 0xFF0000;
    DrawTask(sheet, "small", Small, BottomGiven);
    const Group2D& task = sheet.Task();
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(CellAt(task, 2 + i).Count(), 2u);
        // With solution display on every brick holds box and text; hidden bricks use
        // SolutionTextColor and shown ones stay black.
        EXPECT_EQ(CellTextColor(task, 2 + i), i < 3 ? 0x000000u : 0xFF0000u);
    }
    EXPECT_EQ(CellText(task, 7), "15");
}

TEST(PyramidContainer, NumbersAreReadAsWholeNumbers)
{
    struct Case {
        const char* text;
        std::int64_t number;
    };
    // Fractions are cut toward zero (-2.5 gives -2), text that is not a number gives 0, and values
    // beyond int64 are held at its limits.
    const Case cases[] = {{"15", 15},
                          {"7.9", 7},
                          {"-2.5", -2},
                          {"", 0},
                          {"abc", 0},
                          {"nan", 0},
                          {"1e300", std::numeric_limits<std::int64_t>::max()},
                          {"-1e300", std::numeric_limits<std::int64_t>::min()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PyramidContainer renderer;
        renderer.Type = "small";
        // Only a and b are given, so c is missing from the text.
        renderer.getNumbers(ContentText(SmallKeys, {"1", c.text}));
        EXPECT_EQ(renderer.NumbersArraySP[0], 1);
        EXPECT_EQ(renderer.NumbersArraySP[1], c.number);
        EXPECT_EQ(renderer.NumbersArraySP[2], 0);  // missing
    }
}

TEST(PyramidContainer, SmallTextReadByALargeRenderer)
{
    PyramidContainer renderer;
    renderer.Type = "Large";
    renderer.InitializeArrays();
    renderer.getNumbers(Small);
    renderer.getVisibility(VisibilityText(SmallKeys, {"True", "tRUE", "False", "True", "TRUE", "True"}));
    // Small keys fill the entries of the same-named large keys (a, b, c, ab, bc, abbc); d, cd,
    // bccd and abbbcccd are absent and read 0, as does the eleventh entry.
    const std::array<std::int64_t, 11> numbers = {3, 5, 2, 0, 8, 7, 0, 15, 0, 0, 0};
    EXPECT_EQ(renderer.PyramidNumbersArray_lp, numbers);
    // tRUE counts as shown; False and keys missing from the text give hidden.
    const bool shown[10] = {true, true, false, false, true, true, false, true, false, false};
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(renderer.PyramidFieldsArrayLP[i]->ContentVisible, shown[i]) << i;
    // A large type creates no small-pyramid fields.
    for (const auto& field : renderer.FieldsArraySP) EXPECT_FALSE(field);
}

TEST(PyramidContainer, UnknownTypeDrawsOnlyFrameAndLabel)
{
    // A trailing space makes small unknown.
    for (const char* type : {"", "medium", "small "}) {
        SCOPED_TRACE(type);
        Worksheet sheet(540);
        DrawTask(sheet, type, Small, BottomGiven, "");
        const Group2D& task = sheet.Task();
        ASSERT_EQ(task.Count(), 2u);
        EXPECT_EQ(CellAt(task, 1).Count(), 0u);  // empty label

        PyramidContainer renderer;
        renderer.Type = type;
        renderer.InitializeArrays();
        renderer.getNumbers(Small);
        renderer.getVisibility(BottomGiven);
        for (auto n : renderer.NumbersArraySP) EXPECT_EQ(n, 0);
        for (const auto& field : renderer.FieldsArraySP) EXPECT_FALSE(field);
        for (const auto& field : renderer.PyramidFieldsArrayLP) EXPECT_FALSE(field);
    }
}

// getVisibility before InitializeArrays finds no bricks and fails nothing.
TEST(PyramidContainer, VisibilityBeforeTheBricksFailsNothing)
{
    PyramidContainer early;
    early.Type = "large";
    early.getVisibility(BottomGiven);
    // No bricks exist before InitializeArrays, so every field stays empty.
    for (const auto& field : early.PyramidFieldsArrayLP) EXPECT_FALSE(field);
}
