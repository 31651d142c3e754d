#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/TextWords.h"

// What drawing needs to know of a font: a text's width (real) and the font's
// ascent and line height (whole points). Sizes are points at 72 per inch.
struct FontSpec {
    std::string Family;  // empty: the default font
    double Size = 12;
    bool Bold = false;
    bool Italic = false;
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double TextWidth(const std::string& text, const FontSpec& font) const = 0;
    virtual int Ascent(const FontSpec& font) const = 0;
    virtual int LineHeight(const FontSpec& font) const = 0;
    // The width of the words set one after another with one blank between
    // each two, exactly the TextWidth of that text, when it follows from
    // the widths of its words without measuring the whole text; nothing
    // otherwise (the default). The words are neither empty nor hold a blank.
    virtual std::optional<double> JoinedWidth(std::span<const std::string> words, const FontSpec& font) const;

    // TextWidth and JoinedWidth of the words of a text, in one font, for
    // whoever joins them into many lines, as wrapping a long text does: the
    // answers are those of the metrics, each word measured once however
    // often it comes.
    class Words {
    public:
        virtual ~Words() = default;
        // TextWidth of word i.
        virtual double Width(std::size_t i) = 0;
        // JoinedWidth of the words from first up to stop.
        virtual std::optional<double> JoinedWidth(std::size_t first, std::size_t stop) = 0;
    };
    // By default the answers of TextWidth and JoinedWidth, asked each time.
    // The font must outlive the result.
    virtual std::unique_ptr<Words> MeasureWords(const TextWords& words, const FontSpec& font) const;

    // The metrics that drawing uses. Until the desktop installs its own, a
    // fixed set (FixedTextMetrics) answers.
    static const TextMetrics& Current();
    static void SetCurrent(std::shared_ptr<const TextMetrics> metrics);

    // Changes whenever the answers of Current() may change: other metrics
    // are installed, or the fonts of the installed ones changed. What was
    // measured under one revision holds as long as it lasts.
    static std::uint64_t Revision();

protected:
    // Counts the changes of fonts that change these metrics' answers.
    virtual std::uint32_t FontsRevision() const { return 0; }
};
