#include "layout/TextWrapping.h"

#include "model/M_TextProcessing.h"
#include "model/TaskClass.h"

namespace TextWrapping {

std::string TrimEnd(const std::string& text)
{
    const auto end = text.find_last_not_of(" \t");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

namespace {
std::vector<std::string> SplitAtBlanks(const std::string& text)
{
    std::vector<std::string> words;
    if (text.empty()) return words;
    std::size_t start = 0;
    for (;;) {
        const auto blank = text.find(' ', start);
        if (blank == std::string::npos) {
            words.push_back(text.substr(start));
            return words;
        }
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
}

void RemoveMarkers(std::string& line)
{
    const std::string marker = LineEndMarker;
    for (auto p = line.find(marker); p != std::string::npos; p = line.find(marker, p)) line.erase(p, marker.size());
}
}  // namespace

void Wrap(const std::string& text, double limit, const FontSpec& font, std::vector<std::string>& words,
          std::vector<std::string>& lines, std::vector<double>& widths)
{
    words.clear();
    lines.clear();
    widths.clear();
    const auto& metrics = TextMetrics::Current();
    const auto append = [&](const std::string& line) {
        const std::string trimmed = TrimEnd(line);
        lines.push_back(trimmed);
        widths.push_back(metrics.TextWidth(trimmed, font));
    };

    const std::string marked =
        M_TextProcessing::ReplaceLineEndings(text, std::string(" ") + LineEndMarker + " ");
    words = SplitAtBlanks(marked);

    std::string current;
    std::string previous;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        previous = current;
        current += word + " ";
        const bool lineEnd = word.find(LineEndMarker) != std::string::npos;
        if (lineEnd) {
            RemoveMarkers(current);
            append(current);
            current.clear();
            previous.clear();
        }
        // An emptied line never needs a break (only a limit below zero, on a
        // page too narrow for text, would ask for one and bring the marker back).
        if (!lineEnd && metrics.TextWidth(TrimEnd(current), font) > limit) {
            append(previous);
            current = word + " ";
        }
        if (i + 1 == words.size()) append(current);
    }
}

FontSpec ItemFont(const TaskClass& item, bool withItalic)
{
    FontSpec font;
    font.Family = item.Font;
    font.Size = static_cast<double>(item.FontSize);
    font.Bold = item.TextBold;
    font.Italic = withItalic && item.TextItalic;
    return font;
}

}  // namespace TextWrapping
