#include "platform/qt/QtTextMetrics.h"

#include <QPaintDevice>

#include <atomic>
#include <cmath>

namespace {
std::atomic<int>& FontsGeneration()
{
    static std::atomic<int> generation{0};
    return generation;
}

// Enough for every font of a worksheet; more only when fonts are tried out.
constexpr std::size_t MaxFonts = 64;
// Widths kept per font: numbers, labels and words repeat, lines seldom do.
constexpr std::size_t MaxWidths = 4096;
constexpr std::size_t MaxWidthTextLength = 48;
}  // namespace

struct QtTextMetrics::Measured {
    FontSpec key;  // the font measured
    QFontMetricsF metrics;
    double scale;  // from the measuring resolution to 72 per inch
    int ascent;
    int lineHeight;
    std::unordered_map<std::string, double> widths;

    static QFont FontOf(const FontSpec& wanted)
    {
        QFont font = ToQFont(wanted);
        font.setPointSizeF(wanted.Size);
        return font;
    }

    explicit Measured(const FontSpec& s)
        : key(s),
          metrics(FontOf(s)),
          // Without a device Qt measures at the screen resolution.
          scale(72.0 / metrics.fontDpi()),
          ascent(static_cast<int>(std::lround(metrics.ascent() * 72.0 / metrics.fontDpi()))),
          lineHeight(static_cast<int>(std::lround(metrics.lineSpacing() * 72.0 / metrics.fontDpi())))
    {
    }

    double Width(const std::string& text) const
    {
        return metrics.horizontalAdvance(QString::fromStdString(text)) * scale;
    }
};

QtTextMetrics::QtTextMetrics() : generation_(FontsGeneration().load()) {}

QtTextMetrics::~QtTextMetrics() = default;

void QtTextMetrics::FontsChanged()
{
    FontsGeneration().fetch_add(1);
}

std::uint32_t QtTextMetrics::FontsRevision() const
{
    return static_cast<std::uint32_t>(FontsGeneration().load());
}

QFont QtTextMetrics::ToQFont(const FontSpec& wanted, const QPaintDevice* device)
{
    QFont font;
    if (!wanted.Family.empty()) font.setFamily(QString::fromStdString(wanted.Family));
    // Qt sizes fonts in points of the device's resolution; scale so that the
    // font is wanted.Size units high in the painter's own coordinates.
    const double dpi = device ? device->logicalDpiY() : 72.0;
    const double size = wanted.Size > 0 ? wanted.Size * 72.0 / dpi : 1.0;
    font.setPointSizeF(size);
    font.setBold(wanted.Bold);
    font.setItalic(wanted.Italic);
    return font;
}

QtTextMetrics::Measured* QtTextMetrics::Find(const FontSpec& wanted) const
{
    if (!(wanted.Size > 0)) return nullptr;
    const int generation = FontsGeneration().load();
    if (generation != generation_) {
        fonts_.clear();
        generation_ = generation;
    }
    for (const auto& font : fonts_) {
        const FontSpec& s = font->key;
        if (s.Size == wanted.Size && s.Bold == wanted.Bold && s.Italic == wanted.Italic && s.Family == wanted.Family)
            return font.get();
    }
    if (fonts_.size() >= MaxFonts) fonts_.clear();
    fonts_.push_back(std::make_unique<Measured>(wanted));
    return fonts_.back().get();
}

double QtTextMetrics::TextWidth(const std::string& text, const FontSpec& wanted) const
{
    Measured* font = Find(wanted);
    if (!font) return 0;
    if (text.size() > MaxWidthTextLength) return font->Width(text);
    if (const auto known = font->widths.find(text); known != font->widths.end()) return known->second;
    if (font->widths.size() >= MaxWidths) font->widths.clear();
    const double width = font->Width(text);
    font->widths.emplace(text, width);
    return width;
}

int QtTextMetrics::Ascent(const FontSpec& wanted) const
{
    const Measured* font = Find(wanted);
    return font ? font->ascent : 0;
}

int QtTextMetrics::LineHeight(const FontSpec& wanted) const
{
    const Measured* font = Find(wanted);
    return font ? font->lineHeight : 0;
}
