#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Text helpers shared by every layer. Texts are UTF-8; numbers are turned
// into text and back without the locale.
namespace Text {

// Comparison without regard to case. Only ASCII letters are folded; every
// other byte must match exactly (so an em dash never equals a hyphen).
// Inline, as drawing asks it of every cell.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// Position of the first occurrence of needle in hay, compared exactly, or npos.
std::size_t Find(std::string_view hay, std::string_view needle);

// Number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view text);

std::string FromInt(std::int64_t value);
// Shortest decimal text that reads back to the same double ("595", "841.89").
std::string FromDouble(double value);
// Whole text as an integer / a double; nothing when it is not one.
std::optional<std::int64_t> ToInt(std::string_view text);
std::optional<double> ToDouble(std::string_view text);

// text with its places filled: each place ("{names}") that places name,
// wherever it stands, by its filling. What is filled in is never read for
// a place.
std::string Filled(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string_view>> places);

// Leading and trailing blanks, tabs and line endings removed.
std::string Trim(std::string_view text);
// The same, as the part of text that remains.
std::string_view Trimmed(std::string_view text);

}  // namespace Text
