#include "exercises/row_arithmetic/RowArithmeticContainerN.h"

namespace {
// The five boxes, left to right.
const CellKeys Keys = {"n1", "op1", "n2", "op2", "n3"};
}  // namespace

RowArithmeticContainerN::RowArithmeticContainerN() : CellsContainer(Keys) {}

void RowArithmeticContainerN::CalculateDimensions()
{
    SizeRowTask();
    ContainerHeight = 1.5 * FieldHeight;
}

void RowArithmeticContainerN::DrawFigure(Group2D& task)
{
    ShowCellValues();

    // Boxes start this many field widths from the frame's left edge (0.9),
    // leaving room for the label; a zero width has no room to share.
    const double offset = FieldWidth > 0 ? ContainerWidth / FieldWidth * 0.5 - 2.1 : 0.9;
    for (std::size_t k = 0; k < FieldsArray.size(); ++k) {
        Field& box = *FieldsArray[k];
        box.BorderColor = 0x000000;
        AppendCell(task, box, FieldWidth, FieldHeight, (static_cast<double>(k) + offset) * FieldWidth,
                   0.25 * FieldHeight);
    }
}
