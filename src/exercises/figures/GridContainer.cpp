#include "exercises/figures/GridContainer.h"

namespace {
// The cells row by row: the sign, the head row, then each further row with
// its head first.
const CellKeys Keys = {"op", "h1",    "h2",    "h3",    "v1", "h1_v1", "h2_v1", "h3_v1",
                       "v2", "h1_v2", "h2_v2", "h3_v2", "v3", "h1_v3", "h2_v3", "h3_v3"};
}  // namespace

GridContainer::GridContainer() : CellsContainer(Keys) {}

void GridContainer::CalculateDimensions()
{
    SizeRowTask();
    ContainerHeight = 5 * FieldHeight;
}

void GridContainer::DrawFigure(Group2D& task)
{
    ShowCellValues();
    for (std::size_t i = 0; i < FieldsArray.size(); ++i) {
        Field& cell = *FieldsArray[i];
        cell.BorderColor = 0x000000;
        const std::size_t row = i / 4;
        const std::size_t column = i % 4;
        // The head row stands a point above the results and the head column
        // a point left of them.
        const double x = column == 0 ? FieldWidth - 1 : static_cast<double>(column + 1) * FieldWidth;
        const double y = row == 0 ? 0.5 * FieldHeight - 1 : (static_cast<double>(row) + 0.5) * FieldHeight;
        AppendCell(task, cell, FieldWidth, FieldHeight, x, y);
    }
}
