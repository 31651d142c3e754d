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

// Case is folded one way everywhere, whatever the process's locale: only
// ASCII letters, to lower case; every other byte stays as it is (so an em
// dash never equals a hyphen, and no capital I becomes a dotless i). Never
// through the C library's tolower, which follows the locale. Inline, as
// drawing asks it of every cell.
constexpr char FoldedCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// text with its case folded.
inline std::string FoldedCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) c = FoldedCase(c);
    return folded;
}

// Comparison without regard to case.
constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldedCase(a[i]) != FoldedCase(b[i])) return false;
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
