#include "model/M_TextProcessing.h"

#include "model/Debug.h"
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

std::string ReplaceLineEndings(std::string_view source, std::string_view lineEnding)
{
    Debug::Log("M_TextProcessing.ReplaceLineEndings");
    std::string result;
    result.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\r') {
            if (i + 1 < source.size() && source[i + 1] == '\n') ++i;
            result += lineEnding;
        } else if (c == '\n') {
            result += lineEnding;
        } else {
            result += c;
        }
    }
    return result;
}

namespace {

std::string ReplaceAll(std::string_view source, char from, std::string_view to)
{
    std::string result;
    result.reserve(source.size());
    std::size_t i = 0;
    for (std::size_t hit = source.find(from); hit != std::string_view::npos; hit = source.find(from, i)) {
        result.append(source, i, hit - i);
        result += to;
        i = hit + 1;
    }
    result.append(source, i);
    return result;
}

std::string ReplaceMarker(std::string_view source, std::string_view marker, char to)
{
    std::string result;
    result.reserve(source.size());
    std::size_t i = 0;
    while (i < source.size()) {
        const std::size_t open = source.find('<', i);
        if (open == std::string_view::npos) break;
        result.append(source, i, open - i);
        if (Text::EqualsIgnoreCase(source.substr(open, marker.size()), marker)) {
            result += to;
            i = open + marker.size();
        } else {
            result += '<';
            i = open + 1;
        }
    }
    if (i < source.size()) result.append(source, i);
    return result;
}

}  // namespace

std::string SQLize(std::string_view source)
{
    std::string result = ReplaceAll(source, '\'', "<sq>");
    result = ReplaceAll(result, '"', "<qm>");
    return ReplaceAll(result, '\\', "<bs>");
}

std::string Stringize(std::string_view source)
{
    std::string result = ReplaceMarker(source, "<sq>", '\'');
    result = ReplaceMarker(result, "<qm>", '"');
    return ReplaceMarker(result, "<bs>", '\\');
}

bool IsVisible(std::string_view value)
{
    return Text::EqualsIgnoreCase(value, "TRUE");
}

}  // namespace M_TextProcessing
