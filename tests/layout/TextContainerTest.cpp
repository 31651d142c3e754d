/*
 * Tests how a text row wraps, sizes and draws its text. Measured() binds no window and sets the
 * content width by hand, so wrapping runs against a limit of width - 4. The fixed metrics turn
 * each expected line width and height into a simple product. The draw tests compare the scene: a
 * frame followed by one text shape for each line.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ItemTextMetrics.h"
#include "layout/TextContainer.h"
#include "platform/SceneWriter.h"
#include "platform/StringShape.h"
#include "support/RendererFixture.h"

// The fixed metrics at size 12: 6 points a character (6.6 bold), line
// height 14, so a block of n lines is (n + 0.5) x 14 high.
namespace {
using Lines = std::vector<std::string>;

// Puts the text inside the tag pair that ItemContent is read from; content without the tags yields
// no lines, as the empty-text test shows.
std::string TaskText(const std::string& text)
{
    return "<text>" + text + "</text>";
}

// A renderer measured on a content width of `width`: the wrap limit is
// width - 4, so 64 leaves room for ten characters.
TextContainer Measured(const std::string& text, double width = 64)
{
    TextContainer renderer;
    renderer.Constructor(nullptr);
    // With no window bound, this field is the width that wrapping uses.
    renderer.realContentWidth = width;
    renderer.ItemContent = TaskText(text);
    renderer.CalculateDimensions();
    return renderer;
}
}  // namespace

TEST(TextContainer, WrapsAtBlanksAndLineEndings)
{
    struct Case {
        const char* text;
        Lines lines;
    };
    // With a limit of 60, "aaaa bbbbb" is 10 x 6 = 60 points and fits, while "aaaa bbbbbb" is 66
    // and breaks. "aa bb cc dd" would be 66, so that line ends after "cc" at 48.
    const Case cases[] = {
        {"short", {"short"}},
        {"aaaa bbbbb", {"aaaa bbbbb"}},  // exactly the limit: no break
        {"aaaa bbbbbb", {"aaaa", "bbbbbb"}},
        {"aa bb cc dd ee ff", {"aa bb cc", "dd ee ff"}},
        {"a\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\n", {"a", ""}},
        {"\na", {"", "a"}},
        {"a\n\nb", {"a", "", "b"}},
        // A word wider than the limit stands alone, after an empty line when
        // it opens the text or a paragraph.
        {"abcdefghijkl", {"", "abcdefghijkl"}},
        {"ab abcdefghijkl cd", {"ab", "abcdefghijkl", "cd"}},
        {"x\nabcdefghijkl", {"x", "", "abcdefghijkl"}},
        // Inner and leading blanks stay, trailing ones go.
        {"a   b", {"a   b"}},
        {"  a", {"  a"}},
        {"a\n  b", {"a", "  b"}},
        {"a    ", {"a"}},
        {"aaaa bbbb      cc", {"aaaa bbbb", "cc"}},  // the blanks stay behind at a break
        // The marker typed by hand ends the line too and disappears.
        {"x<EOL>y z", {"xy", "z"}},
        {"a\tb", {"a\tb"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TextContainer r = Measured(c.text);
        EXPECT_EQ(r.Lines, c.lines);
        ASSERT_EQ(r.LineWidths.size(), r.Lines.size());
        // Widths count every kept character, leading blanks too, so "  a" measures 18.
        for (std::size_t i = 0; i < r.Lines.size(); ++i) EXPECT_EQ(r.LineWidths[i], 6.0 * r.Lines[i].size());
        // For example, two lines give (2 + 0.5) x 14 = 35.
        EXPECT_EQ(r.ContainerHeight, (r.Lines.size() + 0.5) * 14);
        // The width is the content width, whatever the text.
        EXPECT_EQ(r.ContainerWidth, 64);
    }
}

TEST(TextContainer, AnEmptyTextLeavesAGapAndDrawsNothing)
{
    // The three inputs are an empty text element, content with no tags, and an empty string.
    for (const char* content : {"<text></text>", "no text key", ""}) {
        SCOPED_TRACE(content);
        Worksheet sheet;
        TextContainer renderer;
        renderer.Constructor(&sheet.window);
        renderer.ItemContent = content;
        renderer.DrawItem();
        EXPECT_TRUE(renderer.Lines.empty());
        // 21 is (1 + 0.5) x 14, a one-line gap even though Lines is empty.
        EXPECT_EQ(renderer.ContainerHeight, 21);
        EXPECT_EQ(sheet.Content().Count(), 0u);
    }
}

TEST(TextContainer, ATypedClosingTagStaysInTheText)
{
    // The wide content width rules out wrapping, so only the tag handling is tested; the text runs
    // to the last closing tag.
    const TextContainer r = Measured("a </text> b", 559);
    EXPECT_EQ(r.TextContent, "a </text> b");
    EXPECT_EQ(r.Lines, Lines{"a </text> b"});
}

TEST(TextContainer, DrawsTheLinesInItsFontAndStyleInsideAFrame)
{
    Worksheet sheet;
    TextContainer renderer;
    renderer.Constructor(&sheet.window);
    renderer.ContainerYPos = 100;
    renderer.ItemContent = TaskText("Hello world\nsecond line");
    renderer.Font = "Palatino";
    renderer.FontSize = 20;
    renderer.TextColor = 0xFF0000;
    renderer.TextBold = true;
    renderer.TextUnderline = true;
    renderer.Alignment = "center";
    // The frame is (2 + 0.5) x 24 = 60 high. Each line's y is its line number times 24, centred at
    // 559 / 2 = 279.5, and "bu" marks bold and underline.
    renderer.DrawItem();
    // Line height 24 at size 20.
    EXPECT_EQ(SceneWriter::Dump(sheet.Content()),
              "group at(0.00,0.00)\n"
              "  group at(0.00,100.00)\n"
              "    group at(0.00,0.00)\n"
              "      rect c(279.50,30.00) size(559.00x60.00) border(#CCCCCC,100.00%,1.00) fill(#FFFFFFFF,0.00%)\n"
              "    text \"Hello world\" at(279.50,24.00) center font(\"Palatino\",20.00,bu) color(#FF0000,100.00%)\n"
              "    text \"second line\" at(279.50,48.00) center font(\"Palatino\",20.00,bu) color(#FF0000,100.00%)\n");
}

TEST(TextContainer, AlignmentPlacesEveryLine)
{
    struct Case {
        const char* alignment;
        double x;
        StringShape::Alignment anchor;
    };
    // Matching ignores case. Left sits 2 points in and right at 559 - 2 = 557; unknown values such
    // as "justify" or an empty string fall back to left.
    const Case cases[] = {
        {"left", 2, StringShape::Alignment::Left},         {"Left", 2, StringShape::Alignment::Left},
        {"center", 279.5, StringShape::Alignment::Center}, {"CeNtEr", 279.5, StringShape::Alignment::Center},
        {"right", 557, StringShape::Alignment::Right},     {"RIGHT", 557, StringShape::Alignment::Right},
        {"justify", 2, StringShape::Alignment::Left},      {"", 2, StringShape::Alignment::Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        Worksheet sheet;
        TextContainer renderer;
        renderer.Constructor(&sheet.window);
        renderer.ItemContent = TaskText("one\ntwo");
        renderer.Alignment = c.alignment;
        renderer.DrawItem();
        // Item 0 of the content is this row's group. Inside it, item 0 is the frame and items 1
        // and 2 are the two lines.
        const auto& block = dynamic_cast<const Group2D&>(*sheet.Content().Item(0));
        ASSERT_EQ(block.Count(), 3u);
        for (std::size_t i = 1; i < 3; ++i) {
            const auto& line = dynamic_cast<const StringShape&>(*block.Item(i));
            EXPECT_EQ(line.X, c.x);
            EXPECT_EQ(line.HorizontalAlignment, c.anchor);
        }
    }
}

TEST(TextContainer, ItalicBreaksWhereUprightTextWouldButTakesItsOwnLineHeight)
{
    // MetricsScope puts these metrics in place for the rest of the test.
    MetricsScope scope(std::make_shared<WideItalicMetrics>());
    TextContainer renderer;
    renderer.Constructor(nullptr);
    renderer.realContentWidth = 64;
    renderer.ItemContent = TaskText("aaaa bbbbb");
    renderer.TextItalic = true;
    renderer.CalculateDimensions();
    EXPECT_EQ(renderer.Lines, Lines{"aaaa bbbbb"});
    EXPECT_EQ(renderer.LineWidths, std::vector<double>{60});
    EXPECT_EQ(renderer.theTextHeight, 15);
    // (1 + 0.5) x 15: the italic line height takes the place of 14, while the line still measures
    // 60 and stays within the 60-point limit.
    EXPECT_EQ(renderer.ContainerHeight, 22.5);
}

TEST(TextContainer, BoldIsMeasuredWhenBreaking)
{
    TextContainer renderer;
    renderer.Constructor(nullptr);
    renderer.realContentWidth = 64;
    renderer.ItemContent = TaskText("aaaa bbbbb");
    renderer.TextBold = true;
    renderer.CalculateDimensions();
    // Bold at 6.6 points a character makes "aaaa bbbbb" 66 points, past the 60 limit that the same
    // text fits when upright.
    EXPECT_EQ(renderer.Lines, (Lines{"aaaa", "bbbbb"}));
}

// Without a worksheet, without a page, or with page values no layout would
// accept, the renderer still sizes and draws without failing.
TEST(TextContainer, DrawingForNoWorksheetOrOddPageValuesIsHarmless)
{
    TextContainer alone;
    alone.Constructor(nullptr);
    alone.ItemContent = TaskText("Hi there");
    alone.DrawItem();
    alone.DrawCurrentNumber();
    // Even with no window the text is broken, so "there" ends up on its own last line.
    EXPECT_EQ(alone.Lines.back(), "there");

    // A NaN or infinite width, combined with a layout mode no layout knows.
    for (double width : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Worksheet sheet;
        sheet.window.LayoutMode = "sideways";
        sheet.window.realContentWidth = width;
        TextContainer renderer;
        renderer.Constructor(&sheet.window);
        renderer.ItemContent = TaskText("one two three four five six seven eight nine ten");
        renderer.DrawItem();
        // The 48-character text stays on one line, 21 = 1.5 x 14 high, and one row group is drawn.
        EXPECT_EQ(renderer.Lines.size(), 1u);
        EXPECT_EQ(renderer.ContainerHeight, 21);
        EXPECT_EQ(sheet.Content().Count(), 1u);
    }
}
