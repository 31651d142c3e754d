#include "layout/TextWrapping.h"

#include <cstdint>
#include <unordered_map>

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

bool HasMarker(const std::string& word)
{
    return word.find(LineEndMarker) != std::string::npos;
}

// Answers, for the words from a line's first one to word j, whether the line
// they make (each word followed by a blank, trailing blanks trimmed) is wider
// than the limit, as measuring that line would. A line only grows as words
// are added, so the first word that makes it too wide is found by measuring
// two lines around the place the words' own widths point to, not every line
// on the way there. Measured lines are kept for the line widths.
class LineBreaker {
public:
    LineBreaker(const std::vector<std::string>& words, double limit, const FontSpec& font)
        : words_(words), limit_(limit), font_(font), metrics_(TextMetrics::Current())
    {
    }

    bool TooWide(std::size_t first, std::size_t j)
    {
        if (first != first_) {
            first_ = first;
            breakAt_ = FirstTooWide(first);
        }
        return j >= breakAt_;
    }

    double Width(const std::string& trimmed)
    {
        if (const auto known = measured_.find(trimmed); known != measured_.end()) return known->second;
        const double width = metrics_.TextWidth(trimmed, font_);
        measured_.emplace(trimmed, width);
        return width;
    }

private:
    bool LineTooWide(std::size_t first, std::size_t last)
    {
        std::string line;
        for (std::size_t i = first; i <= last; ++i) {
            line += words_[i];
            line += ' ';
        }
        return Width(TrimEnd(line)) > limit_;
    }

    // The first j from `first` on whose line is too wide, or the end of the
    // paragraph when none is.
    std::size_t FirstTooWide(std::size_t first)
    {
        std::size_t end = first;
        while (end < words_.size() && !HasMarker(words_[end])) ++end;
        if (first >= end) return end;

        // Where the words' widths say the line overflows...
        const double blank = metrics_.TextWidth(" ", font_);
        double estimate = 0;
        std::size_t k = end;
        for (std::size_t j = first; j < end; ++j) {
            estimate += metrics_.TextWidth(words_[j], font_) + (j > first ? blank : 0);
            if (estimate > limit_) {
                k = j;
                break;
            }
        }
        // ...then measured lines settle it.
        while (k < end && !LineTooWide(first, k)) ++k;
        while (k > first && LineTooWide(first, k - 1)) --k;
        return k;
    }

    const std::vector<std::string>& words_;
    const double limit_;
    const FontSpec& font_;
    const TextMetrics& metrics_;
    std::size_t first_ = static_cast<std::size_t>(-1);
    std::size_t breakAt_ = 0;
    std::unordered_map<std::string, double> measured_;
};

// Wrapped texts, kept because every redraw wraps every text and group
// item again, mostly unchanged. A text is wrapped anew when it, the width,
// the font or the metrics' answers changed.
class WrappedTexts {
public:
    struct Wrapped {
        std::vector<std::string> words;
        std::vector<std::string> lines;
        std::vector<double> widths;
    };

    static std::string Key(const std::string& text, double limit, const FontSpec& font)
    {
        const std::uint64_t revision = TextMetrics::Revision();
        const double size = font.Size;
        std::string key;
        key.reserve(text.size() + font.Family.size() + 32);
        key.append(reinterpret_cast<const char*>(&revision), sizeof revision);
        key.append(reinterpret_cast<const char*>(&limit), sizeof limit);
        key.append(reinterpret_cast<const char*>(&size), sizeof size);
        key += font.Bold ? 'b' : '-';
        key += font.Italic ? 'i' : '-';
        const std::size_t family = font.Family.size();
        key.append(reinterpret_cast<const char*>(&family), sizeof family);
        key += font.Family;
        key += text;
        return key;
    }

    const Wrapped* Find(const std::string& key) const
    {
        const auto found = texts_.find(key);
        return found == texts_.end() ? nullptr : &found->second.wrapped;
    }

    void Keep(std::string key, Wrapped wrapped)
    {
        std::size_t size = 2 * key.size();
        for (const auto& word : wrapped.words) size += word.size() + sizeof(std::string);
        for (const auto& line : wrapped.lines) size += line.size() + sizeof(std::string);
        // Enough for every text of a few full worksheets: 16 MB in two
        // halves. When the newer half is full, the older one goes, so that
        // the texts just wrapped stay for the drawing that follows their
        // sizing.
        if (size > HalfBytes) return;
        if (recentBytes_ + size > HalfBytes) {
            std::erase_if(texts_, [this](const auto& text) { return text.second.generation != generation_; });
            ++generation_;
            recentBytes_ = 0;
        }
        recentBytes_ += size;
        texts_.insert_or_assign(std::move(key), Entry{std::move(wrapped), generation_});
    }

private:
    struct Entry {
        Wrapped wrapped;
        std::uint64_t generation;
    };

    static constexpr std::size_t HalfBytes = 8u << 20;
    std::unordered_map<std::string, Entry> texts_;
    std::uint64_t generation_ = 0;
    std::size_t recentBytes_ = 0;
};

WrappedTexts& Kept()
{
    static WrappedTexts kept;
    return kept;
}

void WrapAnew(const std::string& text, double limit, const FontSpec& font, std::vector<std::string>& words,
              std::vector<std::string>& lines, std::vector<double>& widths)
{
    const std::string marked =
        M_TextProcessing::ReplaceLineEndings(text, std::string(" ") + LineEndMarker + " ");
    words = SplitAtBlanks(marked);

    LineBreaker breaker(words, limit, font);
    const auto append = [&](const std::string& line) {
        std::string trimmed = TrimEnd(line);
        widths.push_back(breaker.Width(trimmed));
        lines.push_back(std::move(trimmed));
    };

    // The line so far is the words from `first` to the present one.
    std::string current;
    std::string previous;
    std::size_t first = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        previous = current;
        current += word;
        current += ' ';
        const bool lineEnd = HasMarker(word);
        if (lineEnd) {
            RemoveMarkers(current);
            append(current);
            current.clear();
            previous.clear();
            first = i + 1;
        }
        // An emptied line never needs a break (only a limit below zero, on a
        // page too narrow for text, would ask for one and bring the marker back).
        if (!lineEnd && breaker.TooWide(first, i)) {
            append(previous);
            current = word + " ";
            first = i;
        }
        if (i + 1 == words.size()) append(current);
    }
}

}  // namespace

void Wrap(const std::string& text, double limit, const FontSpec& font, std::vector<std::string>& words,
          std::vector<std::string>& lines, std::vector<double>& widths)
{
    std::string key = WrappedTexts::Key(text, limit, font);
    if (const auto* kept = Kept().Find(key)) {
        words = kept->words;
        lines = kept->lines;
        widths = kept->widths;
        return;
    }
    WrappedTexts::Wrapped wrapped;
    WrapAnew(text, limit, font, wrapped.words, wrapped.lines, wrapped.widths);
    words = wrapped.words;
    lines = wrapped.lines;
    widths = wrapped.widths;
    Kept().Keep(std::move(key), std::move(wrapped));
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
