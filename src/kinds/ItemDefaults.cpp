#include "kinds/ItemDefaults.h"

#include <string>
#include <utility>

#include "kinds/KindTable.h"
#include "model/DefaultFont.h"
#include "model/KindKeys.h"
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

void WriteText(ListBox& list, std::int64_t row, const std::string& text)
{
    RowRecordPtr record = RowRecordAt(list, row);
    if (!record) return;
    // Stored as it stands, without escaping.
    record->Item_1_Content = "<text>" + text + "</text>";
    record->Item_1_ContentVisible = "<text_contentvisible>TRUE</text_contentvisible>";
    SetRowRecord(list, row, record);
}

template <const std::string_view& Kind>
void DefaultsOf(ListBox& list, std::int64_t row)
{
    AddSettings(list, row, Kind);
}

}  // namespace

const Defaulting Additions_AddSettings = DefaultsOf<KindKeys::AdditionsN>;
const Defaulting Subtractions_AddSettings = DefaultsOf<KindKeys::SubtractionsN>;
const Defaulting Multiplications_AddSettings = DefaultsOf<KindKeys::MultiplicationsN>;
const Defaulting Divisions_AddSettings = DefaultsOf<KindKeys::DivisionsN>;
const Defaulting WrittenAdditions_AddSettings = DefaultsOf<KindKeys::WrittenAdditionsN>;
const Defaulting WrittenSubtractions_AddSettings = DefaultsOf<KindKeys::WrittenSubtractionsN>;
const Defaulting WrittenMultiplications_AddSettings = DefaultsOf<KindKeys::WrittenMultiplicationsN>;
const Defaulting Pyramids_AddSettings = DefaultsOf<KindKeys::Pyramids>;
const Defaulting Houses_AddSettings = DefaultsOf<KindKeys::Houses>;
const Defaulting Grids_AddSettings = DefaultsOf<KindKeys::Grids>;
const Defaulting Circles_AddSettings = DefaultsOf<KindKeys::Circles>;
const Defaulting Triangles_AddSettings = DefaultsOf<KindKeys::Triangles>;
const Defaulting Chains_AddSettings = DefaultsOf<KindKeys::Chains>;
const Defaulting MissingOperators_AddSettings = DefaultsOf<KindKeys::MissingOperators>;
const Defaulting Neighbours_AddSettings = DefaultsOf<KindKeys::Neighbours>;
const Defaulting Operators_AddSettings = DefaultsOf<KindKeys::Operators>;
const Defaulting CompareNumbers_AddSettings = DefaultsOf<KindKeys::CompareNumbers>;
const Defaulting Text_AddSettings = DefaultsOf<KindKeys::Text>;
const Defaulting Group_AddSettings = DefaultsOf<KindKeys::Group>;
const Defaulting EmptyRow_AddSettings = DefaultsOf<KindKeys::EmptyRow>;
const Defaulting HorizontalLine_AddSettings = DefaultsOf<KindKeys::HorizontalLine>;
const Defaulting PageBreak_AddSettings = DefaultsOf<KindKeys::PageBreak>;

bool AddSettings(ListBox& list, std::int64_t row, std::string_view kindKey)
{
    const Kind* kind = Find(kindKey);
    if (!kind) return false;
    WriteDefaults(list, row, kind->Key, kind->Defaults);
    return true;
}

void Text_Add(ListBox& list, std::int64_t row)
{
    WriteText(list, row, String_Constants::LclString_EnterTextHere(""));
}

void Group_Add(ListBox& list, std::int64_t row)
{
    WriteText(list, row, String_Constants::LclString_EnterGroupTitleHere(""));
}

}  // namespace ItemKinds
