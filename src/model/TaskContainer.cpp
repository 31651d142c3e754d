#include "model/TaskContainer.h"

#include <algorithm>

#include "model/CellKeys.h"
#include "model/Field.h"
#include "model/Number.h"

void TaskContainer::InitializeArrays()
{
    NewCells(Cells().Fields);
}

void TaskContainer::getNumbers(const std::string& content)
{
    const CellSet cells = Cells();
    if (cells.Keys) cells.Keys->ReadValues(content, cells.Values);
}

void TaskContainer::getVisibility(const std::string& visibility)
{
    const CellSet cells = Cells();
    if (cells.Keys) cells.Keys->ReadVisibility(visibility, cells.Fields);
}

void TaskContainer::DrawItem(const std::string& content, const std::string& visibility)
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

    DrawFigure(*task);
    AttachGraphics(task);
}

void TaskContainer::SizeRowTask(int fewerTasks)
{
    const RowGrid grid = CurrentRowGrid();
    FieldWidth = grid.FieldWidth;
    FieldHeight = 0.5 * FieldWidth;
    ContainerWidth = grid.ContentWidth / (grid.TasksPerRow - fewerTasks);
}

void TaskContainer::NewCells(std::span<std::shared_ptr<Field>> cells) const
{
    if (cells.empty()) return;
    // The cells live in one block that each cell's pointer keeps alive.
    const auto block = std::make_shared<Field[]>(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i] = std::shared_ptr<Field>(block, &block[i]);
        cells[i]->Constructor(Window());
    }
}

void TaskContainer::ShowCellValues()
{
    const CellSet cells = Cells();
    ShowCellValues(cells.Fields, cells.Values);
}

void TaskContainer::ShowCellValues(std::span<const std::shared_ptr<Field>> cells,
                                   std::span<const std::string> values) const
{
    const std::size_t count = std::min(cells.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        Field& cell = *cells[i];
        cell.Font = Font;
        ShowCellValue(cell, values[i]);
    }
}

void TaskContainer::AppendCell(Group2D& task, Field& cell, double width, double height, double x, double y)
{
    cell.ContainerWidth = width;
    cell.ContainerHeight = height;
    auto drawn = cell.drawField();
    drawn->X = x;
    drawn->Y = y;
    task.Append(std::move(drawn));
}
