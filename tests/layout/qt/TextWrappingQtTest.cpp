#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/TextWrapping.h"
#include "layout/WrapWordByWord.h"
#include "platform/TextMetrics.h"
#include "platform/qt/InstalledFonts.h"
#include "platform/qt/QtTextMetrics.h"

// Wrapping measures only a few lines per line it makes; with the fonts of
// this desktop it still breaks exactly where measuring every line would.
TEST(TextWrappingWithQtMetrics, BreaksWhereMeasuringEveryLineWould)
{
    InstalledFonts::InstallSubstitutions();
    TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
    const FontSpec fonts[] = {
        {"DejaVu Sans", 12, false, false}, {"Lucida Grande", 9, true, false}, {"Palatino", 17, false, true},
        {"Comic Sans MS", 24, true, true}, {"", 13.5, false, false},
    };
    const double limits[] = {555, 250.5, 120, 30};
    int texts = 0;
    for (const auto& font : fonts)
        for (const double limit : limits)
            for (const int words : {1, 7, 60, 300}) {
                const std::string text = WrapSample(words, ++texts);
                std::vector<std::string> w, lines;
                std::vector<double> widths;
                TextWrapping::Wrap(text, limit, font, w, lines, widths);
                const Wrapped expected = WrapWordByWord(text, limit, font);
                EXPECT_EQ(lines, expected.lines) << font.Family << " " << font.Size << " at " << limit;
                EXPECT_EQ(widths, expected.widths) << font.Family << " " << font.Size << " at " << limit;
            }
    TextMetrics::SetCurrent(nullptr);
}
