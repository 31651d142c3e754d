/*
 * Keeps the process-wide metrics in a shared pointer that starts as FixedTextMetrics, together
 * with a count of installs. SetCurrent replaces the metrics and falls back to FixedTextMetrics on
 * null. MeasureWords by default returns a Words object that forwards each question to the metrics
 * on every call. Revision packs the install count and the installed metrics' font revision into
 * one number.
 */
#include "platform/TextMetrics.h"

#include <string>
#include <vector>

#include "platform/FixedTextMetrics.h"

namespace {
std::shared_ptr<const TextMetrics>& Slot()
{
    static std::shared_ptr<const TextMetrics> metrics = std::make_shared<FixedTextMetrics>();
    return metrics;
}

std::uint64_t& Installs()
{
    static std::uint64_t installs = 0;
    return installs;
}
}  // namespace

const TextMetrics& TextMetrics::Current()
{
    return *Slot();
}

void TextMetrics::SetCurrent(std::shared_ptr<const TextMetrics> metrics)
{
    // A null pointer reinstalls the fixed metrics; either way the count rises, so Revision
    // changes.
    Slot() = metrics ? std::move(metrics) : std::make_shared<FixedTextMetrics>();
    Installs() += 1;
}

std::optional<double> TextMetrics::JoinedWidth(std::span<const std::string>, const FontSpec&) const
{
    return std::nullopt;
}

namespace {
class AskedEachTime : public TextMetrics::Words {
public:
    AskedEachTime(const TextMetrics& metrics, const TextWords& words, const FontSpec& font)
        : metrics_(metrics), words_(words), font_(font)
    {
    }
    double Width(std::size_t i) override { return metrics_.TextWidth(std::string(words_[i]), font_); }
    std::optional<double> JoinedWidth(std::size_t first, std::size_t stop) override
    {
        // Copies the words into strings on each call, since JoinedWidth takes a span of strings.
        std::vector<std::string> joined;
        joined.reserve(stop - first);
        for (std::size_t i = first; i < stop; ++i) joined.emplace_back(words_[i]);
        return metrics_.JoinedWidth(joined, font_);
    }

private:
    const TextMetrics& metrics_;
    const TextWords words_;
    const FontSpec& font_;
};
}  // namespace

std::unique_ptr<TextMetrics::Words> TextMetrics::MeasureWords(const TextWords& words, const FontSpec& font) const
{
    return std::make_unique<AskedEachTime>(*this, words, font);
}

std::uint64_t TextMetrics::Revision()
{
    // Install count in the high 32 bits, font revision in the low 32: two installs with font
    // revision 5 give (2 << 32) | 5.
    return (Installs() << 32) | Current().FontsRevision();
}
