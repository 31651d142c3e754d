#include "kinds/ItemDefaults.h"

#include <array>
#include <string>
#include <utility>

#include "kinds/Variants.h"
#include "model/KindKeys.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"
#include "platform/Color.h"
#include "platform/Text.h"

namespace ItemKinds {
namespace {

struct KindDefaults {
    std::string_view item;
    std::string_view type;
    std::int64_t mode;
    std::string_view operation;
    std::int64_t minNumber;
    std::int64_t maxNumber;
    std::int64_t minFactor;
    std::int64_t maxFactor;
    bool textBold = false;
    // Only text and group items carry an alignment; the others keep theirs.
    bool leftAligned = false;
};

void WriteDefaults(ListBox& list, std::int64_t row, const KindDefaults& d)
{
    RowRecordPtr record = RowRecordAt(list, row);
    if (!record) return;

    record->Item = std::string(d.item);
    record->Type = std::string(d.type);
    record->Mode = d.mode;
    record->Operation = std::string(d.operation);
    record->MinNumber = d.minNumber;
    record->MaxNumber = d.maxNumber;
    record->MinFactor = d.minFactor;
    record->MaxFactor = d.maxFactor;
    record->UseNegative = false;
    record->UseDecimal = false;
    record->RemoveOne = false;
    record->RemoveZero = false;
    record->RemoveTen = false;
    record->Font = "Lucida Grande";
    record->FontSize = 12;
    record->TextBold = d.textBold;
    record->TextItalic = false;
    record->TextUnderline = false;
    record->TextColor = Colors::Black;
    record->BorderColor = Colors::LightGrey;
    record->BorderWidth = 0;
    record->FillColor = Colors::None;
    record->UseDecoration = false;
    record->Width = 0;
    record->Height = 0;
    if (d.leftAligned) record->Alignment = "left";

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

// The settings of a new item of each kind, one line per kind. Unlike the
// other layout items, a page break has mode 1.
constexpr KindDefaults Defaults[] = {
    // item, type, mode, operation, smallest and largest number, smallest and largest factor, [bold, left-aligned]
    {KindKeys::AdditionsN, Variants::AdditionN, 1, "", 0, 10, 0, 0},
    {KindKeys::Chains, "", 1, "", 0, 50, 0, 0},
    {KindKeys::Circles, "", 1, Variants::OperationAddition, 0, 20, 0, 10},
    {KindKeys::CompareNumbers, Variants::CompareAB, 1, "", 0, 10, 0, 10},
    {KindKeys::DivisionsN, Variants::DivisionN, 1, "", 0, 100, 0, 10},
    {KindKeys::EmptyRow, "", 0, "", 0, 0, 0, 0},
    {KindKeys::Grids, "", 1, Variants::OperationAddition, 0, 20, 0, 10},
    {KindKeys::Group, "", 0, "", 0, 0, 0, 0, true, true},
    {KindKeys::HorizontalLine, "", 0, "", 0, 0, 0, 0},
    {KindKeys::Houses, Variants::TwoNumbers, 1, "", 0, 20, 0, 0},
    {KindKeys::MissingOperators, Variants::MissingPlusMinus, 1, "", 0, 20, 0, 0},
    {KindKeys::MultiplicationsN, Variants::MultiplicationN, 1, "", 0, 100, 0, 10},
    {KindKeys::Neighbours, Variants::Grid3x3, 1, "", 0, 50, 0, 10},
    {KindKeys::Operators, "", 1, Variants::OperationAdditionSubtraction, 1, 100, 2, 10},
    {KindKeys::PageBreak, "", 1, "", 0, 0, 0, 0},
    {KindKeys::Pyramids, Variants::SmallPyramid, 1, "", 0, 20, 0, 0},
    {KindKeys::SubtractionsN, Variants::SubtractionN, 1, "", 0, 10, 0, 0},
    {KindKeys::Text, "", 0, "", 0, 0, 0, 0, false, true},
    {KindKeys::Triangles, "", 1, Variants::OperationAddition, 0, 20, 0, 10},
    {KindKeys::WrittenAdditionsN, Variants::TwoNumbers, 1, "", 1, 99, 0, 0},
    {KindKeys::WrittenMultiplicationsN, Variants::TwoByOne, 1, "", 1, 99, 0, 0},
    {KindKeys::WrittenSubtractionsN, Variants::TwoNumbers, 1, "", 1, 99, 0, 0},
};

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
    for (const KindDefaults& defaults : Defaults) {
        if (::Text::EqualsIgnoreCase(kindKey, defaults.item)) {
            WriteDefaults(list, row, defaults);
            return true;
        }
    }
    return false;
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
