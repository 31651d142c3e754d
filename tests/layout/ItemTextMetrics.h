#pragma once

#include <memory>
#include <string>

#include "platform/FixedTextMetrics.h"
#include "platform/Text.h"
#include "platform/TextMetrics.h"

// Fixed metrics in which italic is twice as wide and one point higher, so
// that a test sees which measurement took italic into account.
class WideItalicMetrics : public FixedTextMetrics {
public:
    double TextWidth(const std::string& text, const FontSpec& font) const override
    {
        return font.Italic ? static_cast<double>(Text::CharCount(text)) * font.Size
                           : FixedTextMetrics::TextWidth(text, font);
    }
    int LineHeight(const FontSpec& font) const override
    {
        return FixedTextMetrics::LineHeight(font) + (font.Italic ? 1 : 0);
    }
};

// Installs metrics for the life of the scope, then the fixed ones again.
class MetricsScope {
public:
    explicit MetricsScope(std::shared_ptr<const TextMetrics> metrics) { TextMetrics::SetCurrent(std::move(metrics)); }
    ~MetricsScope() { TextMetrics::SetCurrent(nullptr); }
    MetricsScope(const MetricsScope&) = delete;
    MetricsScope& operator=(const MetricsScope&) = delete;
};
