/*
 * Tests the renderer that draws a chain of seven terms as a row of circles inside a task frame
 * with a badge. Each circle shows its term's text only where the visibility text says so. Content
 * and visibility texts are built from the keys n1 to n7 with fixture helpers, and Draw and
 * Worksheet come from the renderer fixture. The checks cover the exact scene of a compact portrait
 * sheet with solutions, circle positions by orientation and layout mode, hidden terms, the case of
 * "True", and a second draw on the same renderer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/figures/ChainContainer.h"
#include "platform/SceneWriter.h"
#include "support/RendererFixture.h"

namespace {
const std::vector<std::string> Keys = {"n1", "n2", "n3", "n4", "n5", "n6", "n7"};

// 9, 13, ..., 33 with terms 3 and 4 given.
const std::string Content = ContentText(Keys, {"9", "13", "17", "21", "25", "29", "33"});
// Only terms 3 and 4 (n3 and n4) are marked visible.
const std::string Inside = VisibilityText(Keys, {"False", "False", "True", "True", "False", "False", "False"});

// The text of a term's circle, or "(none)".
std::string TextOf(const Group2D& task, int term)
{
    // Items 0 and 1 of a task are the frame and the badge, so term i's circle group is item 2 + i.
    return CellText(task, 2 + static_cast<std::size_t>(term));
}
}  // namespace

// Field 31.0556 square, frame 279.5 x 43.4778, chain from 1.4 field widths
// (43.4778) to 8.4 (260.8667), 7.4533 down; text size 10.8694.
TEST(ChainContainer, PortraitCompactSceneShowsSolutionsInTheirColour)
{
    Worksheet sheet;
    sheet.window.LayoutMode = "compact";
    // With solutions shown, hidden terms still get their text, in the solution colour, while
    // visible terms stay black, so 17 and 21 are black and the rest are red.
    sheet.window.ShowTaskSolution = true;
    sheet.window.SolutionTextColor = 0xFF0000;
    Draw<ChainContainer>(&sheet.window, Content, Inside);
    // Each circle is one field width square and is centred in its own group; the groups step right
    // by one field width, from 43.48 to 229.81.
    const std::string circle =
        "    oval c(15.53,15.53) size(31.06x31.06) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n";
    const std::string at = "\" at(15.53,19.03) center font(\"Palatino\",10.87) color(";
    const std::string red = "#FF0000,100.00%)\n";
    const std::string black = "#000000,100.00%)\n";
    EXPECT_EQ(SceneWriter::Dump(sheet.Task()),
              "group at(10.00,100.00)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(139.75,21.74) size(279.50x43.48) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(8.25,4.80) size(16.50x9.60) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"2.3\" at(4.00,7.80) left font(\"Lucida Grande\",7.00) color(#000000,100.00%)\n"
              "  group at(43.48,7.45)\n" +
                  circle + "    text \"9" + at + red + "  group at(74.53,7.45)\n" + circle + "    text \"13" + at +
                  red + "  group at(105.59,7.45)\n" + circle + "    text \"17" + at + black +
                  "  group at(136.64,7.45)\n" + circle + "    text \"21" + at + black + "  group at(167.70,7.45)\n" +
                  circle + "    text \"25" + at + red + "  group at(198.76,7.45)\n" + circle + "    text \"29" + at +
                  red + "  group at(229.81,7.45)\n" + circle + "    text \"33" + at + red);
    const Group2D& task = sheet.Task();
    // Item 8 is the seventh circle, and 559/18 is the field width 31.0556, so its right edge lands
    // at 8.4 field widths.
    EXPECT_NEAR(task.Item(8)->X + 559.0 / 18, 260.866667, 1e-6);
}

// Seven circles of a field's width, centred in the task's share, whatever
// the orientation and layout mode make of the field.
TEST(ChainContainer, CirclesSitByOrientationAndLayoutMode)
{
    struct Case {
        bool landscape;
        const char* mode;
        double divisor;
        // The field width is 783 / divisor. For portrait "normal" it is 783/12 = 65.25, so the
        // first circle starts at 2.5 * 65.25 = 163.125 and the last ends 7 widths later, at 9.5
        // widths.
        double start;  // left edge of the first circle in field widths
    };
    const Case cases[] = {
        {false, "normal", 12, 2.5},
        {false, "compact", 18, 1.4},
        {true, "normal", 18, 1.0},
        {true, "compact", 24, 0.9},
        {true, "COMPACT", 24, 0.9},
        // Modes the program never writes lay out as "normal".
        {false, "poster", 12, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.landscape ? " landscape" : " portrait"));
        Worksheet sheet(783, c.landscape, c.mode);
        Draw<ChainContainer>(&sheet.window, Content, Inside);
        const double fw = 783 / c.divisor;
        const Group2D& task = sheet.Task();
        ASSERT_EQ(task.Count(), 9u);  // frame, badge, seven circles
        for (int i = 0; i < 7; ++i) {
            EXPECT_NEAR(task.Item(2 + i)->X, (i + c.start) * fw, 1e-9);
            // Every circle sits 0.24 field widths down; with the field width 31.0556 of the first
            // test that gives its 7.4533.
            EXPECT_NEAR(task.Item(2 + i)->Y, 0.24 * fw, 1e-9);
        }
    }
}

TEST(ChainContainer, HiddenTermsAreEmptyCirclesWithoutSolutions)
{
    Worksheet sheet;
    Draw<ChainContainer>(&sheet.window, Content, Inside);
    const Group2D& task = sheet.Task();
    const char* expected[] = {"(none)", "(none)", "17", "21", "(none)", "(none)", "(none)"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(task, i), expected[i]);
        // The circle itself is always drawn.
        EXPECT_EQ(CellAt(task, 2 + i).Count(), expected[i][0] == '(' ? 1u : 2u);
    }

    // "TRUE" in any case shows a term; anything else hides it.
    Worksheet mixed;
    Draw<ChainContainer>(&mixed.window, Content,
                         VisibilityText(Keys, {"TRUE", "true", "tRUE", "", "no", "False", "1"}));
    // "1" does not count as "TRUE", so the seventh term stays hidden.
    const char* shown[] = {"9", "13", "17", "(none)", "(none)", "(none)", "(none)"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(TextOf(mixed.Task(), i), shown[i]);
}

TEST(ChainContainer, SecondDrawCarriesNothingOver)
{
    Worksheet sheet;
    ChainContainer renderer;
    renderer.Constructor(&sheet.window);
    renderer.DrawItem(Content, VisibilityText(Keys, std::vector<std::string>(7, "True")));
    // The second draw has content for only two terms and visibility for three. Term 3 is marked
    // visible but has no content, so it shows nothing, and nothing remains from the first draw,
    // where all seven terms were shown.
    renderer.DrawItem(ContentText(Keys, {"1", "2"}), VisibilityText(Keys, {"False", "True", "True"}));
    const Group2D& second = sheet.Task();
    EXPECT_EQ(TextOf(second, 0), "(none)");
    EXPECT_EQ(TextOf(second, 1), "2");
    for (int i = 2; i < 7; ++i) EXPECT_EQ(TextOf(second, i), "(none)");
}
