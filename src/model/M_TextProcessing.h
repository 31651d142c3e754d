#pragma once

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

// source with every line ending (CR LF, CR, LF, or the line or paragraph
// separator U+2028 or U+2029) turned into lineEnding.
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
