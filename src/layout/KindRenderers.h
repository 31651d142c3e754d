#pragma once

#include <string>

#include "layout/KindRenderer.h"
#include "layout/TaskPlacement.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/MainWindowModel.h"
#include "model/TaskClass.h"

// The renderers the table of all kinds chooses from: one made from an
// exercise kind's task renderer class, and those of the layout items.
namespace KindRenderers {

// Tasks side by side in an exercise row: 2 in portrait "normal", 3 in
// portrait "compact" and landscape "normal", 4 in landscape "compact". Any
// layout mode other than "compact" counts as "normal".
int StandardTasksPerRow(const MainWindowModel& window);

// The renderer made for the worksheet, with the row's settings and numbers,
// where the page flow puts it.
void Place(TaskClass& renderer, MainWindowModel& window, const TaskPlacement& placement);
// The content and visibility texts of a stored task, from 0.
const std::string& StoredContent(const LB_WorksheetItems_Row& row, int task);
const std::string& StoredVisibility(const LB_WorksheetItems_Row& row, int task);

// The row's variant may choose the figure, and with it the height.
template <class Renderer>
double SizeWith(MainWindowModel& window, const LB_WorksheetItems_Row& row)
{
    Renderer renderer;
    renderer.Constructor(&window);
    renderer.Type = row.Type;
    renderer.CalculateDimensions();
    return renderer.ContainerHeight;
}

template <class Renderer>
void DrawTask(MainWindowModel& window, const TaskPlacement& placement)
{
    const LB_WorksheetItems_Row& row = *placement.Row;
    Renderer renderer;
    Place(renderer, window, placement);
    renderer.DrawItem(StoredContent(row, placement.Task), StoredVisibility(row, placement.Task));
    if (placement.DrawRowNumber) renderer.DrawCurrentNumber();
}

// The standard row, less the tasks that the kind's wide tasks take.
template <class Renderer>
int TasksPerRowOf(const MainWindowModel& window, const LB_WorksheetItems_Row& row)
{
    return StandardTasksPerRow(window) - Renderer::FewerTasksPerRow(row.Type);
}

// An exercise kind, drawn task by task by its task renderer class.
template <class Renderer>
constexpr KindRenderer ForExercise()
{
    return KindRenderer{KindRenderer::Role::Exercise, SizeWith<Renderer>, DrawTask<Renderer>, TasksPerRowOf<Renderer>};
}

// The layout items' own steps.
double SizeText(MainWindowModel& window, const LB_WorksheetItems_Row& row);
double SizeGroup(MainWindowModel& window, const LB_WorksheetItems_Row& row);
double SizeEmptyRow(MainWindowModel& window, const LB_WorksheetItems_Row& row);
double SizeHorizontalLine(MainWindowModel& window, const LB_WorksheetItems_Row& row);
void DrawText(MainWindowModel& window, const TaskPlacement& placement);
void DrawGroup(MainWindowModel& window, const TaskPlacement& placement);
void DrawEmptyRow(MainWindowModel& window, const TaskPlacement& placement);
void DrawHorizontalLine(MainWindowModel& window, const TaskPlacement& placement);
void DrawPageBreak(MainWindowModel& window, const TaskPlacement& placement);

inline constexpr KindRenderer ForText{KindRenderer::Role::Text, SizeText, DrawText, nullptr};
inline constexpr KindRenderer ForGroup{KindRenderer::Role::Group, SizeGroup, DrawGroup, nullptr};
inline constexpr KindRenderer ForEmptyRow{KindRenderer::Role::Separator, SizeEmptyRow, DrawEmptyRow, nullptr};
inline constexpr KindRenderer ForHorizontalLine{KindRenderer::Role::Separator, SizeHorizontalLine, DrawHorizontalLine,
                                                nullptr};
// A page break takes no height: the page flow ends the page.
inline constexpr KindRenderer ForPageBreak{KindRenderer::Role::PageBreak, nullptr, DrawPageBreak, nullptr};

}  // namespace KindRenderers
