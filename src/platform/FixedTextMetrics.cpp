/*
 * Text metrics by fixed formulas instead of a font engine, so that layouts measure the same
 * everywhere.
 */
#include "platform/FixedTextMetrics.h"

#include <cmath>

#include "platform/Text.h"

double FixedTextMetrics::TextWidth(const std::string& text, const FontSpec& font) const
{
    // For example, three characters at size 10 measure 15 wide, or 16.5 when bold.
    return static_cast<double>(Text::CharCount(text)) * font.Size * (font.Bold ? 0.55 : 0.5);
}

int FixedTextMetrics::Ascent(const FontSpec& font) const
{
    return static_cast<int>(std::lround(font.Size * 0.8));
}

int FixedTextMetrics::LineHeight(const FontSpec& font) const
{
    return static_cast<int>(std::lround(font.Size * 1.2));
}
