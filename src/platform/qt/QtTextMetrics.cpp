#include "platform/qt/QtTextMetrics.h"

#include <QPaintDevice>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
std::atomic<int>& FontsGeneration()
{
    static std::atomic<int> generation{0};
    return generation;
}

// Enough for every font of a worksheet; more only when fonts are tried out.
constexpr std::size_t MaxFonts = 64;
// Widths kept per font: numbers, labels and words repeat, lines seldom do.
constexpr std::size_t MaxWidths = 4096;
constexpr std::size_t MaxWidthTextLength = 48;
// Joined widths also measured whole, per font, before the font is trusted
// to add up.
constexpr int JoinedWidthChecks = 8;

// A word of plain Latin text: printable ASCII and the Latin letters and
// signs from U+00A1 to U+024F (no soft hyphen), with at least one Latin
// letter. Qt sets such a word in Latin script as a whole (its digits and
// punctuation take the script of its letters) alone as between blanks, and
// none of its characters combines with a blank. Gives its first and last
// code points.
bool PlainLatinWord(std::string_view word, char32_t& first, char32_t& last)
{
    bool letter = false;
    bool any = false;
    for (std::size_t i = 0; i < word.size();) {
        const auto byte = static_cast<unsigned char>(word[i]);
        char32_t c = 0;
        if (byte >= 0x21 && byte <= 0x7E) {
            c = byte;
            i += 1;
        } else if (byte >= 0xC2 && byte <= 0xC9 && i + 1 < word.size() &&
                   (static_cast<unsigned char>(word[i + 1]) & 0xC0) == 0x80) {
            c = (char32_t(byte & 0x1F) << 6) | (static_cast<unsigned char>(word[i + 1]) & 0x3F);
            i += 2;
        } else {
            return false;
        }
        if (c >= 0x80 && (c < 0xA1 || c > 0x24F || c == 0xAD)) return false;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xAA || c == 0xBA ||
            (c >= 0xC0 && c != 0xD7 && c != 0xF7))
            letter = true;
        if (!any) first = c;
        any = true;
        last = c;
    }
    return letter;
}

void AppendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

struct QtTextMetrics::Measured {
    FontSpec key;  // the font measured
    QFontMetricsF metrics;
    double scale;  // from the measuring resolution to 72 per inch
    int ascent;
    int lineHeight;
    // Widths of short texts as Qt measures them, before scaling.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, double, TextHash, std::equal_to<>> widths;
    // What a blank between two characters adds to their widths and the
    // blank's own, before scaling; keyed by the two characters.
    std::unordered_map<std::uint64_t, double> blankPairs;
    // Joined widths still to be checked against the whole text's, and
    // whether every check so far found them equal.
    int checksLeft = JoinedWidthChecks;
    bool adds = true;

    static QFont FontOf(const FontSpec& wanted)
    {
        QFont font = ToQFont(wanted);
        font.setPointSizeF(wanted.Size);
        return font;
    }

    explicit Measured(const FontSpec& s)
        : key(s),
          metrics(FontOf(s)),
          // Without a device Qt measures at the screen resolution.
          scale(72.0 / metrics.fontDpi()),
          ascent(static_cast<int>(std::lround(metrics.ascent() * 72.0 / metrics.fontDpi()))),
          lineHeight(static_cast<int>(std::lround(metrics.lineSpacing() * 72.0 / metrics.fontDpi())))
    {
    }

    // The width as Qt measures it, before scaling to 72 per inch: a sum of
    // glyph advances, each a whole number of 1/64 units, so that sums of
    // such widths are exact.
    double Advance(std::string_view text) const
    {
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }

    // Advance, kept for short texts.
    double KeptAdvance(std::string_view text)
    {
        if (text.size() > MaxWidthTextLength) return Advance(text);
        if (const auto known = widths.find(text); known != widths.end()) return known->second;
        if (widths.size() >= MaxWidths) widths.clear();
        const double advance = Advance(text);
        widths.emplace(text, advance);
        return advance;
    }

    // What a blank between the characters `before` and `after` adds to
    // their advances: the blank's advance and any kerning of either with
    // it. Measured between two letters, so that every text measured is in
    // Latin script and the letters' own kerning cancels out.
    double BlankBetween(char32_t before, char32_t after)
    {
        const std::uint64_t key = (std::uint64_t(before) << 32) | after;
        if (const auto known = blankPairs.find(key); known != blankPairs.end()) return known->second;
        std::string left = "n";
        AppendUtf8(left, before);
        std::string right;
        AppendUtf8(right, after);
        right += 'n';
        const double blank = KeptAdvance(left + " " + right) - KeptAdvance(left) - KeptAdvance(right);
        if (blankPairs.size() >= MaxWidths) blankPairs.clear();
        blankPairs.emplace(key, blank);
        return blank;
    }

    // What a word gives a line: its advance and, when it is a word of plain
    // Latin text, the characters a blank beside it meets.
    struct Part {
        double advance = 0;
        char32_t first = 0;
        char32_t last = 0;
        bool plain = false;
    };

    Part PartOf(std::string_view word)
    {
        Part part;
        part.plain = PlainLatinWord(word, part.first, part.last);
        part.advance = KeptAdvance(word);
        return part;
    }

    // The different words of the long texts measured in this font, kept for
    // the next one: a long text is measured anew after each edit.
    struct Vocabulary;
    std::unique_ptr<Vocabulary> vocabulary;

    // The joined width of `count` words: word(i) is word i, partOf(i) its part.
    template <class WordAt, class PartAt>
    std::optional<double> Joined(std::size_t count, WordAt&& word, PartAt&& partOf)
    {
        // A line's glyphs are its words' glyphs and its blanks', with the same
        // advances as alone, but for kerning with the blanks: their sum, in
        // Qt's exact units, is what measuring the line gives.
        if (!adds || count == 0) return std::nullopt;
        double advance = 0;
        char32_t previous = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Part& part = partOf(i);
            if (!part.plain) return std::nullopt;
            if (i > 0) advance += BlankBetween(previous, part.first);
            advance += part.advance;
            previous = part.last;
        }
        // A font whose shaping joins more than neighbours (contextual forms
        // across blanks) shows it in the first lines: it is measured from then on.
        if (checksLeft > 0) {
            --checksLeft;
            std::string line(word(0));
            for (std::size_t i = 1; i < count; ++i) {
                line += ' ';
                line += word(i);
            }
            const double measured = Advance(line);
            if (measured != advance) {
                adds = false;
                return measured * scale;
            }
        }
        return advance * scale;
    }
};

// The different words measured in one font: an open table of their parts,
// each word found by its hash and its bytes. A short word's bytes are held
// in its entry, a longer one's in one string for all: the words of a text
// of megabytes are compared without reaching into the text.
struct QtTextMetrics::Measured::Vocabulary {
    struct Entry {
        static constexpr std::size_t Inline = 20;
        std::size_t hash = 0;
        Part part;
        std::uint32_t length = 0;
        std::uint32_t at = 0;  // where a longer word's bytes are in `longer`
        char bytes[Inline] = {};
    };

    // A slot holds an entry's index, plus one, in its low half and the high
    // half of its word's hash in its high half, so that most other words are
    // told apart without reading their entries; 0 where none is.
    static constexpr std::uint64_t IdBits = 0xFFFFFFFFu;
    static std::uint64_t Check(std::size_t hash) { return (static_cast<std::uint64_t>(hash) >> 32) << 32; }

    std::vector<std::uint64_t> table;
    std::vector<Entry> entries;
    std::string longer;

    std::string_view Word(const Entry& entry) const
    {
        if (entry.length <= Entry::Inline) return {entry.bytes, entry.length};
        return std::string_view(longer).substr(entry.at, entry.length);
    }

    // The index of word's entry, made with the part `measure` gives when the
    // word is new and fewer than `most` words are held; nothing when it is
    // not held.
    template <class Measure>
    std::optional<std::uint32_t> IdOf(std::string_view word, Measure&& measure, std::size_t most)
    {
        const std::size_t hash = std::hash<std::string_view>()(word);
        if (2 * (entries.size() + 1) > table.size()) Grow();
        const std::size_t mask = table.size() - 1;
        const std::uint64_t check = Check(hash);
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t held = table[slot];
            if (held == 0) {
                if (entries.size() >= most) return std::nullopt;
                const auto id = static_cast<std::uint32_t>(entries.size());
                table[slot] = check | (id + 1);
                Entry& entry = entries.emplace_back();
                entry.hash = hash;
                entry.part = measure(word);
                entry.length = static_cast<std::uint32_t>(word.size());
                if (word.size() <= Entry::Inline) {
                    std::memcpy(entry.bytes, word.data(), word.size());
                } else {
                    entry.at = static_cast<std::uint32_t>(longer.size());
                    longer += word;
                }
                return id;
            }
            if ((held & ~IdBits) != check) continue;
            const auto id = static_cast<std::uint32_t>((held & IdBits) - 1);
            if (Word(entries[id]) == word) return id;
        }
    }

    void Grow()
    {
        table.assign(std::max<std::size_t>(1024, 2 * table.size()), 0);
        const std::size_t mask = table.size() - 1;
        for (std::size_t id = 0; id < entries.size(); ++id) {
            std::size_t slot = entries[id].hash & mask;
            while (table[slot] != 0) slot = (slot + 1) & mask;
            table[slot] = Check(entries[id].hash) | (id + 1);
        }
    }
};

// The words of a text, each different word measured once, as it first
// comes: a long text holds more different words than the widths kept for
// the whole program.
class QtTextMetrics::MeasuredWords : public TextMetrics::Words {
public:
    using Vocabulary = Measured::Vocabulary;

    MeasuredWords(const QtTextMetrics& metrics, const TextWords& words, std::shared_ptr<Measured> font)
        : metrics_(metrics),
          words_(words),
          font_(std::move(font)),
          vocabulary_(font_->vocabulary ? std::move(font_->vocabulary) : std::make_unique<Vocabulary>()),
          ids_(words.size(), Unknown)
    {
    }

    // The words of a long text stay with its font for the next text, and
    // no other font keeps any: one font's words are kept at most.
    ~MeasuredWords() override
    {
        if (vocabulary_->entries.size() <= MaxWidths) return;
        for (const auto& font : metrics_.fonts_) font->vocabulary.reset();
        font_->vocabulary = std::move(vocabulary_);
    }
    MeasuredWords(const MeasuredWords&) = delete;
    MeasuredWords& operator=(const MeasuredWords&) = delete;

    double Width(std::size_t i) override { return PartOf(i).advance * font_->scale; }

    std::optional<double> JoinedWidth(std::size_t first, std::size_t stop) override
    {
        if (stop <= first) return std::nullopt;
        return font_->Joined(
            stop - first, [&](std::size_t k) { return words_[first + k]; },
            [&](std::size_t k) -> const Measured::Part& { return PartOf(first + k); });
    }

private:
    // A word not looked up yet, and one measured each time it is asked for.
    static constexpr std::uint32_t Unknown = UINT32_MAX;
    static constexpr std::uint32_t Unkept = UINT32_MAX - 1;
    // Words longer than this are not kept: one such is seldom met twice.
    static constexpr std::size_t MaxKeptLength = 256;
    // The different words kept at most, far more than a language has: a
    // text of as many different words as it has words is measured word by
    // word past them.
    static constexpr std::size_t MaxKept = std::size_t(1) << 18;

    const Measured::Part& PartOf(std::size_t i)
    {
        std::uint32_t& id = ids_[i];
        if (id == Unknown) {
            const std::string_view word = words_[i];
            const auto measure = [this](std::string_view w) { return font_->PartOf(w); };
            const auto kept = word.size() > MaxKeptLength ? std::nullopt : vocabulary_->IdOf(word, measure, MaxKept);
            id = kept ? *kept : Unkept;
        }
        if (id != Unkept) return vocabulary_->entries[id].part;
        long_ = font_->PartOf(words_[i]);
        return long_;
    }

    const QtTextMetrics& metrics_;
    // Held, so that the views into its text stay valid.
    const TextWords words_;
    std::shared_ptr<Measured> font_;
    std::unique_ptr<Vocabulary> vocabulary_;
    // Per word of the text, the index of its entry.
    std::vector<std::uint32_t> ids_;
    Measured::Part long_;
};

QtTextMetrics::QtTextMetrics() : generation_(FontsGeneration().load()) {}

QtTextMetrics::~QtTextMetrics() = default;

void QtTextMetrics::FontsChanged()
{
    FontsGeneration().fetch_add(1);
}

std::uint32_t QtTextMetrics::FontsRevision() const
{
    return static_cast<std::uint32_t>(FontsGeneration().load());
}

QFont QtTextMetrics::ToQFont(const FontSpec& wanted, const QPaintDevice* device)
{
    QFont font;
    if (!wanted.Family.empty()) font.setFamily(QString::fromStdString(wanted.Family));
    // Qt sizes fonts in points of the device's resolution; scale so that the
    // font is wanted.Size units high in the painter's own coordinates.
    const double dpi = device ? device->logicalDpiY() : 72.0;
    const double size = wanted.Size > 0 ? wanted.Size * 72.0 / dpi : 1.0;
    font.setPointSizeF(size);
    font.setBold(wanted.Bold);
    font.setItalic(wanted.Italic);
    return font;
}

const std::shared_ptr<QtTextMetrics::Measured>& QtTextMetrics::Find(const FontSpec& wanted) const
{
    static const std::shared_ptr<Measured> none;
    if (!(wanted.Size > 0)) return none;
    const int generation = FontsGeneration().load();
    if (generation != generation_) {
        fonts_.clear();
        generation_ = generation;
    }
    for (const auto& font : fonts_) {
        const FontSpec& s = font->key;
        if (s.Size == wanted.Size && s.Bold == wanted.Bold && s.Italic == wanted.Italic && s.Family == wanted.Family)
            return font;
    }
    if (fonts_.size() >= MaxFonts) fonts_.clear();
    fonts_.push_back(std::make_shared<Measured>(wanted));
    return fonts_.back();
}

double QtTextMetrics::TextWidth(const std::string& text, const FontSpec& wanted) const
{
    Measured* font = Find(wanted).get();
    if (!font) return 0;
    return font->KeptAdvance(text) * font->scale;
}

std::optional<double> QtTextMetrics::JoinedWidth(std::span<const std::string> words, const FontSpec& wanted) const
{
    Measured* font = Find(wanted).get();
    if (!font) return std::nullopt;
    Measured::Part part;
    return font->Joined(
        words.size(), [&](std::size_t i) -> std::string_view { return words[i]; },
        [&](std::size_t i) -> const Measured::Part& {
            // The advance of a word that is no plain Latin text is not needed.
            part.plain = PlainLatinWord(words[i], part.first, part.last);
            part.advance = part.plain ? font->KeptAdvance(words[i]) : 0;
            return part;
        });
}

std::unique_ptr<TextMetrics::Words> QtTextMetrics::MeasureWords(const TextWords& words, const FontSpec& wanted) const
{
    const std::shared_ptr<Measured>& font = Find(wanted);
    if (!font) return TextMetrics::MeasureWords(words, wanted);
    return std::make_unique<MeasuredWords>(*this, words, font);
}

int QtTextMetrics::Ascent(const FontSpec& wanted) const
{
    const Measured* font = Find(wanted).get();
    return font ? font->ascent : 0;
}

int QtTextMetrics::LineHeight(const FontSpec& wanted) const
{
    const Measured* font = Find(wanted).get();
    return font ? font->lineHeight : 0;
}
