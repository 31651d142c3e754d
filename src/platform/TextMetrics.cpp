#include "platform/TextMetrics.h"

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
    Slot() = metrics ? std::move(metrics) : std::make_shared<FixedTextMetrics>();
    Installs() += 1;
}

std::optional<double> TextMetrics::JoinedWidth(std::span<const std::string>, const FontSpec&) const
{
    return std::nullopt;
}

std::uint64_t TextMetrics::Revision()
{
    return (Installs() << 32) | Current().FontsRevision();
}
