#include "exercises/row_arithmetic/RowArithmeticContainerN.h"

#include <string_view>

#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"
#include "model/MainWindowModel.h"
#include "model/Number.h"

namespace {
// Task text keys of the five boxes, left to right.
constexpr std::array<std::string_view, 5> FieldKeys = {"field_n1", "field_op1", "field_n2", "field_op2",
                                                       "field_n3"};
}  // namespace

void RowArithmeticContainerN::CalculateDimensions()
{
    const RowGrid grid = CurrentRowGrid();
    FieldWidth = grid.FieldWidth;
    FieldHeight = 0.5 * FieldWidth;
    ContainerWidth = grid.ContentWidth / grid.TasksPerRow;
    ContainerHeight = 1.5 * FieldHeight;
}

void RowArithmeticContainerN::getNumbers(const std::string& content)
{
    const M_TextProcessing::ParsedKeys parsed(content);
    for (std::size_t i = 0; i < FieldKeys.size(); ++i)
        NumbersArray[i] = parsed.Value(std::string(FieldKeys[i]) + "_content");
}

void RowArithmeticContainerN::getVisibility(const std::string& visibility)
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    for (std::size_t i = 0; i < FieldKeys.size(); ++i) {
        if (!FieldsArray[i]) continue;
        FieldsArray[i]->ContentVisible = M_TextProcessing::IsVisible(
            parsed.Value(std::string(FieldKeys[i]) + "_contentvisible"));
    }
}

void RowArithmeticContainerN::InitializeArrays()
{
    for (auto& slot : FieldsArray) {
        slot = std::make_shared<Field>();
        slot->Constructor(Window());
    }
}

void RowArithmeticContainerN::DrawItem(const std::string& content, const std::string& visibility)
{
    auto task = std::make_shared<Group2D>();
    InitializeArrays();
    CalculateDimensions();
    getNumbers(content);
    getVisibility(visibility);

    task->Append(DrawContainer());

    Number label;
    label.Constructor(Window());
    label.ItemNumber = ItemNumber;
    task->Append(label.DrawItem());

    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& box = *FieldsArray[i];
        box.Font = Font;
        ShowCellValue(box, NumbersArray[i]);
    }

    // Boxes start this many field widths from the frame's left edge (0.9),
    // leaving room for the label; a zero width has no room to share.
    const double offset = FieldWidth > 0 ? ContainerWidth / FieldWidth * 0.5 - 2.1 : 0.9;
    for (std::size_t k = 0; k < FieldsArray.size(); ++k) {
        Field& box = *FieldsArray[k];
        box.ContainerWidth = FieldWidth;
        box.ContainerHeight = FieldHeight;
        box.BorderColor = 0x000000;
        auto cell = box.drawField();
        cell->X = (static_cast<double>(k) + offset) * FieldWidth;
        cell->Y = 0.25 * FieldHeight;
        task->Append(cell);
    }

    AttachGraphics(task);
}
