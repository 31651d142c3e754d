#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/TextMetrics.h"

class QPaintDevice;

// Text metrics of the installed fonts, measured at 72 points per inch: a
// font of size s is s units high in page points. Each font is resolved once
// and kept with its ascent, line height and the widths of short texts
// measured in it, until the fonts change.
class QtTextMetrics : public TextMetrics {
public:
    QtTextMetrics();
    ~QtTextMetrics() override;

    double TextWidth(const std::string& text, const FontSpec& font) const override;
    int Ascent(const FontSpec& font) const override;
    int LineHeight(const FontSpec& font) const override;
    // From the kept widths of the words and of a blank between their end
    // and start characters, for words of plain Latin text.
    std::optional<double> JoinedWidth(std::span<const std::string> words, const FontSpec& font) const override;
    // Measures each different word once, as it first comes.
    std::unique_ptr<Words> MeasureWords(const TextWords& words, const FontSpec& font) const override;

    // A font whose size is font.Size device units on `device` (72 per inch
    // when no device is given).
    static QFont ToQFont(const FontSpec& font, const QPaintDevice* device = nullptr);

    // The fonts a family name stands for may have changed (new substitutes):
    // every instance measures anew.
    static void FontsChanged();

protected:
    std::uint32_t FontsRevision() const override;

private:
    struct Measured;
    class MeasuredWords;
    // The entry of the wanted font; null for a size that measures nothing.
    const std::shared_ptr<Measured>& Find(const FontSpec& wanted) const;

    mutable std::vector<std::shared_ptr<Measured>> fonts_;
    mutable int generation_ = 0;
};
