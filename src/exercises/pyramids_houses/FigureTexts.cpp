/*
 * Sizing and cell text shared by the pyramid and house renderers. Both functions work on the
 * TaskClass passed in.
 */
#include "exercises/pyramids_houses/FigureTexts.h"

#include "model/Field.h"
#include "model/MainWindowModel.h"
#include "model/TaskClass.h"

namespace FigureTexts {

void SizeFigure(TaskClass& renderer, double fieldHeights)
{
    const TaskClass::RowGrid grid = renderer.CurrentRowGrid();
    renderer.FieldWidth = grid.FieldWidth;
    // A field is half as high as it is wide: a field 60 wide is 30 high.
    renderer.FieldHeight = renderer.FieldWidth * 0.5;
    // The content width is split evenly among a row's tasks: 600 wide with 3 tasks a row gives 200
    // each.
    renderer.ContainerWidth = grid.ContentWidth / grid.TasksPerRow;
    renderer.ContainerHeight = renderer.FieldHeight * fieldHeights;
}

void SetCellText(Field& cell, const std::string& value, const TaskClass& renderer)
{
    // The cell takes the renderer's font before its value is shown.
    cell.Font = renderer.Font;
    renderer.ShowCellValue(cell, value);
}

}  // namespace FigureTexts
