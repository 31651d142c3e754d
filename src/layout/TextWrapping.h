#pragma once

#include <string>
#include <vector>

#include "platform/TextMetrics.h"
#include "platform/TextWords.h"

class TaskClass;

// Line breaking of the text and group items: the text is split at every
// blank and lines break only between words, so a word wider than the limit
// stands alone on its line and runs past it.
namespace TextWrapping {

// What a line ending becomes before the split: a word of its own.
inline constexpr const char* LineEndMarker = "<EOL>";

// Refills words, lines and widths from text. A line breaks when its width
// without trailing blanks is greater than limit; widths are measured with
// font. An empty text has no words and gives no lines.
void Wrap(const std::string& text, double limit, const FontSpec& font, TextWords& words,
          std::vector<std::string>& lines, std::vector<double>& widths);

// The font a text or group item is measured in: its font, size and
// boldness, and its italics only where asked for.
FontSpec ItemFont(const TaskClass& item, bool withItalic);

// text without its trailing blanks and tabs.
std::string TrimEnd(const std::string& text);

}  // namespace TextWrapping
