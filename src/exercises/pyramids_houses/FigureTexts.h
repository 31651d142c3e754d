#pragma once

#include <string>

class Field;
class TaskClass;

// What the pyramid and house renderers share: the sizing of the figure and
// the text of one cell.
namespace FigureTexts {

// Sets FieldWidth, FieldHeight (half of it) and ContainerWidth from the
// content width and the worksheet's orientation and layout mode as they are
// now, and ContainerHeight to `fieldHeights` field heights. A layout mode
// other than "compact" lays out as "normal", so sizes stay finite.
void SizeFigure(TaskClass& renderer, double fieldHeights);

// Gives a cell the renderer's font and what it shows.
void SetCellText(Field& cell, const std::string& value, const TaskClass& renderer);

}  // namespace FigureTexts
