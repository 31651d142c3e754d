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

}  // namespace

void Additions_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::AdditionsN, Variants::AdditionN, 1, "", 0, 10, 0, 0});
}

void Subtractions_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::SubtractionsN, Variants::SubtractionN, 1, "", 0, 10, 0, 0});
}

void Multiplications_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::MultiplicationsN, Variants::MultiplicationN, 1, "", 0, 100, 0, 10});
}

void Divisions_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::DivisionsN, Variants::DivisionN, 1, "", 0, 100, 0, 10});
}

void WrittenAdditions_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::WrittenAdditionsN, Variants::TwoNumbers, 1, "", 1, 99, 0, 0});
}

void WrittenSubtractions_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::WrittenSubtractionsN, Variants::TwoNumbers, 1, "", 1, 99, 0, 0});
}

void WrittenMultiplications_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::WrittenMultiplicationsN, Variants::TwoByOne, 1, "", 1, 99, 0, 0});
}

void Pyramids_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::Pyramids, Variants::SmallPyramid, 1, "", 0, 20, 0, 0});
}

void Houses_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::Houses, Variants::TwoNumbers, 1, "", 0, 20, 0, 0});
}

void Grids_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::Grids, "", 1, Variants::OperationAddition, 0, 20, 0, 10});
}

void Circles_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::Circles, "", 1, Variants::OperationAddition, 0, 20, 0, 10});
}

void Triangles_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::Triangles, "", 1, Variants::OperationAddition, 0, 20, 0, 10});
}

void Chains_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::Chains, "", 1, "", 0, 50, 0, 0});
}

void MissingOperators_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::MissingOperators, Variants::MissingPlusMinus, 1, "", 0, 20, 0, 0});
}

void Neighbours_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::Neighbours, Variants::Grid3x3, 1, "", 0, 50, 0, 10});
}

void Operators_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::Operators, "", 1, Variants::OperationAdditionSubtraction, 1, 100, 2, 10});
}

void CompareNumbers_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::CompareNumbers, Variants::CompareAB, 1, "", 0, 10, 0, 10});
}

void Text_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::Text, "", 0, "", 0, 0, 0, 0, false, true});
}

void Group_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::Group, "", 0, "", 0, 0, 0, 0, true, true});
}

void EmptyRow_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::EmptyRow, "", 0, "", 0, 0, 0, 0});
}

void HorizontalLine_AddSettings(ListBox& list, std::int64_t row)
{
    WriteDefaults(list, row, {KindKeys::HorizontalLine, "", 0, "", 0, 0, 0, 0});
}

void PageBreak_AddSettings(ListBox& list, std::int64_t row)
{
    // Unlike the other layout items, a page break has mode 1.
    WriteDefaults(list, row, {KindKeys::PageBreak, "", 1, "", 0, 0, 0, 0});
}

bool AddSettings(ListBox& list, std::int64_t row, std::string_view kindKey)
{
    using Operation = void (*)(ListBox&, std::int64_t);
    static constexpr std::array<std::pair<std::string_view, Operation>, 22> byKind = {{
        {KindKeys::AdditionsN, Additions_AddSettings},
        {KindKeys::Chains, Chains_AddSettings},
        {KindKeys::Circles, Circles_AddSettings},
        {KindKeys::CompareNumbers, CompareNumbers_AddSettings},
        {KindKeys::DivisionsN, Divisions_AddSettings},
        {KindKeys::EmptyRow, EmptyRow_AddSettings},
        {KindKeys::Grids, Grids_AddSettings},
        {KindKeys::Group, Group_AddSettings},
        {KindKeys::HorizontalLine, HorizontalLine_AddSettings},
        {KindKeys::Houses, Houses_AddSettings},
        {KindKeys::MissingOperators, MissingOperators_AddSettings},
        {KindKeys::MultiplicationsN, Multiplications_AddSettings},
        {KindKeys::Neighbours, Neighbours_AddSettings},
        {KindKeys::Operators, Operators_AddSettings},
        {KindKeys::PageBreak, PageBreak_AddSettings},
        {KindKeys::Pyramids, Pyramids_AddSettings},
        {KindKeys::SubtractionsN, Subtractions_AddSettings},
        {KindKeys::Text, Text_AddSettings},
        {KindKeys::Triangles, Triangles_AddSettings},
        {KindKeys::WrittenAdditionsN, WrittenAdditions_AddSettings},
        {KindKeys::WrittenMultiplicationsN, WrittenMultiplications_AddSettings},
        {KindKeys::WrittenSubtractionsN, WrittenSubtractions_AddSettings},
    }};
    for (const auto& [key, operation] : byKind) {
        if (::Text::EqualsIgnoreCase(kindKey, key)) {
            operation(list, row);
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
