#include "exercises/neighbours/NeighbourContainer.h"

#include <cmath>
#include <span>

#include "model/LB_WorksheetItems_Row.h"
#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"
#include "model/MainWindowModel.h"
#include "model/Number.h"
#include "platform/Text.h"

namespace {

bool Is3x3(const std::string& type)
{
    return Text::EqualsIgnoreCase(type, "3 x 3 grid");
}

bool Is4x4(const std::string& type)
{
    return Text::EqualsIgnoreCase(type, "4 x 4 grid");
}

// "field_h<row>_v<column>" with rows and columns from 1.
std::string CellKey(int size, std::size_t index)
{
    std::string key = "field_h";
    key += static_cast<char>('1' + index / static_cast<std::size_t>(size));
    key += "_v";
    key += static_cast<char>('1' + index % static_cast<std::size_t>(size));
    return key;
}

void ReadNumbers(std::span<std::string> numbers, int size, const std::string& content)
{
    const M_TextProcessing::ParsedKeys parsed(content);
    for (std::size_t k = 0; k < numbers.size(); ++k)
        numbers[k] = parsed.Value(CellKey(size, k) + "_content");
}

void ReadVisibility(std::span<std::shared_ptr<Field>> cells, int size, const std::string& visibility)
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (!cells[k]) continue;
        cells[k]->ContentVisible =
            M_TextProcessing::IsVisible(parsed.Value(CellKey(size, k) + "_contentvisible"));
    }
}

void NewCells(std::span<std::shared_ptr<Field>> cells, const MainWindowModel* window)
{
    for (auto& cell : cells) {
        cell = std::make_shared<Field>();
        cell->Constructor(window);
    }
}

}  // namespace

void NeighbourContainer::CalculateDimensions()
{
    // A nonsensical content width sizes nothing rather than spreading NaN.
    const double w = std::isfinite(realContentWidth) && realContentWidth > 0 ? realContentWidth : 0;
    const MainWindowModel* window = Window();
    const bool landscape = window ? window->wsPagesetupLandscape : wsPagesetupLandscape;
    const std::string& mode = window ? window->LayoutMode : Layoutmode;
    // Any mode other than "compact" lays out as "normal", so sizes stay finite.
    const bool compact = Text::EqualsIgnoreCase(mode, "compact");

    int tasksPerRow = 2;
    if (landscape != compact) tasksPerRow = 3;
    else if (landscape && compact) tasksPerRow = 4;

    FieldWidth = w / (6.0 * tasksPerRow);
    FieldHeight = 0.5 * FieldWidth;
    ContainerWidth = w / tasksPerRow;
    if (Is3x3(Type)) ContainerHeight = 4 * FieldHeight;
    if (Is4x4(Type)) ContainerHeight = 5 * FieldHeight;
}

void NeighbourContainer::getNumbers(const std::string& content)
{
    if (Is3x3(Type)) ReadNumbers(NumbersArray3x3, 3, content);
    if (Is4x4(Type)) ReadNumbers(NumbersArray4x4, 4, content);
}

void NeighbourContainer::getVisibility(const std::string& visibility)
{
    if (Is3x3(Type)) ReadVisibility(FieldsArray3x3, 3, visibility);
    if (Is4x4(Type)) ReadVisibility(FieldsArray4x4, 4, visibility);
}

void NeighbourContainer::InitializeArrays()
{
    if (Is3x3(Type)) NewCells(FieldsArray3x3, Window());
    if (Is4x4(Type)) NewCells(FieldsArray4x4, Window());
}

double NeighbourContainer::Size(MainWindowModel& window, const LB_WorksheetItems_Row& row)
{
    NeighbourContainer renderer;
    renderer.Constructor(&window);
    renderer.Type = row.Type;
    renderer.CalculateDimensions();
    return renderer.ContainerHeight;
}

namespace {

// Gives each cell its text by its visibility, then draws the cells as a table
// whose top-left corner is `left` field widths and half a field height into
// the frame.
void DrawTable(Group2D& task, const NeighbourContainer& renderer, std::span<std::shared_ptr<Field>> cells,
               std::span<const std::string> numbers, int size, double left)
{
    for (std::size_t k = 0; k < cells.size(); ++k) {
        Field& cell = *cells[k];
        cell.Font = renderer.Font;
        renderer.ShowCellValue(cell, numbers[k]);
    }

    for (std::size_t k = 0; k < cells.size(); ++k) {
        Field& cell = *cells[k];
        cell.ContainerWidth = renderer.FieldWidth;
        cell.ContainerHeight = renderer.FieldHeight;
        cell.BorderColor = 0x000000;
        auto box = cell.drawField();
        const auto row = static_cast<double>(k / static_cast<std::size_t>(size));
        const auto column = static_cast<double>(k % static_cast<std::size_t>(size));
        box->X = (left + column) * renderer.FieldWidth;
        box->Y = (0.5 + row) * renderer.FieldHeight;
        task.Append(box);
    }
}

}  // namespace

void NeighbourContainer::DrawItem(const std::string& content, const std::string& visibility)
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

    // Both tables lie centred in the frame's six field widths.
    if (Is3x3(Type)) DrawTable(*task, *this, FieldsArray3x3, NumbersArray3x3, 3, 1.5);
    if (Is4x4(Type)) DrawTable(*task, *this, FieldsArray4x4, NumbersArray4x4, 4, 1.0);

    AttachGraphics(task);
}
