#include "layout/TextWrapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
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
void RemoveMarkers(std::string& line)
{
    const std::string marker = LineEndMarker;
    for (auto p = line.find(marker); p != std::string::npos; p = line.find(marker, p)) line.erase(p, marker.size());
}

// The line of the words from `first` up to `stop`: each followed by a
// blank, without the line end's marker (when `ended`, the last word holds
// one) and trailing blanks. The words stand in their text one blank apart,
// as in the line.
std::string LineOf(const TextWords& words, std::size_t first, std::size_t stop, bool ended)
{
    std::string line(words.Joined(first, stop));
    if (ended) RemoveMarkers(line);
    const auto end = line.find_last_not_of(" \t");
    line.resize(end == std::string::npos ? 0 : end + 1);
    return line;
}

// Whether the text holds characters that make a line's width more than the
// widths of its words and blanks: controls and tabs (tab stops), soft
// hyphens, zero-width joiners, directional marks and embeddings, and the
// like.
bool HasLayoutControls(std::string_view text)
{
    // The bytes such a character starts with; every other byte is passed over.
    static constexpr std::array<bool, 256> starts = [] {
        std::array<bool, 256> table{};
        for (unsigned c = 0; c < 0x20; ++c) table[c] = true;
        for (const unsigned c : {0x7Fu, 0xC2u, 0xD8u, 0xE2u, 0xEFu}) table[c] = true;
        return table;
    }();
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!starts[static_cast<unsigned char>(text[i])]) continue;
        const unsigned c = byte(i);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && (byte(i + 1) < 0xA0 || byte(i + 1) == 0xAD)) return true;  // C1 controls, soft hyphen
        if (c == 0xD8 && byte(i + 1) == 0x9C) return true;                          // Arabic letter mark
        if (c == 0xE2 && byte(i + 1) == 0x80 &&
            ((byte(i + 2) >= 0x8B && byte(i + 2) <= 0x8F) || (byte(i + 2) >= 0xA8 && byte(i + 2) <= 0xAE)))
            return true;  // zero-width characters, line and paragraph separators, embeddings
        if (c == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) >= 0xA0 && byte(i + 2) <= 0xAF)
            return true;  // word joiner, invisible operators, isolates
        if (c == 0xEF && byte(i + 1) == 0xBB && byte(i + 2) == 0xBF) return true;  // zero-width no-break space
        if (c == 0xEF && byte(i + 1) == 0xBF && byte(i + 2) >= 0xB9 && byte(i + 2) <= 0xBB)
            return true;  // annotation marks
    }
    return false;
}

// Whether a code point beside a blank shapes as it does alone: printable
// ASCII and the Latin letters and signs up to the combining marks (a mark
// after a blank would sit on the blank, alone on a placeholder).
bool PlainBesideBlank(char32_t c)
{
    return (c >= 0x21 && c <= 0x7E) || (c >= 0xA1 && c < 0x300 && c != 0xAD);
}

// The code point a word starts with, or 0 when it is not one of two bytes or fewer.
char32_t FirstCodePoint(std::string_view word)
{
    if (word.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(word[0]);
    if (b0 < 0x80) return b0;
    if (word.size() >= 2 && b0 >= 0xC2 && b0 < 0xE0)
        return ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(word[1]) & 0x3Fu);
    return 0;
}

// The code point a word ends with, or 0 when it is not one of two bytes or fewer.
char32_t LastCodePoint(std::string_view word)
{
    if (word.empty()) return 0;
    const auto last = static_cast<unsigned char>(word.back());
    if (last < 0x80) return last;
    if (word.size() >= 2 && (last & 0xC0) == 0x80) {
        const auto lead = static_cast<unsigned char>(word[word.size() - 2]);
        if (lead >= 0xC2 && lead < 0xE0) return ((lead & 0x1Fu) << 6) | (last & 0x3Fu);
    }
    return 0;
}

// Answers, for the words from a line's first one to word j, whether the line
// they make (each word followed by a blank, trailing blanks trimmed) is wider
// than the limit, as measuring that line would. A line only grows as words
// are added, so the first word that makes it too wide is found around the
// place the words' own widths point to: the longest line that fits is
// measured, and the line one word longer only when its width is in doubt.
//
// Shaping can make a line's width differ from its words' and blanks' widths
// (kerning across a blank, a few hundredths of the font size in the fonts
// that do it at all). Where every line of the text measured so far had
// exactly the width of its words and blanks, a blank between plain
// characters is taken to change a line's width by less than a quarter of the
// font size: a line whose words' widths put it further past the limit than
// that is too wide without being measured. Every other line is measured.
class LineBreaker {
public:
    LineBreaker(const TextWords& words, double limit, const FontSpec& font, bool plainText)
        : words_(words),
          limit_(limit),
          font_(font),
          metrics_(TextMetrics::Current()),
          measured_(metrics_.MeasureWords(words, font)),
          blank_(metrics_.TextWidth(" ", font)),
          doubt_(font.Size > 0 ? font.Size / 4 : 0),
          plain_(plainText),
          trusted_(plainText)
    {
        // The words that hold a line end's marker, found in their text.
        lineEnds_.assign(words.size(), false);
        const std::string_view text = words.Text();
        for (std::size_t at = text.find(LineEndMarker), word = 0; at != std::string_view::npos;
             at = text.find(LineEndMarker, at + 1)) {
            while (words.End(word) <= at) ++word;
            lineEnds_[word] = true;
        }
        wordWidths_.reserve(words.size());
        for (std::size_t i = 0; i < words.size(); ++i) wordWidths_.push_back(lineEnds_[i] ? 0 : measured_->Width(i));
    }

    // Whether word i holds a line end's marker.
    bool EndsLine(std::size_t i) const { return lineEnds_[i]; }

    bool TooWide(std::size_t first, std::size_t j)
    {
        if (first != first_) {
            first_ = first;
            breakAt_ = FirstTooWide(first);
        }
        return j >= breakAt_;
    }

    // The width of `line`, the line of the words from `first` up to `stop`
    // (LineOf): taken from its words' widths where the metrics can tell it
    // so, else measured; the lines measured last are not measured again.
    double Width(std::size_t first, std::size_t stop, bool ended, const std::string& line) const
    {
        for (const auto& measured : recent_)
            if (measured.text == line) return measured.width;
        // The words the line shows, each followed by one blank: without the
        // line end's marker and the empty words of trailing blanks.
        std::size_t end = stop;
        if (ended && end > first && words_[end - 1] == LineEndMarker) --end;
        while (end > first && words_[end - 1].empty()) --end;
        // A word alone on its line (as one too wide for any line is) was
        // measured as a word already.
        if (end == first + 1 && !lineEnds_[first] && line == words_[first]) return wordWidths_[first];
        bool joined = plain_ && end > first;
        for (std::size_t i = first; joined && i < end; ++i) joined = !words_[i].empty() && !lineEnds_[i];
        if (joined)
            if (const std::optional<double> width = measured_->JoinedWidth(first, end)) return *width;
        return metrics_.TextWidth(line, font_);
    }

private:
    struct Measured {
        std::string text;
        double width = 0;
    };

    void Remember(std::string text, double width)
    {
        recent_[next_].text = std::move(text);
        recent_[next_].width = width;
        next_ = (next_ + 1) % Recent;
    }

    // The measured width of the line from first to last; a line that ends
    // with a word is held against its words' and blanks' widths.
    double Measure(std::size_t first, std::size_t last)
    {
        std::string line = LineOf(words_, first, last + 1, false);
        const double width = Width(first, last + 1, false, line);
        Remember(std::move(line), width);
        if (trusted_ && !words_[last].empty()) {
            double words = 0;
            for (std::size_t i = first; i <= last; ++i) words += wordWidths_[i] + (i > first ? blank_ : 0);
            trusted_ = std::abs(width - words) <= 1e-9 * (std::abs(words) + 1);
        }
        return width;
    }

    // Whether the line from first to k, one word longer than a line of
    // width `fit`, is surely too wide without measuring it.
    bool SurelyTooWide(std::size_t first, std::size_t k, double fit) const
    {
        if (!trusted_ || k <= first) return false;
        const std::string_view before = words_[k - 1];
        const std::string_view word = words_[k];
        if (before.empty() || word.empty() || !PlainBesideBlank(LastCodePoint(before)) ||
            !PlainBesideBlank(FirstCodePoint(word)))
            return false;
        return fit + blank_ + wordWidths_[k] > limit_ + doubt_;
    }

    // The first j from `first` on whose line is too wide, or the end of the
    // paragraph when none is.
    std::size_t FirstTooWide(std::size_t first)
    {
        if (first > end_ || end_ == Unknown) {
            end_ = first;
            while (end_ < words_.size() && !lineEnds_[end_]) ++end_;
        }
        const std::size_t end = end_;
        if (first >= end) return end;

        // Where the words' widths say the line overflows...
        double estimate = 0;
        std::size_t k = end;
        for (std::size_t j = first; j < end; ++j) {
            estimate += wordWidths_[j] + (j > first ? blank_ : 0);
            if (estimate > limit_) {
                k = j;
                break;
            }
        }
        // ...then measured lines settle it: the line before k fits...
        double fit = 0;
        while (k > first) {
            fit = Measure(first, k - 1);
            if (fit <= limit_) break;
            --k;
        }
        // ...and the line to k does not.
        while (k < end && !SurelyTooWide(first, k, fit)) {
            const double width = Measure(first, k);
            if (width > limit_) break;
            fit = width;
            ++k;
        }
        return k;
    }

    static constexpr std::size_t Unknown = static_cast<std::size_t>(-1);
    static constexpr std::size_t Recent = 4;

    const TextWords& words_;
    const double limit_;
    const FontSpec& font_;
    const TextMetrics& metrics_;
    // Each word of the text measured once.
    const std::unique_ptr<TextMetrics::Words> measured_;
    const double blank_;
    const double doubt_;
    // No character that makes a line wider than its words and blanks.
    const bool plain_;
    bool trusted_;
    std::vector<double> wordWidths_;
    std::vector<bool> lineEnds_;
    std::size_t first_ = Unknown;
    std::size_t breakAt_ = 0;
    std::size_t end_ = Unknown;
    Measured recent_[Recent];
    std::size_t next_ = 0;
};

// Wrapped texts, kept because every redraw wraps every text and group
// item again, mostly unchanged. A text is wrapped anew when it, the width,
// the font or the metrics' answers changed.
class WrappedTexts {
public:
    struct Wrapped {
        TextWords words;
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
        std::size_t size = key.size() + wrapped.words.Text().size() + wrapped.words.size() * sizeof(std::uint32_t);
        for (const auto& line : wrapped.lines) size += line.size() + sizeof(std::string) + sizeof(double);
        // Enough for every text of a few full worksheets, or of a document
        // of texts of several megabytes: 64 MB in two halves. When the newer
        // half is full, the older one goes, so that the texts just wrapped
        // stay for the drawing that follows their sizing. A text larger than
        // a half (one of the 16 MB a document holds) is a half of its own.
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

    static constexpr std::size_t HalfBytes = 32u << 20;
    std::unordered_map<std::string, Entry> texts_;
    std::uint64_t generation_ = 0;
    std::size_t recentBytes_ = 0;
};

WrappedTexts& Kept()
{
    static WrappedTexts kept;
    return kept;
}

// The text with its line endings marked (ReplaceLineEndings).
std::string Marked(const std::string& text)
{
    return M_TextProcessing::ReplaceLineEndings(text, std::string(" ") + LineEndMarker + " ");
}

void WrapAnew(const std::string& text, double limit, const FontSpec& font, TextWords& words,
              std::vector<std::string>& lines, std::vector<double>& widths)
{
    words = TextWords(Marked(text));

    LineBreaker breaker(words, limit, font, !HasLayoutControls(words.Text()));
    const auto append = [&](std::size_t first, std::size_t stop) {
        const bool ended = stop > first && breaker.EndsLine(stop - 1);
        std::string line = LineOf(words, first, stop, ended);
        widths.push_back(breaker.Width(first, stop, ended, line));
        lines.push_back(std::move(line));
    };

    // The line so far is the words from `first` to the present one.
    std::size_t first = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool lineEnd = breaker.EndsLine(i);
        if (lineEnd) {
            append(first, i + 1);
            first = i + 1;
        }
        // An emptied line never needs a break (only a limit below zero, on a
        // page too narrow for text, would ask for one and bring the marker back).
        if (!lineEnd && breaker.TooWide(first, i)) {
            append(first, i);
            first = i;
        }
        if (i + 1 == words.size()) append(first, i + 1);
    }
}

}  // namespace

void Wrap(const std::string& text, double limit, const FontSpec& font, TextWords& words,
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
