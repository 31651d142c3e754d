#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace M_TextProcessing {

// The text between the first "<key>" and the first "</key>" of source, both
// searched from the beginning. Empty when either tag is missing or the
// closing tag comes first.
std::string ParseXMLKey(std::string_view key, std::string_view source);

// The text of a text or group item: from the first "<text>" to the last
// "</text>", so that a "</text>" typed by the user stays part of the text.
std::string ParseTextKey(std::string_view source);
// The same text without a copy: a view into source.
std::string_view TextKeyIn(std::string_view source);

// The characters that end a line of a text or group item, on the page as in
// the palette's text area, which shows each of them as a line end: LF, CR (a
// CR right before an LF ends the same line), the line and paragraph
// separators U+2028 and U+2029, and U+FDD0 and U+FDD1, which the area reads
// as frame marks.
inline constexpr std::array<char32_t, 6> LineEndCharacters = {U'\n', U'\r', 0x2028, 0x2029, 0xFDD0, 0xFDD1};

constexpr bool IsLineEnd(char32_t c)
{
    return std::find(LineEndCharacters.begin(), LineEndCharacters.end(), c) != LineEndCharacters.end();
}

// The length in bytes of the line end that begins at byte i of a UTF-8 text:
// 2 for CR LF, the length of the character for the others, 0 where none
// begins.
std::size_t LineEndAt(std::string_view text, std::size_t i);

// source with every line end (LineEndAt) turned into lineEnding.
std::string ReplaceLineEndings(std::string_view source, std::string_view lineEnding);

// The stored form of a document text: apostrophe, double quote and backslash
// become "<sq>", "<qm>" and "<bs>", in that order.
std::string SQLize(std::string_view source);
// The length of SQLize(source), without making it.
std::size_t SQLizedLength(std::string_view source);
// The reverse, in the same order. Markers match in any letter case, as in
// documents written by earlier versions.
std::string Stringize(std::string_view source);

// A visibility value shows its field when it equals "TRUE" without regard to case.
bool IsVisible(std::string_view value);

// The Boolean words the generators write.
inline const char* BoolText(bool value)
{
    return value ? "True" : "False";
}

}  // namespace M_TextProcessing
