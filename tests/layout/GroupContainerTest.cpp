/*
 * Exercises GroupContainer, which draws a group heading: a frame, the group's number as a label,
 * and the title in the column to the right of it, wrapped to that column. Prepare gives every
 * renderer the same window, position, number and title. DrawItem then fills the worksheet content
 * and the renderer's Lines, ContainerHeight, dx and theTextHeight, which the tests read back.
 * Measurements come from fixed text metrics, which one test replaces with wider italic ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ItemTextMetrics.h"
#include "layout/GroupContainer.h"
#include "platform/SceneWriter.h"
#include "platform/StringShape.h"
#include "support/RendererFixture.h"

// The fixed metrics at size 12: 6 points a character (6.6 bold), line
// height 14; the label column "88.88." is 36 points wide (39.6 bold).
namespace {
using Lines = std::vector<std::string>;

// Item content stores the title inside a text element, and the renderer reads it from there.
std::string TaskText(const std::string& text)
{
    return "<text>" + text + "</text>";
}

void Prepare(GroupContainer& renderer, MainWindowModel* window, const std::string& title)
{
    renderer.Constructor(window);
    // Every heading is drawn 40 points down and numbered "2.", which the dumps and positions below
    // rely on.
    renderer.ContainerYPos = 40;
    renderer.ItemNumber = "2.";
    renderer.ItemContent = TaskText(title);
}
}  // namespace

TEST(GroupContainer, DrawsTheLabelAndTheTitleInTheColumnBesideIt)
{
    Worksheet sheet;
    GroupContainer renderer;
    Prepare(renderer, &sheet.window, "Numbers to 20");
    renderer.Font = "Comic Sans MS";
    renderer.TextBold = true;
    renderer.TextUnderline = true;
    renderer.TextColor = 0x0000FF;
    renderer.Alignment = "right";  // group titles ignore it
    renderer.DrawItem();
    // The frame spans the content width of 559 by one and a half lines, 1.5 * 14 = 21, and is
    // centred at half of each. The title starts at the 39.6-point bold label plus 2, which is
    // 41.6, and only the title carries the underline flag.
    EXPECT_EQ(SceneWriter::Dump(sheet.Content()),
              "group at(0.00,0.00)\n"
              "  group at(0.00,40.00)\n"
              "    group at(0.00,0.00)\n"
              "      rect c(279.50,10.50) size(559.00x21.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"2.\" at(2.00,14.00) left font(\"Comic Sans MS\",12.00,b) color(#0000FF,100.00%)\n"
              "    text \"Numbers to 20\" at(41.60,14.00) left font(\"Comic Sans MS\",12.00,bu) "
              "color(#0000FF,100.00%)\n");
    // The heading's block is the first item of the content. Its second item, the label, also takes
    // the text colour as its BorderColor.
    const auto& block = dynamic_cast<const Group2D&>(*sheet.Content().Item(0));
    EXPECT_EQ(block.Item(1)->BorderColor, 0x0000FFu);
}

TEST(GroupContainer, WrapsRightOfTheLabelColumn)
{
    // Wrapping measures in bold: content width 107.6 leaves 107.6 - 39.6 - 2
    // = 66 points, ten bold characters. The regular title is drawn 36 + 2 in.
    struct Case {
        const char* title;
        Lines lines;
    };
    // "aaaa bbbbb" is 10 characters, 66 points bold, which is exactly the room. "aaaa bbbbbb" is
    // 72.6 and breaks at the space. Each of CR LF, CR and LF ends a line. A single word of 79.2
    // points cannot fit, so it moves to a second line below an empty first one.
    const Case cases[] = {
        {"aaaa bbbbb", {"aaaa bbbbb"}},
        {"aaaa bbbbbb", {"aaaa", "bbbbbb"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"abcdefghijkl", {"", "abcdefghijkl"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Worksheet sheet;
        sheet.window.realContentWidth = 107.6;
        GroupContainer renderer;
        Prepare(renderer, &sheet.window, c.title);
        renderer.DrawItem();
        EXPECT_EQ(renderer.Lines, c.lines);
        // Height is the line count plus half a line, in 14-point lines; for example, 2 lines give
        // 35.
        EXPECT_EQ(renderer.ContainerHeight, (c.lines.size() + 0.5) * 14);
        const auto& block = dynamic_cast<const Group2D&>(*sheet.Content().Item(0));
        // Two items come before the lines: the frame group and the label.
        ASSERT_EQ(block.Count(), 2 + c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const auto& line = dynamic_cast<const StringShape&>(*block.Item(2 + i));
            EXPECT_EQ(line.X, 38);
            // Regular lines start at X 38 = 36 + 2 and are stacked one line height apart, from the
            // first baseline at 14.
            EXPECT_EQ(line.Y, 14.0 * (i + 1));
        }
    }
}

TEST(GroupContainer, WrapsAsIfBoldWhateverItsWeight)
{
    // Content width 98 leaves 98 - 39.6 - 2 = 56.4 points for the title
    // measured bold (6.6 a character): eight characters, though ten regular
    // ones would fit beside a regular label.
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold);
        Worksheet sheet;
        sheet.window.realContentWidth = 98;
        GroupContainer renderer;
        Prepare(renderer, &sheet.window, "aaaa bbbbb");
        renderer.TextBold = bold;
        renderer.DrawItem();
        EXPECT_EQ(renderer.Lines, (Lines{"aaaa", "bbbbb"}));
        EXPECT_EQ(renderer.ContainerHeight, 2.5 * 14);
        // Drawn in its own weight, right of a label of that weight.
        EXPECT_DOUBLE_EQ(renderer.dx, bold ? 39.6 : 36);
    }
}

TEST(GroupContainer, ItalicWidensTheColumnForDrawingOnly)
{
    MetricsScope scope(std::make_shared<WideItalicMetrics>());
    Worksheet sheet;
    sheet.window.realContentWidth = 107.6;
    GroupContainer renderer;
    Prepare(renderer, &sheet.window, "aaaa bbbbb");
    renderer.TextItalic = true;
    renderer.DrawItem();
    // The title still fits on one line because wrapping measured it in plain bold: 66 points
    // against 107.6 - 39.6 - 2.
    EXPECT_EQ(renderer.Lines, Lines{"aaaa bbbbb"});
    EXPECT_EQ(renderer.dx, 72);
    EXPECT_EQ(renderer.theTextHeight, 15);
    const auto& block = dynamic_cast<const Group2D&>(*sheet.Content().Item(0));
    const auto& line = dynamic_cast<const StringShape&>(*block.Item(2));
    // Drawing does use the italic column: 72 + 2.
    EXPECT_EQ(line.X, 74);
}

TEST(GroupContainer, ATitleWithoutLinesDrawsNotEvenItsLabel)
{
    Worksheet sheet;
    GroupContainer renderer;
    Prepare(renderer, &sheet.window, "");
    renderer.DrawItem();
    // An empty title leaves the content empty, yet the height is still that of one line plus half,
    // 21.
    EXPECT_EQ(sheet.Content().Count(), 0u);
    EXPECT_EQ(renderer.ContainerHeight, 21);
}

TEST(GroupContainer, ATypedClosingTagStaysInTheTitle)
{
    Worksheet sheet;
    GroupContainer renderer;
    Prepare(renderer, &sheet.window, "x</text>y");
    renderer.DrawItem();
    // Only the outer text element is removed; a closing tag typed inside the title stays in the
    // line.
    EXPECT_EQ(renderer.Lines, Lines{"x</text>y"});
}

TEST(GroupContainer, DrawingForNoWorksheetIsHarmless)
{
    GroupContainer renderer;
    // With a null window, DrawItem and DrawCurrentNumber still run and the title is still split
    // into lines.
    Prepare(renderer, nullptr, "Title");
    renderer.DrawItem();
    renderer.DrawCurrentNumber();
    EXPECT_EQ(renderer.Lines.back(), "Title");
}
