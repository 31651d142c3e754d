#include <gtest/gtest.h>

#include <memory>
#include <string>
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

}  // namespace

// Wrapping measures only a few lines for each line it makes; wherever the
// widths of the words mislead it, it still breaks where measuring every line
// would.
TEST(TextWrapping, BreaksWhereMeasuringEveryLineWould)
{
    for (const double spacing : {0.0, 1.5, -1.0}) {
        MetricsScope scope(std::make_shared<SpacedMetrics>(spacing));
        int texts = 0;
        for (const double limit : {555.0, 200.25, 47.0, 0.0, -5.0})
            for (const int words : {0, 1, 5, 60, 300}) {
                const std::string text = WrapSample(words, ++texts);
                const FontSpec font{"Lucida Grande", 12, texts % 2 == 0, false};
                std::vector<std::string> w, lines;
                std::vector<double> widths;
                TextWrapping::Wrap(text, limit, font, w, lines, widths);
                const Wrapped expected = WrapWordByWord(text, limit, font);
                EXPECT_EQ(lines, expected.lines) << "spacing " << spacing << ", limit " << limit << ", " << words;
                EXPECT_EQ(widths, expected.widths) << "spacing " << spacing << ", limit " << limit << ", " << words;
            }
    }
}
