#include "layout/KindRenderers.h"

#include <string>

#include "exercises/column/WrittenAdditionNContainer.h"
#include "exercises/column/WrittenMultiplicationNContainer.h"
#include "exercises/column/WrittenSubtractionNContainer.h"
#include "exercises/figures/ChainContainer.h"
#include "exercises/figures/CircleContainer.h"
#include "exercises/figures/GridContainer.h"
#include "exercises/figures/TriangleContainer.h"
#include "exercises/neighbours/NeighbourContainer.h"
#include "exercises/operators/CompareNumbersContainer.h"
#include "exercises/operators/MissingOperatorContainer.h"
#include "exercises/operators/OperatorContainer.h"
#include "exercises/pyramids_houses/HouseContainer.h"
#include "exercises/pyramids_houses/PyramidContainer.h"
#include "exercises/row_arithmetic/AdditionContainerN.h"
#include "exercises/row_arithmetic/DivisionContainerN.h"
#include "exercises/row_arithmetic/MultiplicationContainerN.h"
#include "exercises/row_arithmetic/SubtractionContainerN.h"
#include "layout/EmptyRowContainer.h"
#include "layout/GroupContainer.h"
#include "layout/LineContainer.h"
#include "layout/PageBreakContainer.h"
#include "layout/TextContainer.h"
#include "model/KindKeys.h"
#include "model/LB_WorksheetItems_Row.h"
#include "model/MainWindowModel.h"
#include "model/TaskClass.h"
#include "platform/Text.h"

namespace {

using Role = KindRenderer::Role;
using Row = LB_WorksheetItems_Row;

const std::string& StoredContent(const Row& row, int task)
{
    switch (task) {
    case 1: return row.Item_2_Content;
    case 2: return row.Item_3_Content;
    case 3: return row.Item_4_Content;
    default: return row.Item_1_Content;
    }
}

const std::string& StoredVisibility(const Row& row, int task)
{
    switch (task) {
    case 1: return row.Item_2_ContentVisible;
    case 2: return row.Item_3_ContentVisible;
    case 3: return row.Item_4_ContentVisible;
    default: return row.Item_1_ContentVisible;
    }
}

// --- Sizing through a renderer ---------------------------------------------

// The row's variant may choose the figure, and with it the height.
template <class Renderer>
double SizeWith(MainWindowModel& window, const Row& row)
{
    Renderer renderer;
    renderer.Constructor(&window);
    renderer.Type = row.Type;
    renderer.CalculateDimensions();
    return renderer.ContainerHeight;
}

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

// --- Drawing ---------------------------------------------------------------

// The renderer made for the worksheet, with the row's settings and numbers,
// where the page flow puts it.
void Place(TaskClass& renderer, MainWindowModel& window, const TaskPlacement& placement)
{
    renderer.Constructor(&window);
    renderer.ContainerXPos = placement.XPos;
    renderer.ContainerYPos = placement.YPos;
    renderer.CurrentNumber = placement.CurrentNumber;
    renderer.ItemNumber = placement.ItemNumber;
    renderer.Type = placement.Row->Type;
    renderer.Mode = placement.Row->Mode;
    renderer.Font = placement.Font;
}

template <class Renderer>
void DrawTask(MainWindowModel& window, const TaskPlacement& placement)
{
    const Row& row = *placement.Row;
    Renderer renderer;
    Place(renderer, window, placement);
    renderer.DrawItem(StoredContent(row, placement.Task), StoredVisibility(row, placement.Task));
    if (placement.DrawRowNumber) renderer.DrawCurrentNumber();
}

void DrawGroup(MainWindowModel& window, const TaskPlacement& placement)
{
    GroupContainer renderer;
    Place(renderer, window, placement);
    TakeTextSettings(renderer, *placement.Row);
    renderer.DrawItem();
    renderer.DrawCurrentNumber();
}

void DrawText(MainWindowModel& window, const TaskPlacement& placement)
{
    TextContainer renderer;
    Place(renderer, window, placement);
    TakeTextSettings(renderer, *placement.Row);
    renderer.Alignment = placement.Row->Alignment;
    renderer.DrawItem();
    renderer.DrawCurrentNumber();
}

template <class Renderer>
void DrawSeparator(MainWindowModel& window, const TaskPlacement& placement)
{
    Renderer renderer;
    Place(renderer, window, placement);
    renderer.DrawItem();
    renderer.DrawCurrentNumber();
}

// A page break shows only its row number; the page flow ends the page.
void DrawPageBreak(MainWindowModel& window, const TaskPlacement& placement)
{
    PageBreakContainer renderer;
    Place(renderer, window, placement);
    renderer.DrawCurrentNumber();
}

// --- Tasks per row ---------------------------------------------------------

// The standard row, less the tasks that the kind's wide tasks take.
template <class Renderer>
int TasksPerRowOf(const MainWindowModel& window, const Row& row)
{
    return KindRenderers::StandardTasksPerRow(window) - Renderer::FewerTasksPerRow(row.Type);
}

template <class Renderer>
KindRenderer Exercise(std::string_view key)
{
    return KindRenderer{key, Role::Exercise, SizeWith<Renderer>, DrawTask<Renderer>, TasksPerRowOf<Renderer>};
}

const std::array<KindRenderer, 22> Table = {
    Exercise<AdditionContainerN>(KindKeys::AdditionsN),
    Exercise<SubtractionContainerN>(KindKeys::SubtractionsN),
    Exercise<MultiplicationContainerN>(KindKeys::MultiplicationsN),
    Exercise<DivisionContainerN>(KindKeys::DivisionsN),
    Exercise<WrittenAdditionNContainer>(KindKeys::WrittenAdditionsN),
    Exercise<WrittenSubtractionNContainer>(KindKeys::WrittenSubtractionsN),
    Exercise<WrittenMultiplicationNContainer>(KindKeys::WrittenMultiplicationsN),
    Exercise<PyramidContainer>(KindKeys::Pyramids),
    Exercise<HouseContainer>(KindKeys::Houses),
    Exercise<NeighbourContainer>(KindKeys::Neighbours),
    Exercise<GridContainer>(KindKeys::Grids),
    Exercise<CircleContainer>(KindKeys::Circles),
    Exercise<TriangleContainer>(KindKeys::Triangles),
    Exercise<ChainContainer>(KindKeys::Chains),
    Exercise<OperatorContainer>(KindKeys::Operators),
    Exercise<MissingOperatorContainer>(KindKeys::MissingOperators),
    Exercise<CompareNumbersContainer>(KindKeys::CompareNumbers),
    // Layout items.
    KindRenderer{KindKeys::Group, Role::Group, SizeTextItem<GroupContainer>, DrawGroup, nullptr},
    KindRenderer{KindKeys::Text, Role::Text, SizeTextItem<TextContainer>, DrawText, nullptr},
    KindRenderer{KindKeys::EmptyRow, Role::Separator, SizeWith<EmptyRowContainer>, DrawSeparator<EmptyRowContainer>,
                 nullptr},
    KindRenderer{KindKeys::HorizontalLine, Role::Separator, SizeWith<LineContainer>, DrawSeparator<LineContainer>,
                 nullptr},
    KindRenderer{KindKeys::PageBreak, Role::PageBreak, nullptr, DrawPageBreak, nullptr},
};

}  // namespace

namespace KindRenderers {

const std::array<KindRenderer, 22>& All()
{
    return Table;
}

const KindRenderer* Find(std::string_view key)
{
    for (const auto& entry : Table)
        if (Text::EqualsIgnoreCase(entry.Key, key)) return &entry;
    return nullptr;
}

int StandardTasksPerRow(const MainWindowModel& window)
{
    return TaskClass::TasksPerRowFor(window.wsPagesetupLandscape, window.LayoutMode);
}

}  // namespace KindRenderers
