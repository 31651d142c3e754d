/*
 * Draws one task of a container type. DrawTask makes the cells, sizes them and reads their values
 * and visibility from the task's texts. It then stacks the frame, label and figure in one group
 * and places it on the worksheet's last page. The cells, their values and their key reader all
 * come from Cells().
 */
#include "model/TaskContainer.h"

#include <algorithm>
#include <cmath>

#include "model/CellKeys.h"
#include "model/Field.h"
#include "model/MainWindowModel.h"
#include "model/Number.h"
#include "platform/ScenePool.h"

void TaskContainer::InitializeArrays()
{
    NewCells(Cells().Fields);
}

void TaskContainer::getNumbers(const std::string& content)
{
    const CellSet cells = Cells();
    // A cell set without a key reader leaves the values as they were.
    if (cells.Keys) cells.Keys->ReadValues(content, cells.Values);
}

void TaskContainer::getVisibility(const std::string& visibility)
{
    const CellSet cells = Cells();
    if (cells.Keys) cells.Keys->ReadVisibility(visibility, cells.Fields);
}

void TaskContainer::DrawTask(const std::string& content, const std::string& visibility, std::size_t shapes)
{
    auto task = ScenePool::Make<Group2D>();
    if (shapes > 0) task->Reserve(shapes);
    // The cells must exist before values and visibility are read into them.
    InitializeArrays();
    CalculateDimensions();
    getNumbers(content);
    getVisibility(visibility);

    task->Append(DrawContainer());

    // The label is a separate Number built for the same worksheet: it takes the page values but
    // not this task's look.
    Number label;
    label.Constructor(Window());
    label.ItemNumber = ItemNumber;
    task->Append(label.DrawItem());

    DrawFigure(*task);
    AttachGraphics(task);
}

void TaskContainer::SizeRowTask(int fewerTasks)
{
    // A nonsensical content width sizes nothing rather than spreading NaN.
    const double width = std::isfinite(realContentWidth) && realContentWidth > 0 ? realContentWidth : 0;
    // The orientation and layout mode of the worksheet as they are now; the
    // renderer's own copies without a worksheet.
    const int tasksPerRow = theWindow ? TasksPerRowFor(theWindow->wsPagesetupLandscape, theWindow->LayoutMode)
                                      : TasksPerRowFor(wsPagesetupLandscape, Layoutmode);
    // Content width 540, portrait "normal": 2 per row, so FieldWidth 540 / 12 = 45, FieldHeight
    // 22.5 and ContainerWidth 270.
    FieldWidth = width / (6.0 * tasksPerRow);
    FieldHeight = 0.5 * FieldWidth;
    // fewerTasks widens the container by counting fewer tasks per row; with 2 per row, 1 gives 540
    // / 1 = 540.
    ContainerWidth = width / (tasksPerRow - fewerTasks);
}

void TaskContainer::NewCells(std::span<std::shared_ptr<Field>> cells) const
{
    if (cells.empty()) return;
    // One block for all of them, which each cell's pointer keeps alive.
    const auto block = std::make_shared_for_overwrite<Field[]>(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Each pointer shares ownership of the whole block but points at its own element.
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
    // Cells or values past the shorter span are left untouched.
    const std::size_t count = std::min(cells.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        Field& cell = *cells[i];
        ShowCellValue(cell, values[i]);
        // The font shows only in a cell with a text.
        if (!cell.Text.empty()) cell.Font = Font;
    }
}

void TaskContainer::AppendCell(Group2D& task, Field& cell, double width, double height, double x, double y)
{
    // Width and height go onto the cell before it draws at (x, y) within the task's group.
    cell.ContainerWidth = width;
    cell.ContainerHeight = height;
    task.Append(cell.drawFieldAt(x, y));
}
