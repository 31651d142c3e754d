#include "model/M_TextProcessing.h"

#include <cstdint>
#include <cstring>
#include <utility>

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

namespace {
// The value between the first opening tag at `open` and the first closing
// tag at `close` of a key of `length` characters; empty when either is
// missing or the closing tag comes first.
std::string_view Between(std::string_view source, std::size_t open, std::size_t close, std::size_t length)
{
    if (open == std::string_view::npos || close == std::string_view::npos) return {};
    const auto start = open + length + 2;
    if (close < start) return {};
    return source.substr(start, close - start);
}

}  // namespace

namespace {
std::uint64_t Load(const char* p, std::size_t n)
{
    std::uint64_t value = 0;
    std::memcpy(&value, p, n);
    return value;
}

// A quick hash of a tag name from its length and three pieces of it, which
// tell apart the names of a task's cells ("field_2_3_content").
std::size_t NameHash(std::string_view name)
{
    const std::size_t n = name.size();
    const char* p = name.data();
    std::uint64_t h = n * 0x9E3779B97F4A7C15ull;
    if (n >= 8) {
        h ^= Load(p, 8) * 0xC2B2AE3D27D4EB4Full;
        h = (h << 29 | h >> 35) ^ Load(p + n / 2 - 4, 8) * 0x165667B19E3779F9ull;
        h = (h << 31 | h >> 33) ^ Load(p + n - 8, 8) * 0x9E3779B185EBCA87ull;
    } else {
        h ^= Load(p, n) * 0xC2B2AE3D27D4EB4Full;
    }
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}
}  // namespace

ParsedKeys::ParsedKeys(std::string_view source) : source_(source)
{
    // Room for about one name in every 20 characters, as in task texts;
    // the table grows when it needs to.
    std::size_t capacity = 8;
    while (capacity * 20 < source.size() && capacity < (std::size_t{1} << 20)) capacity *= 2;
    slots_.resize(capacity);

    // Every "<name>" whose name holds no "<" or ">": the last "<" before
    // each ">" starts one. These are all the places where "<key>" or
    // "</key>" can stand for a key without those characters.
    const char* const text = source.data();
    const std::size_t size = source.size();
    const auto find = [text](char c, std::size_t from, std::size_t to) {
        const void* found = std::memchr(text + from, c, to - from);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text) : to;
    };
    std::size_t i = 0;
    while (i < size) {
        std::size_t open = find('<', i, size);
        if (open == size) break;
        i = find('>', open + 1, size);
        if (i == size) break;
        for (std::size_t later; (later = find('<', open + 1, i)) != i;) open = later;
        const std::string_view name(text + open + 1, i - open - 1);
        if (!name.empty() && name.front() == '/') {
            Slot& slot = SlotOf(name.substr(1));
            if (slot.closing == std::string_view::npos) slot.closing = open;
        } else {
            Slot& slot = SlotOf(name);
            if (slot.opening == std::string_view::npos) slot.opening = open;
        }
        i += 1;
    }
}

ParsedKeys::Slot& ParsedKeys::SlotOf(std::string_view name)
{
    // At most half full, so that every search ends at an empty slot soon.
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<Slot> old(2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.name.data()) Place(slot);
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = NameHash(name) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.name.data()) {
            slot.name = name;
            used_ += 1;
            return slot;
        }
        if (slot.name == name) return slot;
    }
}

void ParsedKeys::Place(const Slot& moved)
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = NameHash(moved.name) & mask;; i = (i + 1) & mask) {
        if (!slots_[i].name.data()) {
            slots_[i] = moved;
            return;
        }
    }
}

const ParsedKeys::Slot* ParsedKeys::Find(std::string_view name) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = NameHash(name) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.name.data()) return nullptr;
        if (slot.name == name) return &slot;
    }
}

std::string_view ParsedKeys::Value(std::string_view key) const
{
    const bool plain = (key.empty() || key.front() != '/') && key.find('<') == std::string_view::npos &&
                       key.find('>') == std::string_view::npos;
    if (!plain) {
        // Not a name the single pass can see: search as ParseXMLKey does.
        const std::string open = "<" + std::string(key) + ">";
        const std::string close = "</" + std::string(key) + ">";
        return Between(source_, source_.find(open), source_.find(close), key.size());
    }
    const Slot* slot = Find(key);
    return slot ? Between(source_, slot->opening, slot->closing, key.size()) : std::string_view();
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
