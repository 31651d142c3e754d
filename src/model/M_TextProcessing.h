#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace M_TextProcessing {

// The text between the first "<key>" and the first "</key>" of source, both
// searched from the beginning. Empty when either tag is missing or the
// closing tag comes first.
std::string ParseXMLKey(std::string_view key, std::string_view source);

// The values of many keys of one task text, found in a single pass over it
// instead of one search from its start per key: Value(key) is exactly what
// ParseXMLKey(key, source) returns, as a view into source, which must
// outlive this object.
class ParsedKeys {
public:
    explicit ParsedKeys(std::string_view source);
    std::string_view Value(std::string_view key) const;

private:
    // A tag name with where its first "<name>" and first "</name>" stand;
    // a name without data marks an empty slot.
    struct Slot {
        std::string_view name;
        std::size_t opening = std::string_view::npos;
        std::size_t closing = std::string_view::npos;
    };
    Slot& SlotOf(std::string_view name);
    void Place(const Slot& moved);
    const Slot* Find(std::string_view name) const;

    std::string_view source_;
    std::vector<Slot> slots_;  // open addressing, a power of two long
    std::size_t used_ = 0;
};

// The text of a text or group item: from the first "<text>" to the last
// "</text>", so that a "</text>" typed by the user stays part of the text.
std::string ParseTextKey(std::string_view source);

// source with every line ending (CR LF, CR or LF) turned into lineEnding.
std::string ReplaceLineEndings(std::string_view source, std::string_view lineEnding);

// The stored form of a document text: apostrophe, double quote and backslash
// become "<sq>", "<qm>" and "<bs>", in that order.
std::string SQLize(std::string_view source);
// The reverse, in the same order. Markers match in any letter case, as in
// documents written by earlier versions.
std::string Stringize(std::string_view source);

// A visibility value shows its field when it equals "TRUE" without regard to case.
bool IsVisible(std::string_view value);

// The Boolean words the generators write.
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace M_TextProcessing
