#include "platform/qt/QtTextMetrics.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <cmath>

QFont QtTextMetrics::ToQFont(const FontSpec& spec, const QPaintDevice* device)
{
    QFont font;
    if (!spec.Family.empty()) font.setFamily(QString::fromStdString(spec.Family));
    // Qt sizes fonts in points of the device's resolution; scale so that the
    // font is spec.Size units high in the painter's own coordinates.
    const double dpi = device ? device->logicalDpiY() : 72.0;
    const double size = spec.Size > 0 ? spec.Size * 72.0 / dpi : 1.0;
    font.setPointSizeF(size);
    font.setBold(spec.Bold);
    font.setItalic(spec.Italic);
    return font;
}

double QtTextMetrics::TextWidth(const std::string& text, const FontSpec& spec) const
{
    if (spec.Size <= 0) return 0;
    QFont font = ToQFont(spec);
    font.setPointSizeF(spec.Size > 0 ? spec.Size : 1.0);
    QFontMetricsF metrics(font);
    // Without a device Qt measures at the screen resolution.
    const double scale = 72.0 / metrics.fontDpi();
    return metrics.horizontalAdvance(QString::fromStdString(text)) * scale;
}

int QtTextMetrics::Ascent(const FontSpec& spec) const
{
    if (spec.Size <= 0) return 0;
    QFont font = ToQFont(spec);
    font.setPointSizeF(spec.Size > 0 ? spec.Size : 1.0);
    QFontMetricsF metrics(font);
    return static_cast<int>(std::lround(metrics.ascent() * 72.0 / metrics.fontDpi()));
}

int QtTextMetrics::LineHeight(const FontSpec& spec) const
{
    if (spec.Size <= 0) return 0;
    QFont font = ToQFont(spec);
    font.setPointSizeF(spec.Size > 0 ? spec.Size : 1.0);
    QFontMetricsF metrics(font);
    return static_cast<int>(std::lround(metrics.lineSpacing() * 72.0 / metrics.fontDpi()));
}
