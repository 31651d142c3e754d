/*
 * Turns inspector control states into worksheet record fields without touching any window. Popup
 * rows and tags are built from settings lists and found by text compared without regard to case,
 * and captions are parsed into stored integers. ApplyToRecord writes settings and style, then
 * hands the text area over to ApplyText. ApplyText wraps the text in text tags unless TextRefused
 * says it would not fit a document. TextPending, HoldsPlaceholder and TextRefused share the same
 * Placeholder and Blank rules, so a blank text for a text or group item stands for its
 * placeholder.
 */
#include "model/InspectorRules.h"

#include <cmath>

#include "model/DocumentLimits.h"
#include "model/KindKeys.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/M_TextProcessing.h"
#include "model/String_Constants.h"
#include "platform/Text.h"

const std::array<std::string_view, 10>& InspectorRules::RegeneratingControls()
{
    static constexpr std::array<std::string_view, 10> names = {
        "PopupMenu_Type",      "PopupMenu_Mode",      "PopupMenu_Operation", "PopupMenu_MinNumber",
        "PopupMenu_MaxNumber", "PopupMenu_MinFactor", "PopupMenu_MaxFactor", "CheckBox_RemoveZero",
        "CheckBox_RemoveOne",  "CheckBox_RemoveTen"};
    return names;
}

bool InspectorRules::Regenerates(std::string_view controlName)
{
    for (std::string_view name : RegeneratingControls())
        if (Text::EqualsIgnoreCase(controlName, name)) return true;
    return false;
}

InspectorRules::Texts InspectorRules::ListRows(const Texts& list)
{
    // A single entry offers no choice, so lists of 0 or 1 entries give no rows at all.
    return list.size() >= 2 ? list : Texts{};
}

InspectorRules::RowTexts InspectorRules::RowTags(const Texts& values, std::size_t rowCount)
{
    // The result has rowCount slots even when no tags are set: for example, 3 values for 5 rows
    // leave rows 3 and 4 without a tag.
    RowTexts tags(rowCount);
    if (values.size() < 2) return tags;
    for (std::size_t i = 0; i < values.size() && i < rowCount; ++i) tags[i] = values[i];
    return tags;
}

int InspectorRules::FindRow(const RowTexts& rows, std::string_view value)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] && Text::EqualsIgnoreCase(*rows[i], value)) return static_cast<int>(i);
    return -1;
}

int InspectorRules::FindRow(const Texts& rows, std::string_view value)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (Text::EqualsIgnoreCase(rows[i], value)) return static_cast<int>(i);
    return -1;
}

const std::array<std::string_view, 4>& InspectorRules::DocumentFonts()
{
    static constexpr std::array<std::string_view, 4> fonts = {"Comic Sans MS", "Helvetica Neue", "Lucida Grande",
                                                              "Palatino"};
    return fonts;
}

InspectorRules::Texts InspectorRules::FontRows(std::string_view kindKey, const Texts& installedFonts)
{
    // Text and group items may use any installed font; the other kinds are limited to the document
    // fonts.
    if (Text::EqualsIgnoreCase(kindKey, KindKeys::Group) || Text::EqualsIgnoreCase(kindKey, KindKeys::Text))
        return installedFonts;
    Texts rows;
    // Looping over the installed fonts on the outside keeps their order and their own spelling of
    // each name.
    for (const std::string& font : installedFonts)
        for (std::string_view documentFont : DocumentFonts())
            if (Text::EqualsIgnoreCase(font, documentFont)) {
                rows.push_back(font);
                break;
            }
    return rows;
}

std::optional<std::int64_t> InspectorRules::CaptionNumber(std::string_view caption)
{
    // A whole number is taken as it is; otherwise a decimal caption is cut toward zero, so "12.7"
    // gives 12 and "-3.9" gives -3.
    if (auto whole = Text::ToInt(caption)) return whole;
    const auto value = Text::ToDouble(caption);
    // Out of range or not a number: no value rather than an undefined one.
    if (!value || !std::isfinite(*value) || std::fabs(*value) >= 9.2e18) return std::nullopt;
    // The bound 9.2e18 lies just under the largest 64-bit integer, about 9.22e18, so this
    // conversion stays defined.
    return static_cast<std::int64_t>(std::trunc(*value));
}

std::optional<std::string> InspectorRules::ApplyToRecord(LB_WorksheetItems_Row& record, const ControlValues& values)
{
    // A caption that is missing or is no number leaves the target field at its stored value.
    auto number = [](const std::optional<std::string>& caption, std::int64_t& target) {
        if (!caption) return;
        if (auto value = CaptionNumber(*caption)) target = *value;
    };

    if (values.Type) record.Type = *values.Type;
    number(values.Mode, record.Mode);
    if (values.Operation) record.Operation = *values.Operation;
    number(values.MinNumber, record.MinNumber);
    number(values.MaxNumber, record.MaxNumber);
    number(values.MinFactor, record.MinFactor);
    number(values.MaxFactor, record.MaxFactor);
    // Negative and decimal use are cleared on every apply, whatever the controls hold; the check
    // boxes are always written.
    record.UseNegative = false;
    record.UseDecimal = false;
    record.RemoveZero = values.RemoveZero;
    record.RemoveOne = values.RemoveOne;
    record.RemoveTen = values.RemoveTen;

    if (values.Font) record.Font = *values.Font;
    number(values.FontSize, record.FontSize);
    if (values.Alignment) record.Alignment = *values.Alignment;
    record.TextBold = values.TextBold;
    record.TextItalic = values.TextItalic;
    record.TextUnderline = values.TextUnderline;
    record.TextColor = values.TextColor;

    // Without an enabled text area, the stored text stays as it is and no placeholder is returned.
    if (!values.Text) return std::nullopt;
    return ApplyText(record, values.Text->Typed, values.Text->Shown);
}

namespace {

// What a text or group item shows for a blank text; nothing for another kind.
std::optional<std::string> Placeholder(const LB_WorksheetItems_Row& record)
{
    if (Text::EqualsIgnoreCase(record.Item, KindKeys::Text)) return String_Constants::LclString_EnterTextHere();
    if (Text::EqualsIgnoreCase(record.Item, KindKeys::Group)) return String_Constants::LclString_EnterGroupTitleHere();
    return std::nullopt;
}

// Nothing but spaces, no-break ones too, tabs and line ends.
bool Blank(std::string_view typed)
{
    // The no-break space is two bytes in UTF-8, so it is matched as one unit.
    constexpr std::string_view NoBreakSpace = "\xC2\xA0";
    for (std::size_t i = 0; i < typed.size();) {
        if (typed[i] == ' ' || typed[i] == '\t') {
            ++i;
        } else if (typed.substr(i, NoBreakSpace.size()) == NoBreakSpace) {
            i += NoBreakSpace.size();
        } else if (const std::size_t end = M_TextProcessing::LineEndAt(typed, i)) {
            i += end;
        } else {
            return false;
        }
    }
    // An empty text counts as blank too.
    return true;
}

}  // namespace

std::optional<std::string> InspectorRules::ApplyText(LB_WorksheetItems_Row& record, std::string_view typed,
                                                     std::string_view shown)
{
    std::optional<std::string> placeholder = Placeholder(record);
    // Other kinds, and refused texts, leave the record as it is and return nothing.
    if (!placeholder || TextRefused(record, typed, shown)) return std::nullopt;
    // Only a blank text keeps the placeholder, which is then both stored and returned for the text
    // area to show.
    if (!Blank(typed)) placeholder.reset();
    // The item's text shown and left alone keeps its bytes. Copied once, as
    // it may be of megabytes.
    const std::string_view text = placeholder      ? std::string_view(*placeholder)
                                  : typed == shown ? M_TextProcessing::TextKeyIn(record.Item_1_Content)
                                                   : typed;
    constexpr std::string_view Open = "<text>";
    constexpr std::string_view Close = "</text>";
    std::string content;
    content.reserve(Open.size() + text.size() + Close.size());
    content.append(Open).append(text).append(Close);
    // This is assigned only after content is built, because text may still view the old
    // Item_1_Content.
    record.Item_1_Content = std::move(content);
    // Every stored text is marked visible, the placeholder included.
    record.Item_1_ContentVisible = "<text_contentvisible>TRUE</text_contentvisible>";
    return placeholder;
}

bool InspectorRules::TextPending(const LB_WorksheetItems_Row& record, std::string_view typed, std::string_view shown)
{
    // Kinds without a placeholder, and a stored text left unedited, never pend.
    if (!Placeholder(record) || typed == shown) return false;
    // Another text that is not blank stores what the item does not hold:
    // the item would show that text.
    return !Blank(typed) || !HoldsPlaceholder(record);
}

bool InspectorRules::HoldsPlaceholder(const LB_WorksheetItems_Row& record)
{
    const std::optional<std::string> placeholder = Placeholder(record);
    // The byte comparison matches only when the placeholder is the whole content inside the tags;
    // any added space breaks the match.
    return placeholder && record.Item_1_Content == "<text>" + *placeholder + "</text>";
}

bool InspectorRules::TextFits(std::string_view typed)
{
    using M_TextProcessing::SQLizedLength;
    // The length is measured in the escaped form the document stores, tags included, so it
    // compares like with like against MaxValueBytes.
    return SQLizedLength("<text>") + SQLizedLength(typed) + SQLizedLength("</text>") <= DocumentLimits::MaxValueBytes;
}

// A blank text, however long, is never refused, because what it stores is the short placeholder.
bool InspectorRules::TextRefused(const LB_WorksheetItems_Row& record, std::string_view typed, std::string_view shown)
{
    // The stored text left alone keeps its bytes, however long it shows.
    return Placeholder(record) && typed != shown && !TextFits(typed) && !Blank(typed);
}
