/*
 * Draws the triangle container into a worksheet fixture and checks the scene it produces. The
 * tests cover the exact dump of a worked example, proportional scaling between layouts, solutions
 * shown for hidden fields, visibility words in any case, and a second draw that keeps nothing from
 * the first. Content and visibility go in as keyed texts built from Keys, and fields are read back
 * from the task group by position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/figures/TriangleContainer.h"
#include "platform/CurveShape.h"
#include "platform/FigureShape.h"
#include "platform/SceneWriter.h"
#include "support/RendererFixture.h"

namespace {
// The order fixes positions: 0 is the sign, 1 to 3 are the corners and 4 to 6 the sides, the same
// order in which the field groups appear in the drawn task.
const std::vector<std::string> Keys = {"op", "inner1", "inner2", "inner3", "outer1", "outer2", "outer3"};

// Corners 4, 9, 2 with the sides 13, 11, 6; corners 1 and 2 and side 2 given.
const std::string Content = ContentText(Keys, {"[ + ]", "4", "9", "2", "13", "11", "6"});
const std::string Mixed = VisibilityText(Keys, {"True", "True", "True", "False", "False", "True", "False"});

// The text a field's group holds, or "(none)".
std::string TextOf(const Group2D& task, int field)
{
    // Field groups follow the frame, badge, outline and three lines, so field 0 is item 6 and
    // field 6 is item 12.
    return CellText(task, 6 + static_cast<std::size_t>(field));
}
}  // namespace

// Field 46.5833 x 23.2917, frame 279.5 x 151.3958, apex (139.75, 5.8229),
// base 104.8125 from the top; numbers at size 16.3042, the sign at 12.2281.
TEST(TriangleContainer, PortraitNormalSceneOfTheWorkedExample)
{
    Worksheet sheet;
    Draw<TriangleContainer>(&sheet.window, Content, Mixed);
    const std::string none = "border(#FFFFFFFF,100.00%,0.00) fill(#000000,0.00%)\n";
    const std::string box =
        "    rect c(23.29,11.65) size(46.58x23.29) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    // Corners use this borderless rect and sides the bordered box. A hidden field keeps its rect
    // but gets no text line, as for corner 3 and sides 1 and 3 in the dump below.
    const std::string blank = "    rect c(23.29,11.65) size(46.58x23.29) " + none;
    const std::string text = "\" at(23.29,16.40) center font(\"Palatino\",16.30) color(#000000,100.00%)\n";
    EXPECT_EQ(SceneWriter::Dump(sheet.Task()),
              "group at(10.00,100.00)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(139.75,75.70) size(279.50x151.40) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(11.25,7.80) size(22.50x15.60) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"2.3\" at(4.00,12.30) left font(\"Lucida Grande\",11.00) color(#000000,100.00%)\n"
              "  group at(0.00,0.00)\n"
              "    figure at(0.00,0.00) (139.75,5.82)-(209.63,104.81) (209.63,104.81)-(69.88,104.81)"
              " (69.88,104.81)-(139.75,5.82) border(#000000,100.00%,1.00) fill(#FFFFFFFF,100.00%)\n"
              "  curve (107.14,52.41)-(139.75,72.20) border(#000000,100.00%,1.00)\n"
              "  curve (172.36,52.41)-(139.75,72.20) border(#000000,100.00%,1.00)\n"
              "  curve (139.75,72.20)-(139.75,104.81) border(#000000,100.00%,1.00)\n"
              "  group at(0.00,124.61)\n"
              "    rect c(23.29,8.73) size(46.58x17.47) " +
                  none +
                  "    text \"[ + ]\" at(23.29,12.48) center font(\"Palatino\",12.23) color(#000000,100.00%)\n"
                  "  group at(116.46,34.94)\n" +
                  blank + "    text \"4" + text + "  group at(149.07,75.70)\n" + blank + "    text \"9" + text +
                  "  group at(83.85,75.70)\n" + blank + "  group at(186.33,29.11)\n" + box +
                  "  group at(116.46,116.46)\n" + box + "    text \"11" + text + "  group at(46.58,29.11)\n" + box);
}

// Orientation and layout mode change the unit, never the drawing's proportions.
TEST(TriangleContainer, FigureScalesWithTheFieldWidth)
{
    Worksheet normal, compact;
    // Landscape with the compact layout gives the smaller unit that this test compares with the
    // portrait normal layout.
    compact.window.wsPagesetupLandscape = true;
    compact.window.LayoutMode = "compact";
    Draw<TriangleContainer>(&normal.window, Content, Mixed);
    Draw<TriangleContainer>(&compact.window, Content, Mixed);
    const Group2D& a = normal.Task();
    const Group2D& b = compact.Task();
    ASSERT_EQ(a.Count(), 13u);  // frame, badge, outline, three lines, seven fields
    ASSERT_EQ(b.Count(), 13u);
    // Every compact coordinate is expected to be exactly half the normal one.
    const double ratio = 12.0 / 24.0;
    // Item 2 is the outline group, whose first item is the triangle. A failed reference
    // dynamic_cast throws std::bad_cast and so fails the test.
    const auto& figureA = dynamic_cast<const FigureShape&>(*dynamic_cast<const Group2D&>(*a.Item(2)).Item(0));
    const auto& figureB = dynamic_cast<const FigureShape&>(*dynamic_cast<const Group2D&>(*b.Item(2)).Item(0));
    ASSERT_EQ(figureB.Segments().size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(figureB.Segments()[k].X1, ratio * figureA.Segments()[k].X1, 1e-9);
        EXPECT_NEAR(figureB.Segments()[k].Y2, ratio * figureA.Segments()[k].Y2, 1e-9);
    }
    for (std::size_t k = 3; k < 6; ++k) {
        const auto& lineA = dynamic_cast<const CurveShape&>(*a.Item(k));
        const auto& lineB = dynamic_cast<const CurveShape&>(*b.Item(k));
        EXPECT_NEAR(lineB.X, ratio * lineA.X, 1e-9);
        EXPECT_NEAR(lineB.Y2, ratio * lineA.Y2, 1e-9);
    }
    for (std::size_t k = 6; k < 13; ++k) {
        EXPECT_NEAR(b.Item(k)->X, ratio * a.Item(k)->X, 1e-9);
        EXPECT_NEAR(b.Item(k)->Y, ratio * a.Item(k)->Y, 1e-9);
    }
    // The sign strip: at the left edge, 5.35 to 6.1 field heights down.
    const double fh = 559.0 / 48;
    // fh is half the portrait field height of 23.2917. In portrait the strip sits at 5.35 ×
    // 23.2917 ≈ 124.61, as in the dump above, so here it sits at about 62.31.
    EXPECT_EQ(b.Item(6)->X, 0);
    EXPECT_NEAR(b.Item(6)->Y, 5.35 * fh, 1e-9);
}

TEST(TriangleContainer, HiddenFieldsShowSolutionsOnlyWhenAskedFor)
{
    Worksheet off, on;
    on.window.ShowTaskSolution = true;
    on.window.SolutionTextColor = 0xFF0000;
    // Every field is hidden, the sign included, each with a different word, and every one of these
    // words must count as hidden.
    const std::string hidden = VisibilityText(Keys, {"false", "", "FALSE", "no", "False", "False", "False"});
    Draw<TriangleContainer>(&off.window, Content, hidden);
    Draw<TriangleContainer>(&on.window, Content, hidden);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(off.Task(), i), "(none)");
        EXPECT_EQ(TextOf(on.Task(), i), std::vector<std::string>({"[ + ]", "4", "9", "2", "13", "11", "6"})[i]);
        // Shown solutions take SolutionTextColor, checked on each of the seven field groups.
        EXPECT_EQ(CellTextColor(on.Task(), 6 + i), 0xFF0000u);
    }
}

TEST(TriangleContainer, VisibilityIsTrueWithoutRegardToCase)
{
    for (const VisibilityWord& c : VisibilityWords) {
        SCOPED_TRACE(c.value);
        TriangleContainer renderer;
        // InitializeArrays must run first so that FieldsArray holds the seven fields getVisibility
        // sets.
        renderer.InitializeArrays();
        renderer.getVisibility(VisibilityText(Keys, {"True", "True", "True", "True", "True", "True", c.value}));
        // Only the last field, the third side, takes the word under test. The sign is set to True
        // and stays visible as a control.
        EXPECT_EQ(renderer.FieldsArray[6]->ContentVisible, c.shown);
        EXPECT_TRUE(renderer.FieldsArray[0]->ContentVisible);
    }
}

TEST(TriangleContainer, SecondDrawCarriesNothingOver)
{
    Worksheet sheet;
    TriangleContainer renderer;
    renderer.Constructor(&sheet.window);
    renderer.DrawItem(Content, VisibilityText(Keys, std::vector<std::string>(7, "True")));
    // The second content and visibility name only the sign and the first corner, so any other text
    // in the result could only have come from the first draw.
    renderer.DrawItem(ContentText(Keys, {"[ x ]", "5"}), VisibilityText(Keys, {"True", "True"}));
    const Group2D& second = sheet.Task();
    EXPECT_EQ(TextOf(second, 0), "[ x ]");
    EXPECT_EQ(TextOf(second, 1), "5");
    for (int i = 2; i < 7; ++i) EXPECT_EQ(TextOf(second, i), "(none)");
}
