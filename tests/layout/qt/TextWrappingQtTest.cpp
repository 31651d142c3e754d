#include <gtest/gtest.h>

#include <QFont>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout/TextWrapping.h"
#include "layout/WrapWordByWord.h"
#include "platform/TextMetrics.h"
#include "platform/qt/InstalledFonts.h"
#include "platform/qt/QtTextMetrics.h"

// Wrapping measures only a few lines per line it makes; with the fonts of
// this desktop (some kern, one is a script) it still breaks exactly where
// measuring every line would, with tabs, marks and soft hyphens too.
TEST(TextWrappingWithQtMetrics, BreaksWhereMeasuringEveryLineWould)
{
    InstalledFonts::InstallSubstitutions();
    TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
    const FontSpec fonts[] = {
        {"DejaVu Sans", 12, false, false}, {"Lucida Grande", 9, true, false}, {"Palatino", 17, false, true},
        {"Comic Sans MS", 24, true, true}, {"", 13.5, false, false},          {"Z003", 14, false, false},
    };
    const double limits[] = {555, 250.5, 120, 30};
    int texts = 0;
    for (const auto& font : fonts)
        for (const double limit : limits)
            for (const int words : {1, 7, 60, 300})
                for (const bool layoutCharacters : {false, true}) {
                    const std::string text = WrapSample(words, ++texts, layoutCharacters);
                    TextWords w;
                    std::vector<std::string> lines;
                    std::vector<double> widths;
                    TextWrapping::Wrap(text, limit, font, w, lines, widths);
                    const Wrapped expected = WrapWordByWord(text, limit, font);
                    EXPECT_EQ(lines, expected.lines) << font.Family << " " << font.Size << " at " << limit;
                    EXPECT_EQ(widths, expected.widths) << font.Family << " " << font.Size << " at " << limit;
                }
    TextMetrics::SetCurrent(nullptr);
}

// A line of words of plain Latin text is as wide as its words and the
// blanks between them add up to, kerning with the blanks included: so it
// is told without measuring the line, to the last bit of what measuring
// gives, in every font (one kerns a digit with a blank, one is a script).
TEST(TextWrappingWithQtMetrics, LinesOfPlainWordsAreAsWideAsMeasured)
{
    InstalledFonts::InstallSubstitutions();
    const FontSpec fonts[] = {
        {"DejaVu Sans", 12, false, false},      {"Lucida Grande", 9, true, false}, {"Palatino", 17, false, true},
        {"Comic Sans MS", 24, true, true},      {"", 13.5, false, false},          {"Z003", 14, false, false},
        {"Comic Neue Light", 20, false, false},
    };
    // Kerning pairs within words and with blanks, punctuation, digits
    // within words and accents.
    const std::vector<std::string> vocabulary = {
        "AVATAR", "To",   "Tyre", "Wave", "eleven",  "x",  "gräßlich", "fi",  "LT",     "y.",   "Äquator", "we'll",
        "(7a)",   "ToTo", "i",    "W",    "Vertrag", "A.", "\"Yes,\"", "V-8", "Kalvon", "Row1", "x11",     "B1!"};
    for (const auto& font : fonts) {
        const QtTextMetrics metrics;
        for (int line = 0; line < 200; ++line) {
            std::vector<std::string> words;
            for (int i = 0; i <= line % 12; ++i) words.push_back(vocabulary[(line * 7 + i * 5) % vocabulary.size()]);
            std::string joined = words.front();
            for (std::size_t i = 1; i < words.size(); ++i) joined += " " + words[i];
            const std::optional<double> width = metrics.JoinedWidth(words, font);
            ASSERT_TRUE(width) << font.Family << ": " << joined;
            EXPECT_EQ(*width, metrics.TextWidth(joined, font)) << font.Family << ": " << joined;
        }
        // Words that are not plain Latin text are measured with their line.
        for (const std::vector<std::string>& measured :
             {std::vector<std::string>{"19", "x"}, {"a", "\u00D7", "b"}, {"Rechen\u00ADheft"}, {"\u0301e"}, {"\xC3"}})
            EXPECT_FALSE(metrics.JoinedWidth(measured, font)) << font.Family << ": " << measured.front();
    }
}

// The different words of a long text stay measured for the next text in
// its font (a long text edited is wrapped anew): a text of those words and
// new ones, in that font and in another, breaks exactly where measuring
// every line would.
TEST(TextWrappingWithQtMetrics, WordsKeptFromALongTextMeasureAsMeasuringTheLines)
{
    InstalledFonts::InstallSubstitutions();
    TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
    // Syllables that kern with each other and with blanks.
    const char* const syllables[] = {"AV", "To", "fi", "y.", "Wa", "Äq", "ff", "LT", "r,", "ve", "ß", "(7", "e)"};
    const auto word = [&](int n) {
        std::string text;
        for (int rest = n + 1; rest > 0; rest /= static_cast<int>(std::size(syllables)))
            text += syllables[rest % std::size(syllables)];
        return text;
    };
    std::string longText;
    for (int n = 0; n < 6000; ++n) longText += word(n) + (n % 40 == 39 ? "\n" : " ");
    std::string next;
    for (int n = 0; n < 1500; ++n) next += word((n * 7919) % 9000) + " ";
    const FontSpec fonts[] = {{"DejaVu Sans", 12, false, false}, {"Palatino", 17, true, true}};
    TextWords words;
    std::vector<std::string> lines;
    std::vector<double> widths;
    TextWrapping::Wrap(longText, 300, fonts[0], words, lines, widths);
    for (const FontSpec& font : fonts) {
        TextWrapping::Wrap(next, 300, font, words, lines, widths);
        const Wrapped expected = WrapWordByWord(next, 300, font);
        EXPECT_EQ(lines, expected.lines) << font.Family;
        EXPECT_EQ(widths, expected.widths) << font.Family;
    }
    TextMetrics::SetCurrent(nullptr);
}

// Wrapped texts are kept between redraws; a text wraps anew once the fonts
// its family stands for changed.
TEST(TextWrappingWithQtMetrics, WrapsAnewWhenTheFontsChange)
{
    TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
    const QString family = QStringLiteral("Kalvon Wrapped Family");
    const FontSpec font{family.toStdString(), 12, false, false};
    const std::string text = WrapSample(80, 3);
    std::vector<std::vector<std::string>> wrapped;
    for (const QString& substitute : {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono")}) {
        QFont::removeSubstitutions(family);
        QFont::insertSubstitution(family, substitute);
        QtTextMetrics::FontsChanged();
        TextWords words;
        std::vector<std::string> lines;
        std::vector<double> widths;
        TextWrapping::Wrap(text, 300, font, words, lines, widths);
        EXPECT_EQ(lines, WrapWordByWord(text, 300, font).lines) << substitute.toStdString();
        wrapped.push_back(lines);
    }
    EXPECT_NE(wrapped[0], wrapped[1]);
    QFont::removeSubstitutions(family);
    QtTextMetrics::FontsChanged();
    TextMetrics::SetCurrent(nullptr);
}
