/*
 * Holds the size and draw steps of the layout items, plus Place, StoredContent and
 * StoredVisibility, which the header's exercise templates also use. Sizing builds a throwaway
 * renderer, gives it the window and the row's settings, runs CalculateDimensions and reads
 * ContainerHeight. Drawing always calls Place first, then any kind-specific settings, then
 * DrawItem and the row number. Text and group sizing copy the text settings themselves because
 * sizing runs without a placement.
 */
#include "layout/KindRenderers.h"

#include "layout/EmptyRowContainer.h"
#include "layout/GroupContainer.h"
#include "layout/LineContainer.h"
#include "layout/PageBreakContainer.h"
#include "layout/TextContainer.h"

namespace KindRenderers {

namespace {

using Row = LB_WorksheetItems_Row;

// The settings a text or group item is measured and drawn in.
void TakeTextSettings(TaskClass& renderer, const Row& row)
{
    renderer.FontSize = row.FontSize;
    renderer.TextColor = row.TextColor;
    renderer.TextBold = row.TextBold;
    renderer.TextItalic = row.TextItalic;
    renderer.TextUnderline = row.TextUnderline;
    renderer.ItemContent = row.Item_1_Content;
}

template <class Renderer>
double SizeTextItem(MainWindowModel& window, const Row& row)
{
    Renderer renderer;
    renderer.Constructor(&window);
    renderer.Font = window.CheckFont(row.Font);
    TakeTextSettings(renderer, row);
    renderer.CalculateDimensions();
    return renderer.ContainerHeight;
}

// Unlike DrawTask, this always draws the row number; it does not check placement.DrawRowNumber.
template <class Renderer>
void DrawSeparator(MainWindowModel& window, const TaskPlacement& placement)
{
    Renderer renderer;
    Place(renderer, window, placement);
    renderer.DrawItem();
    renderer.DrawCurrentNumber();
}

}  // namespace

int StandardTasksPerRow(const MainWindowModel& window)
{
    return TaskClass::TasksPerRowFor(window.wsPagesetupLandscape, window.LayoutMode);
}

// Constructor must run first so the renderer is tied to the window before its fields are set. Font
// is assigned last, so the placement's font stands over anything TakeSettings may have set.
void Place(TaskClass& renderer, MainWindowModel& window, const TaskPlacement& placement)
{
    renderer.Constructor(&window);
    renderer.ContainerXPos = placement.XPos;
    renderer.ContainerYPos = placement.YPos;
    renderer.CurrentNumber = placement.CurrentNumber;
    renderer.ItemNumber = placement.ItemNumber;
    renderer.TakeSettings(*placement.Row);
    renderer.Font = placement.Font;
}

// Tasks count from 0, so task 2 gives Item_3_Content. Any value outside 1 to 3, negative ones
// included, falls back to Item_1_Content.
const std::string& StoredContent(const Row& row, int task)
{
    switch (task) {
    case 1: return row.Item_2_Content;
    case 2: return row.Item_3_Content;
    case 3: return row.Item_4_Content;
    default: return row.Item_1_Content;
    }
}

// Uses the same mapping as StoredContent, so a task's content and visibility always come from the
// same slot.
const std::string& StoredVisibility(const Row& row, int task)
{
    switch (task) {
    case 1: return row.Item_2_ContentVisible;
    case 2: return row.Item_3_ContentVisible;
    case 3: return row.Item_4_ContentVisible;
    default: return row.Item_1_ContentVisible;
    }
}

double SizeText(MainWindowModel& window, const Row& row)
{
    return SizeTextItem<TextContainer>(window, row);
}

double SizeGroup(MainWindowModel& window, const Row& row)
{
    return SizeTextItem<GroupContainer>(window, row);
}

double SizeEmptyRow(MainWindowModel& window, const Row& row)
{
    return SizeWith<EmptyRowContainer>(window, row);
}

double SizeHorizontalLine(MainWindowModel& window, const Row& row)
{
    return SizeWith<LineContainer>(window, row);
}

void DrawText(MainWindowModel& window, const TaskPlacement& placement)
{
    TextContainer renderer;
    Place(renderer, window, placement);
    // Runs after Place, so the row's text settings stand over any that TakeSettings may have set.
    // Only text items take Alignment; group titles are always left-aligned.
    TakeTextSettings(renderer, *placement.Row);
    renderer.Alignment = placement.Row->Alignment;
    renderer.DrawItem();
    renderer.DrawCurrentNumber();
}

void DrawGroup(MainWindowModel& window, const TaskPlacement& placement)
{
    GroupContainer renderer;
    Place(renderer, window, placement);
    TakeTextSettings(renderer, *placement.Row);
    renderer.DrawItem();
    renderer.DrawCurrentNumber();
}

void DrawEmptyRow(MainWindowModel& window, const TaskPlacement& placement)
{
    DrawSeparator<EmptyRowContainer>(window, placement);
}

void DrawHorizontalLine(MainWindowModel& window, const TaskPlacement& placement)
{
    DrawSeparator<LineContainer>(window, placement);
}

// A page break shows only its row number; the page flow ends the page.
void DrawPageBreak(MainWindowModel& window, const TaskPlacement& placement)
{
    // There is no DrawItem and no size step, so nothing is drawn but the number.
    PageBreakContainer renderer;
    Place(renderer, window, placement);
    renderer.DrawCurrentNumber();
}

}  // namespace KindRenderers
