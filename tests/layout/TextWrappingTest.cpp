#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ItemTextMetrics.h"
#include "WrapWordByWord.h"
#include "layout/TextWrapping.h"
#include "platform/FixedTextMetrics.h"

namespace {

// Fixed metrics with a spacing between neighbouring characters, so that a
// line is wider (or, spaced tighter, narrower) than its words measured one
// by one.
class SpacedMetrics : public FixedTextMetrics {
public:
    explicit SpacedMetrics(double spacing) : spacing_(spacing) {}
    double TextWidth(const std::string& text, const FontSpec& font) const override
    {
        const auto count = static_cast<double>(Text::CharCount(text));
        return FixedTextMetrics::TextWidth(text, font) + (count > 1 ? (count - 1) * spacing_ : 0);
    }

private:
    double spacing_;
};

// Fixed metrics that shape a little like a font: neighbouring characters
// kern by the table's amounts, blanks among them; a tab runs on to the next
// stop of 40 points; a combining mark has no width of its own but, at the
// start of a text, stands on a placeholder two characters wide.
class ShapingMetrics : public FixedTextMetrics {
public:
    using Kerning = std::map<std::pair<char32_t, char32_t>, double>;
    explicit ShapingMetrics(Kerning kerning) : kerning_(std::move(kerning)) {}

    double TextWidth(const std::string& text, const FontSpec& font) const override
    {
        const double advance = FixedTextMetrics::TextWidth("x", font);
        double x = 0;
        char32_t previous = 0;
        for (std::size_t i = 0; i < text.size();) {
            const char32_t c = Next(text, i);
            if (c == '\t') x = (std::floor(x / 40) + 1) * 40;
            else if (c < 0x300 || c >= 0x370) x += advance;
            else if (previous == 0) x += 2 * advance;
            if (const auto kern = kerning_.find({previous, c}); kern != kerning_.end()) x += kern->second;
            previous = c;
        }
        return x;
    }

private:
    static char32_t Next(const std::string& text, std::size_t& i)
    {
        const auto lead = static_cast<unsigned char>(text[i++]);
        const int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t c = more == 0 ? lead : lead & (0x3F >> more);
        for (int k = 0; k < more && i < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
        return c;
    }

    Kerning kerning_;
};

// Fixed metrics that count their measurements.
class CountingMetrics : public FixedTextMetrics {
public:
    double TextWidth(const std::string& text, const FontSpec& font) const override
    {
        ++count;
        return FixedTextMetrics::TextWidth(text, font);
    }
    mutable int count = 0;
};

}  // namespace

// Wrapping measures only a few lines for each line it makes; wherever the
// widths of the words mislead it, it still breaks where measuring every line
// would.
TEST(TextWrapping, BreaksWhereMeasuringEveryLineWould)
{
    // Pairs kerned as in fonts, and pairs with a blank, some seldom met
    // (after a full stop, before "W") and some often ("T", "A", "y").
    const ShapingMetrics::Kerning letters = {
        {{'A', 'V'}, -1.5}, {{'V', 'A'}, -1.5}, {{'T', 'o'}, -1.2}, {{'T', 'y'}, -1.0}, {{'W', 'a'}, -0.9},
        {{'y', '.'}, -0.6}, {{'f', 'i'}, -0.4}, {{'L', 'T'}, -1.1}, {{'r', 'e'}, 0.2},
    };
    ShapingMetrics::Kerning seldom = letters;
    seldom.insert({{{'.', ' '}, 0.8}, {{' ', 'W'}, -0.7}});
    ShapingMetrics::Kerning often = seldom;
    often.insert({{{'T', ' '}, -0.9}, {{' ', 'A'}, -1.3}, {{' ', 'T'}, -0.5}, {{'y', ' '}, 0.4}});
    const std::pair<const char*, std::shared_ptr<const TextMetrics>> metricsTable[] = {
        {"fixed", std::make_shared<FixedTextMetrics>()},
        {"spaced", std::make_shared<SpacedMetrics>(1.5)},
        {"spaced tighter", std::make_shared<SpacedMetrics>(-1.0)},
        {"spaced wide", std::make_shared<SpacedMetrics>(4.0)},
        {"kerned letters", std::make_shared<ShapingMetrics>(letters)},
        {"kerned blanks, seldom", std::make_shared<ShapingMetrics>(seldom)},
        {"kerned blanks, often", std::make_shared<ShapingMetrics>(often)},
    };
    std::vector<double> limits = {555.0, 200.25, 47.0, 0.0, -5.0};
    // Limits a little apart, so that lines end just inside and just past them.
    for (double limit = 61.3; limit < 420; limit += 17.9) limits.push_back(limit);
    for (const auto& [name, metrics] : metricsTable) {
        MetricsScope scope(metrics);
        int texts = 0;
        for (const double limit : limits)
            for (const int words : {0, 1, 5, 60, 300})
                for (const bool layoutCharacters : {false, true}) {
                    const std::string text = WrapSample(words, ++texts, layoutCharacters);
                    const FontSpec font{"Lucida Grande", texts % 3 == 0 ? 9.0 : 12.0, texts % 2 == 0, false};
                    TextWords w;
                    std::vector<std::string> lines;
                    std::vector<double> widths;
                    TextWrapping::Wrap(text, limit, font, w, lines, widths);
                    const Wrapped expected = WrapWordByWord(text, limit, font);
                    EXPECT_EQ(lines, expected.lines) << name << ", limit " << limit << ", text " << texts;
                    EXPECT_EQ(widths, expected.widths) << name << ", limit " << limit << ", text " << texts;
                }
    }
}

// Lines whose last word the words' widths alone would misjudge: a kerned
// blank, a tab that runs to its stop, a mark on the blank before it; words
// wider than a line and runs of blanks. Each breaks as measuring every line
// does.
TEST(TextWrapping, BreaksWhereTheWordsWidthsMislead)
{
    // Characters 6 points wide at 12 points.
    const auto kerned = std::make_shared<ShapingMetrics>(ShapingMetrics::Kerning{{{' ', 'W'}, -2.5}});
    const struct {
        const char* text;
        double limit;
        std::vector<std::string> lines;
    } cases[] = {
        // 87.5 points with the kerned blank, 90 without.
        {"xxxxx xxxxx Wxx yy", 88, {"xxxxx xxxxx Wxx", "yy"}},
        {"xxxxx xxxxx Wxx yy", 86.5, {"xxxxx xxxxx", "Wxx yy"}},
        // The tab runs from 78 to 80: 92 points, though 52 alone.
        {"xxxxx xxxxx T\tab yy", 95, {"xxxxx xxxxx T\tab", "yy"}},
        {"xxxxx xxxxx T\tab yy", 91, {"xxxxx xxxxx", "T\tab yy"}},
        // The mark sits on the blank: 78 points, though 18 alone.
        {"xxxxx xxxxx \u0301e yy", 80, {"xxxxx xxxxx \u0301e", "yy"}},
        // Words wider than a line stand alone; the first leaves an empty line.
        {"xx Donaudampfschiff xx", 50, {"xx", "Donaudampfschiff", "xx"}},
        {"Donaudampfschiff xx", 50, {"", "Donaudampfschiff", "xx"}},
        // Blanks in a row are kept inside a line and dropped at its end.
        {"xx   xx xx  xxxxxxx", 60, {"xx   xx xx", "xxxxxxx"}},
        {"xxxx  \nxx", 60, {"xxxx", "xx"}},
    };
    MetricsScope scope(kerned);
    const FontSpec font{"Lucida Grande", 12, false, false};
    for (const auto& c : cases) {
        TextWords words;
        std::vector<std::string> lines;
        std::vector<double> widths;
        TextWrapping::Wrap(c.text, c.limit, font, words, lines, widths);
        EXPECT_EQ(lines, c.lines) << c.text << " at " << c.limit;
        const Wrapped expected = WrapWordByWord(c.text, c.limit, font);
        EXPECT_EQ(lines, expected.lines) << c.text << " at " << c.limit;
        EXPECT_EQ(widths, expected.widths) << c.text << " at " << c.limit;
    }
}

// Every redraw wraps its texts to size them and again to draw them. However
// many texts came before, the texts of one redraw are still kept when they
// are drawn: none is measured again.
TEST(TextWrapping, TextsSizedAreKeptForTheirDrawing)
{
    const auto metrics = std::make_shared<CountingMetrics>();
    MetricsScope scope(metrics);
    const FontSpec font{"Lucida Grande", 12, false, false};
    TextWords words;
    std::vector<std::string> lines;
    std::vector<double> widths;
    // A redraw of some 3 MB of texts, seven times with new texts.
    for (int redraw = 0; redraw < 7; ++redraw) {
        std::vector<std::string> texts;
        for (int i = 0; i < 50; ++i) texts.push_back(WrapSample(1000, redraw * 1000 + i + 1));
        for (const auto& text : texts) TextWrapping::Wrap(text, 300, font, words, lines, widths);
        const int sized = metrics->count;
        for (const auto& text : texts) TextWrapping::Wrap(text, 300, font, words, lines, widths);
        EXPECT_EQ(metrics->count, sized) << "redraw " << redraw;
    }
    // And a redraw of a document of six texts of a megabyte each.
    std::vector<std::string> texts;
    for (int i = 0; i < 6; ++i) texts.push_back(WrapSample(200000, 7001 + i));
    ASSERT_GT(texts.back().size(), std::size_t(1000000));
    std::vector<TextWords> sizedWords;
    std::vector<std::vector<std::string>> sizedLines;
    for (const auto& text : texts) {
        TextWrapping::Wrap(text, 300, font, words, lines, widths);
        sizedWords.push_back(words);
        sizedLines.push_back(lines);
    }
    const int sized = metrics->count;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        TextWrapping::Wrap(texts[i], 300, font, words, lines, widths);
        EXPECT_EQ(words, sizedWords[i]);
        EXPECT_EQ(lines, sizedLines[i]);
    }
    EXPECT_EQ(metrics->count, sized);
}
