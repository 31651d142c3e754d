#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Field;
class TaskClass;

// What the pyramid and house generators and renderers share: the elements of
// their task texts, the sizing of the figure and the text of one cell.
namespace FigureTexts {

// "<field_NAME_content>value</field_NAME_content>"
void AppendContent(std::string& text, std::string_view name, std::string_view value);
// "<field_NAME_contentvisible>True</field_NAME_contentvisible>" or False.
void AppendVisibility(std::string& text, std::string_view name, bool shown);

// Sets FieldWidth, FieldHeight (half of it) and ContainerWidth from the
// content width and the worksheet's orientation and layout mode as they are
// now, and ContainerHeight to `fieldHeights` field heights. A layout mode
// other than "compact" lays out as "normal", so sizes stay finite.
void SizeFigure(TaskClass& renderer, double fieldHeights);

// Gives a cell the renderer's font and what it shows.
void SetCellText(Field& cell, const std::string& value, const TaskClass& renderer);

}  // namespace FigureTexts
