#include "exercises/pyramids_houses/FigureTexts.h"

#include <cmath>

#include "model/Field.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/TaskClass.h"
#include "platform/Text.h"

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
    // A nonsensical content width sizes nothing rather than spreading NaN.
    const double w =
        std::isfinite(renderer.realContentWidth) && renderer.realContentWidth > 0 ? renderer.realContentWidth : 0;
    const MainWindowModel* window = renderer.Window();
    const bool landscape = window ? window->wsPagesetupLandscape : renderer.wsPagesetupLandscape;
    const std::string& mode = window ? window->LayoutMode : renderer.Layoutmode;
    const bool compact = Text::EqualsIgnoreCase(mode, "compact");

    double divisor = 12;
    int tasksPerRow = 2;
    if (landscape != compact) {
        divisor = 18;
        tasksPerRow = 3;
    } else if (landscape) {
        divisor = 24;
        tasksPerRow = 4;
    }

    renderer.FieldWidth = w / divisor;
    renderer.FieldHeight = renderer.FieldWidth * 0.5;
    renderer.ContainerWidth = w / tasksPerRow;
    renderer.ContainerHeight = renderer.FieldHeight * fieldHeights;
}

void SetCellText(Field& cell, const std::string& value, const TaskClass& renderer, bool showSolution)
{
    cell.Font = renderer.Font;
    if (cell.ContentVisible) {
        cell.TextColor = renderer.TextColor;
        cell.Text = value;
    } else if (showSolution) {
        cell.TextColor = renderer.SolutionTextColor;
        cell.Text = value;
    } else {
        cell.Text.clear();
    }
}

}  // namespace FigureTexts
