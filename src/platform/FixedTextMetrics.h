#pragma once

#include "platform/TextMetrics.h"

// Metrics by formula, the same on every machine: each character is 0.5 of the
// size wide (0.55 bold), the ascent is 0.8 of the size and the line height
// 1.2 of it, both rounded to whole points. Tests measure with it.
class FixedTextMetrics : public TextMetrics {
public:
    double TextWidth(const std::string& text, const FontSpec& font) const override;
    int Ascent(const FontSpec& font) const override;
    int LineHeight(const FontSpec& font) const override;
};
