#include "model/M_TextProcessing.h"

#include "platform/Text.h"

namespace M_TextProcessing {

std::string ParseXMLKey(std::string_view key, std::string_view source)
{
    const std::string open = "<" + std::string(key) + ">";
    const std::string close = "</" + std::string(key) + ">";
    const auto p = source.find(open);
    const auto q = source.find(close);
    if (p == std::string_view::npos || q == std::string_view::npos) return {};
    const auto start = p + open.size();
    if (q < start) return {};
    return std::string(source.substr(start, q - start));
}

std::string ParseTextKey(std::string_view source)
{
    const std::string_view open = "<text>";
    const std::string_view close = "</text>";
    const auto p = source.find(open);
    const auto q = source.rfind(close);
    if (p == std::string_view::npos || q == std::string_view::npos) return {};
    const auto start = p + open.size();
    if (q < start) return {};
    return std::string(source.substr(start, q - start));
}

bool IsVisible(std::string_view value)
{
    return Text::EqualsIgnoreCase(value, "TRUE");
}

}  // namespace M_TextProcessing
