/*
 * Writes a new item's default settings and the placeholder text of text and group items into the
 * row record held in a list row's tag, taking each kind's defaults from the kind table. Each
 * writer fetches the record with RowRecordAt, changes its fields and hands it back with
 * SetRowRecord.
 */
#include "kinds/ItemDefaults.h"

#include <string>
#include <utility>

#include "kinds/KindTable.h"
#include "model/DefaultFont.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"
#include "model/TaskSettings.h"
#include "platform/Color.h"

namespace ItemKinds {
namespace {

void WriteDefaults(ListBox& list, std::int64_t row, std::string_view key, const KindDefaults& d)
{
    RowRecordPtr record = RowRecordAt(list, row);
    if (!record) return;

    record->Item = std::string(key);
    // The task settings the kind leaves out start at 0 and false.
    TaskSettings& settings = *record;
    // The whole TaskSettings part of the record is replaced at once, so no task setting from what
    // the row held before survives.
    settings = {.Type = std::string(d.Type),
                .Mode = d.Mode,
                .Operation = std::string(d.Operation),
                .MinNumber = d.MinNumber,
                .MaxNumber = d.MaxNumber,
                .MinFactor = d.MinFactor,
                .MaxFactor = d.MaxFactor};
    record->Font = DefaultFont;
    record->FontSize = 12;
    record->TextBold = d.TextBold;
    record->TextItalic = false;
    record->TextUnderline = false;
    record->TextColor = Colors::Black;
    record->BorderColor = Colors::LightGrey;
    record->BorderWidth = 0;
    record->FillColor = Colors::None;
    record->UseDecoration = false;
    record->Width = 0;
    record->Height = 0;
    if (d.LeftAligned) record->Alignment = "left";

    SetRowRecord(list, row, record);
}

// Sets only task 1's content and its visible flag; every other field of the record stays as it
// was.
void WriteText(ListBox& list, std::int64_t row, const std::string& text)
{
    RowRecordPtr record = RowRecordAt(list, row);
    if (!record) return;
    // Stored as it stands, without escaping.
    record->Item_1_Content = "<text>" + text + "</text>";
    record->Item_1_ContentVisible = "<text_contentvisible>TRUE</text_contentvisible>";
    SetRowRecord(list, row, record);
}

}  // namespace

bool AddSettings(ListBox& list, std::int64_t row, std::string_view kindKey)
{
    const Kind* kind = Find(kindKey);
    if (!kind) return false;
    // kind->Key rather than kindKey: the lookup ignores case, so the stored key takes the table's
    // spelling.
    WriteDefaults(list, row, kind->Key, kind->Defaults);
    return true;
}

void Text_Add(ListBox& list, std::int64_t row)
{
    WriteText(list, row, String_Constants::LclString_EnterTextHere(""));
}

void Group_Add(ListBox& list, std::int64_t row)
{
    // Text and group items differ only in the localised placeholder they hand to WriteText.
    WriteText(list, row, String_Constants::LclString_EnterGroupTitleHere(""));
}

}  // namespace ItemKinds
