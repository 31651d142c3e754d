#include "exercises/figures/GridContainer.h"

#include <string_view>

#include "exercises/figures/GridCircleSizes.h"
#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"
#include "model/Number.h"

namespace {
// Task text keys of the cells, row by row.
constexpr std::array<std::string_view, 16> FieldKeys = {
    "field_op",    "field_h1",    "field_h2",    "field_h3",    "field_v1",    "field_h1_v1",
    "field_h2_v1", "field_h3_v1", "field_v2",    "field_h1_v2", "field_h2_v2", "field_h3_v2",
    "field_v3",    "field_h1_v3", "field_h2_v3", "field_h3_v3"};
}  // namespace

void GridContainer::CalculateDimensions()
{
    FieldWidth = GridCircleSizes::FieldWidth(*this);
    FieldHeight = 0.5 * FieldWidth;
    ContainerWidth = 6 * FieldWidth;
    ContainerHeight = 5 * FieldHeight;
}

void GridContainer::getNumbers(const std::string& content)
{
    const M_TextProcessing::ParsedKeys parsed(content);
    for (std::size_t i = 0; i < FieldKeys.size(); ++i)
        NumbersArray[i] = parsed.Value(std::string(FieldKeys[i]) + "_content");
}

void GridContainer::getVisibility(const std::string& visibility)
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    for (std::size_t i = 0; i < FieldKeys.size(); ++i) {
        if (!FieldsArray[i]) continue;
        FieldsArray[i]->ContentVisible = M_TextProcessing::IsVisible(
            parsed.Value(std::string(FieldKeys[i]) + "_contentvisible"));
    }
}

void GridContainer::InitializeArrays()
{
    for (auto& slot : FieldsArray) {
        slot = std::make_shared<Field>();
        slot->Constructor(Window());
    }
}

void GridContainer::DrawItem(const std::string& content, const std::string& visibility)
{
    auto task = std::make_shared<Group2D>();
    InitializeArrays();
    CalculateDimensions();
    getNumbers(content);
    getVisibility(visibility);

    task->Append(DrawContainer());

    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& cell = *FieldsArray[i];
        cell.Font = Font;
        ShowCellValue(cell, NumbersArray[i]);
    }

    Number label;
    label.Constructor(Window());
    label.ItemNumber = ItemNumber;
    task->Append(label.DrawItem());

    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& cell = *FieldsArray[i];
        cell.ContainerWidth = FieldWidth;
        cell.ContainerHeight = FieldHeight;
        cell.BorderColor = 0x000000;
        auto group = cell.drawField();
        const std::size_t row = i / 4;
        const std::size_t column = i % 4;
        // The head row stands a point above the results and the head column
        // a point left of them.
        group->X = column == 0 ? FieldWidth - 1 : static_cast<double>(column + 1) * FieldWidth;
        group->Y = row == 0 ? 0.5 * FieldHeight - 1 : (static_cast<double>(row) + 0.5) * FieldHeight;
        task->Append(group);
    }

    AttachGraphics(task);
}
