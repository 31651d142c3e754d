#pragma once

#include <QFont>

#include "platform/TextMetrics.h"

class QPaintDevice;

// Text metrics of the installed fonts, measured at 72 points per inch: a
// font of size s is s units high in page points.
class QtTextMetrics : public TextMetrics {
public:
    double TextWidth(const std::string& text, const FontSpec& font) const override;
    int Ascent(const FontSpec& font) const override;
    int LineHeight(const FontSpec& font) const override;

    // A font whose size is font.Size device units on `device` (72 per inch
    // when no device is given).
    static QFont ToQFont(const FontSpec& font, const QPaintDevice* device = nullptr);
};
