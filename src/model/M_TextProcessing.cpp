#include "model/M_TextProcessing.h"

#include <algorithm>
#include <array>
#include <utility>

#include "model/Debug.h"
#include "platform/Text.h"

namespace M_TextProcessing {

namespace {
// The text between the first `open` and the closing tag found at `close`;
// empty when either is missing or the closing tag comes first.
std::string_view Enclosed(std::string_view source, std::string_view open, std::string_view::size_type close)
{
    const auto p = source.find(open);
    if (p == std::string_view::npos || close == std::string_view::npos) return {};
    const auto start = p + open.size();
    if (close < start) return {};
    return source.substr(start, close - start);
}
}  // namespace

std::string ParseXMLKey(std::string_view key, std::string_view source)
{
    const std::string open = "<" + std::string(key) + ">";
    const std::string close = "</" + std::string(key) + ">";
    return std::string(Enclosed(source, open, source.find(close)));
}

std::string ParseTextKey(std::string_view source)
{
    return std::string(TextKeyIn(source));
}

std::string_view TextKeyIn(std::string_view source)
{
    return Enclosed(source, "<text>", source.rfind("</text>"));
}

std::size_t LineEndAt(std::string_view text, std::size_t i)
{
    // Beyond ASCII every line end is three bytes long in UTF-8.
    static_assert(std::all_of(LineEndCharacters.begin(), LineEndCharacters.end(),
                              [](char32_t c) { return c < 0x80 || (c >= 0x800 && c <= 0xFFFF); }));
    const auto byte = [text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    if (lead < 0x80) return IsLineEnd(lead) ? 1 : 0;
    if ((lead & 0xF0) != 0xE0 || i + 2 >= text.size()) return 0;
    const unsigned char second = byte(i + 1);
    const unsigned char third = byte(i + 2);
    // A cut-off or broken sequence is no character.
    if ((second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) return 0;
    const char32_t c = static_cast<char32_t>((lead & 0x0F) << 12 | (second & 0x3F) << 6 | (third & 0x3F));
    return IsLineEnd(c) ? 3 : 0;
}

std::string ReplaceLineEndings(std::string_view source, std::string_view lineEnding)
{
    Debug::Log("M_TextProcessing.ReplaceLineEndings");
    std::string result;
    result.reserve(source.size());
    // The bytes a line end can start with; the runs between them are
    // copied whole.
    static constexpr std::array<bool, 256> starts = [] {
        std::array<bool, 256> table{};
        for (const char32_t c : LineEndCharacters) table[c < 0x80 ? c : 0xE0 | (c >> 12)] = true;
        return table;
    }();
    std::size_t copied = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (!starts[static_cast<unsigned char>(source[i])]) continue;
        const std::size_t end = LineEndAt(source, i);
        if (end == 0) continue;
        result.append(source, copied, i - copied);
        result += lineEnding;
        i += end - 1;
        copied = i + 1;
    }
    result.append(source, copied);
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

// Whether text may hold a marker: some '<' with a '>' three bytes on. Task
// texts hold a '<' every few bytes and hardly ever a marker. The text is
// looked at in blocks of a fixed size, which the compiler turns into vector
// instructions; the last block may overlap the one before it.
bool MayHoldMarker(std::string_view text)
{
    constexpr std::size_t Block = 64;
    const char* const p = text.data();
    const std::size_t size = text.size();
    if (size < Block + 3) {
        for (std::size_t i = 0; i + 3 < size; ++i)
            if (p[i] == '<' && p[i + 3] == '>') return true;
        return false;
    }
    const std::size_t last = size - Block - 3;
    for (std::size_t i = 0;; i += Block) {
        const std::size_t start = std::min(i, last);
        unsigned char found = 0;
        for (std::size_t k = start; k < start + Block; ++k)
            found |= static_cast<unsigned char>((p[k] == '<') & (p[k + 3] == '>'));
        if (found != 0) return true;
        if (start == last) return false;
    }
}

// Position of the first marker at or after from, or npos.
std::size_t NextMarker(std::string_view text, std::size_t from)
{
    for (std::size_t open = text.find('<', from); open != std::string_view::npos; open = text.find('<', open + 1))
        if (MarkedCharacter(text.substr(open))) return open;
    return std::string_view::npos;
}

}  // namespace

std::string SQLize(std::string_view source)
{
    // Most texts hold none of the three characters: copied whole.
    if (SQLizedLength(source) == source.size()) return std::string(source);
    std::string result = ReplaceAll(source, '\'', "<sq>");
    result = ReplaceAll(result, '"', "<qm>");
    return ReplaceAll(result, '\\', "<bs>");
}

std::size_t SQLizedLength(std::string_view source)
{
    // Each marker is three bytes longer than its character. The characters
    // are counted in blocks of a fixed size, which the compiler turns into
    // vector instructions: a text of megabytes is counted at every save.
    constexpr int Block = 64;
    const auto* const p = reinterpret_cast<const unsigned char*>(source.data());
    const std::size_t size = source.size();
    std::size_t markers = 0;
    std::size_t i = 0;
    for (; i + Block <= size; i += Block) {
        const unsigned char* const block = p + i;
        unsigned char found = 0;  // at most one a byte
        for (int k = 0; k < Block; ++k)
            found = static_cast<unsigned char>(found + (block[k] == '\'') + (block[k] == '"') + (block[k] == '\\'));
        markers += found;
    }
    for (; i < size; ++i) markers += static_cast<std::size_t>((p[i] == '\'') + (p[i] == '"') + (p[i] == '\\'));
    return size + 3 * markers;
}

std::string Stringize(std::string_view source)
{
    // One pass gives what the three passes in order give: no replacement
    // makes a new marker (the characters are part of none), and markers
    // cannot overlap. Most texts hold none and are copied whole.
    std::size_t marker = MayHoldMarker(source) ? NextMarker(source, 0) : std::string_view::npos;
    if (marker == std::string_view::npos) return std::string(source);
    std::string result;
    result.reserve(source.size());
    std::size_t i = 0;
    do {
        result.append(source, i, marker - i);
        result += MarkedCharacter(source.substr(marker));
        i = marker + 4;
        marker = NextMarker(source, i);
    } while (marker != std::string_view::npos);
    result.append(source, i);
    return result;
}

bool IsVisible(std::string_view value)
{
    return Text::EqualsIgnoreCase(value, "TRUE");
}

}  // namespace M_TextProcessing
