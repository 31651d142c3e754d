#include <gtest/gtest.h>

#include <QFont>
#include <memory>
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
                    std::vector<std::string> w, lines;
                    std::vector<double> widths;
                    TextWrapping::Wrap(text, limit, font, w, lines, widths);
                    const Wrapped expected = WrapWordByWord(text, limit, font);
                    EXPECT_EQ(lines, expected.lines) << font.Family << " " << font.Size << " at " << limit;
                    EXPECT_EQ(widths, expected.widths) << font.Family << " " << font.Size << " at " << limit;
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
        std::vector<std::string> words, lines;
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
