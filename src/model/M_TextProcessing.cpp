#include "model/M_TextProcessing.h"

#include <utility>

#include "model/Debug.h"
#include "platform/Text.h"

namespace M_TextProcessing {

namespace {
// The text between the first `open` and the closing tag found at `close`;
// empty when either is missing or the closing tag comes first.
std::string Enclosed(std::string_view source, std::string_view open, std::string_view::size_type close)
{
    const auto p = source.find(open);
    if (p == std::string_view::npos || close == std::string_view::npos) return {};
    const auto start = p + open.size();
    if (close < start) return {};
    return std::string(source.substr(start, close - start));
}
}  // namespace

std::string ParseXMLKey(std::string_view key, std::string_view source)
{
    const std::string open = "<" + std::string(key) + ">";
    const std::string close = "</" + std::string(key) + ">";
    return Enclosed(source, open, source.find(close));
}

std::string ParseTextKey(std::string_view source)
{
    return Enclosed(source, "<text>", source.rfind("</text>"));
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

// The character a marker stands for, or 0 when the text at hand is none.
char MarkedCharacter(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> markers[] = {{"<sq>", '\''}, {"<qm>", '"'}, {"<bs>", '\\'}};
    // Most '<' open a tag of task text.
    if (text.size() < 4 || text[3] != '>') return 0;
    for (const auto& [marker, character] : markers)
        if (Text::EqualsIgnoreCase(text.substr(0, marker.size()), marker)) return character;
    return 0;
}

}  // namespace

std::string SQLize(std::string_view source)
{
    std::string result = ReplaceAll(source, '\'', "<sq>");
    result = ReplaceAll(result, '"', "<qm>");
    return ReplaceAll(result, '\\', "<bs>");
}

std::size_t SQLizedLength(std::string_view source)
{
    std::size_t length = source.size();
    // Each marker is three bytes longer than its character.
    for (char c : source)
        if (c == '\'' || c == '"' || c == '\\') length += 3;
    return length;
}

std::string Stringize(std::string_view source)
{
    // One pass gives what the three passes in order give: no replacement
    // makes a new marker (the characters are part of none), and markers
    // cannot overlap.
    std::string result;
    result.reserve(source.size());
    std::size_t i = 0;
    for (std::size_t open = source.find('<'); open != std::string_view::npos; open = source.find('<', i)) {
        result.append(source, i, open - i);
        if (const char character = MarkedCharacter(source.substr(open))) {
            result += character;
            i = open + 4;
        } else {
            result += '<';
            i = open + 1;
        }
    }
    result.append(source, i);
    return result;
}

bool IsVisible(std::string_view value)
{
    return Text::EqualsIgnoreCase(value, "TRUE");
}

}  // namespace M_TextProcessing
