#pragma once

// A plain reference of text wrapping and sample texts to hold the real one
// against.

#include <string>
#include <vector>

#include "layout/TextWrapping.h"
#include "model/M_TextProcessing.h"
#include "platform/TextMetrics.h"

struct Wrapped {
    std::vector<std::string> lines;
    std::vector<double> widths;
};

// The rule of TextWrapping::Wrap in its plainest form: every word is added to
// the line, and the line is measured again each time.
inline Wrapped WrapWordByWord(const std::string& text, double limit, const FontSpec& font)
{
    using TextWrapping::TrimEnd;
    const TextMetrics& metrics = TextMetrics::Current();
    const std::string marker = TextWrapping::LineEndMarker;
    const std::string marked = M_TextProcessing::ReplaceLineEndings(text, " " + marker + " ");
    std::vector<std::string> words;
    if (!marked.empty())
        for (std::size_t start = 0;;) {
            const auto blank = marked.find(' ', start);
            words.push_back(marked.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
            if (blank == std::string::npos) break;
            start = blank + 1;
        }
    Wrapped out;
    const auto append = [&](const std::string& line) {
        out.lines.push_back(TrimEnd(line));
        out.widths.push_back(metrics.TextWidth(out.lines.back(), font));
    };
    std::string current, previous;
    for (std::size_t i = 0; i < words.size(); ++i) {
        previous = current;
        current += words[i] + " ";
        const bool lineEnd = words[i].find(marker) != std::string::npos;
        if (lineEnd) {
            for (auto p = current.find(marker); p != std::string::npos; p = current.find(marker, p))
                current.erase(p, marker.size());
            append(current);
            current.clear();
            previous.clear();
        }
        if (!lineEnd && metrics.TextWidth(TrimEnd(current), font) > limit) {
            append(previous);
            current = words[i] + " ";
        }
        if (i + 1 == words.size()) append(current);
    }
    return out;
}

// words words, one text for each seed. With `layoutCharacters`, every 11th
// word, the same in a text, holds a tab, starts with a combining mark or
// holds a soft hyphen or a zero-width joiner.
inline std::string WrapSample(int words, int seed, bool layoutCharacters = false)
{
    // Kerning pairs, accents, signs, runs of blanks and a very long word.
    static const char* vocabulary[] = {"AVATAR", "To",   "Tyre", "Wave", "eleven",  "x",   "gräßlich", "19",
                                       "×",      "—",    "",     "fi",   "LT",      "y.",  "Äquator",  "we'll",
                                       "(7)",    "ToTo", "i",    "W",    "Vertrag", "...", "Kalvon"};
    static const char* layout[] = {"7\t+\t8", "\u0301e", "Rechen\u00ADheft", "a\u200Db", "\tTab"};
    constexpr int size = sizeof vocabulary / sizeof vocabulary[0];
    constexpr int layoutSize = sizeof layout / sizeof layout[0];
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (i > 0) text += (i * seed) % 17 == 0 ? "\n" : (i * seed) % 13 == 0 ? "  " : " ";
        text += layoutCharacters && (i + seed) % 11 == 0 ? layout[seed % layoutSize]
                                                         : vocabulary[(seed + i * 5) % size];
        if ((i + seed) % 97 == 0) text += "Donaudampfschifffahrtsgesellschaftskapitänsmütze";
    }
    return text;
}
