#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Color.h"

struct LB_WorksheetItems_Row;

// The inspector's rules that need no window: which popup rows a settings
// list gives, which row shows a stored value, which fonts are offered, which
// edits regenerate an item and how the controls are written into a record.
class InspectorRules {
public:
    using Texts = std::vector<std::string>;
    // A popup row's caption or tag; a row without a tag has none.
    using RowTexts = std::vector<std::optional<std::string>>;

    // The text area's text as typed, and the item's stored text as the area
    // shows it, which it is compared with (see ApplyText): always the two
    // together.
    struct AreaText {
        AreaText(std::string typed, std::string shown) : Typed(std::move(typed)), Shown(std::move(shown)) {}
        std::string Typed;
        std::string Shown;
    };

    // What the controls hold when an edit is applied. A popup's value is set
    // only when the popup is enabled, holds rows and has a selected row;
    // otherwise the record keeps its value.
    struct ControlValues {
        std::optional<std::string> Type;       // tag of the selected row
        std::optional<std::string> Mode;       // caption, a decimal number
        std::optional<std::string> Operation;  // tag
        std::optional<std::string> MinNumber;  // captions
        std::optional<std::string> MaxNumber;
        std::optional<std::string> MinFactor;
        std::optional<std::string> MaxFactor;
        bool RemoveZero = false;
        bool RemoveOne = false;
        bool RemoveTen = false;
        std::optional<std::string> Font;       // caption
        std::optional<std::string> FontSize;   // caption
        std::optional<std::string> Alignment;  // tag
        bool TextBold = false;
        bool TextItalic = false;
        bool TextUnderline = false;
        Color TextColor = 0;
        // The text area's text, only while the text area is enabled.
        std::optional<AreaText> Text;
    };

    // The controls whose change draws the item's tasks anew; every other
    // control only redraws.
    static const std::array<std::string_view, 10>& RegeneratingControls();
    // controlName compared without regard to case.
    static bool Regenerates(std::string_view controlName);

    // The rows a settings list gives its popup: none for a list of fewer
    // than two entries.
    static Texts ListRows(const Texts& list);
    // Tags of a popup's rowCount rows from a value list: value i for row i,
    // when the list holds at least two entries; rows past its end get none.
    static RowTexts RowTags(const Texts& values, std::size_t rowCount);
    // Index of the first row equal to value without regard to case, or -1.
    static int FindRow(const RowTexts& rows, std::string_view value);
    static int FindRow(const Texts& rows, std::string_view value);

    // The font popup's rows: every installed font for text and group items;
    // for the other kinds only the four document fonts, in installed order.
    static Texts FontRows(std::string_view kindKey, const Texts& installedFonts);
    static const std::array<std::string_view, 4>& DocumentFonts();

    // A popup caption as a stored number, truncated toward zero; nothing
    // when the caption is no number.
    static std::optional<std::int64_t> CaptionNumber(std::string_view caption);

    // Writes the controls into the record: settings, style and, for text and
    // group items, the text, unless it is refused (see TextRefused). Returns
    // the placeholder that the text area must show when the typed text was
    // blank.
    static std::optional<std::string> ApplyToRecord(LB_WorksheetItems_Row& record, const ControlValues& values);
    // Writes only the text of a text or group item, as ApplyToRecord does;
    // the same placeholder when it was blank. shown is the item's stored text
    // as the text area shows it and reads it back, which only the area knows
    // (how it decodes bytes that are no UTF-8, which characters end its
    // lines): a typed text equal to it is the stored text left alone, and the
    // item keeps its stored bytes.
    static std::optional<std::string> ApplyText(LB_WorksheetItems_Row& record, std::string_view typed,
                                                std::string_view shown);
    // Whether a text or group item can hold the typed text and still be
    // saved and opened again.
    static bool TextFits(std::string_view typed);
    // Whether storing the typed text is refused: it would be stored (it is
    // not the item's stored text as the area shows it, nor blank, which
    // stores the placeholder) and it does not fit (TextFits).
    static bool TextRefused(const LB_WorksheetItems_Row& record, std::string_view typed, std::string_view shown);
    // Whether a text typed for a text or group item is still to be stored:
    // it is not the item's stored text as the area shows it (shown, as for
    // ApplyText), and storing it would change the item (a blank text over the
    // item's placeholder would not).
    static bool TextPending(const LB_WorksheetItems_Row& record, std::string_view typed, std::string_view shown);
    // Whether a text or group item holds its placeholder, which a blank text
    // stores.
    static bool HoldsPlaceholder(const LB_WorksheetItems_Row& record);
};
