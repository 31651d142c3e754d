#include "exercises/pyramids_houses/FigureTexts.h"


#include "model/Field.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/TaskClass.h"

namespace FigureTexts {

namespace {
void AppendElement(std::string& text, std::string_view name, std::string_view suffix, std::string_view value)
{
    text += "<field_";
    text += name;
    text += suffix;
    text += '>';
    text += value;
    text += "</field_";
    text += name;
    text += suffix;
    text += '>';
}
}  // namespace

void AppendContent(std::string& text, std::string_view name, std::string_view value)
{
    AppendElement(text, name, "_content", value);
}

void AppendVisibility(std::string& text, std::string_view name, bool shown)
{
    AppendElement(text, name, "_contentvisible", M_TextProcessing::BoolText(shown));
}

void SizeFigure(TaskClass& renderer, double fieldHeights)
{
    const TaskClass::RowGrid grid = renderer.CurrentRowGrid();
    renderer.FieldWidth = grid.FieldWidth;
    renderer.FieldHeight = renderer.FieldWidth * 0.5;
    renderer.ContainerWidth = grid.ContentWidth / grid.TasksPerRow;
    renderer.ContainerHeight = renderer.FieldHeight * fieldHeights;
}

void SetCellText(Field& cell, const std::string& value, const TaskClass& renderer)
{
    cell.Font = renderer.Font;
    renderer.ShowCellValue(cell, value);
}

}  // namespace FigureTexts
