#include "platform/TextMetrics.h"

#include "platform/FixedTextMetrics.h"

namespace {
std::shared_ptr<const TextMetrics>& Slot()
{
    static std::shared_ptr<const TextMetrics> metrics = std::make_shared<FixedTextMetrics>();
    return metrics;
}
}  // namespace

const TextMetrics& TextMetrics::Current()
{
    return *Slot();
}

void TextMetrics::SetCurrent(std::shared_ptr<const TextMetrics> metrics)
{
    Slot() = metrics ? std::move(metrics) : std::make_shared<FixedTextMetrics>();
}
