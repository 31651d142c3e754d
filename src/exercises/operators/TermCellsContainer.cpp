/*
 * Sizes and draws the seven term cells of a row task as one line of boxes.
 */
#include "exercises/operators/TermCellsContainer.h"

namespace {
// Same keys and order as the task texts OperatorsDraws writes.
const CellKeys Keys = {"n1", "op1", "n2", "op2", "n3", "op3", "n4"};
}  // namespace

TermCellsContainer::TermCellsContainer() : CellsContainer(Keys) {}

void TermCellsContainer::SizeTerms(int fewerTasks)
{
    SizeRowTask(fewerTasks);
    ContainerHeight = 1.5 * FieldHeight;
}

void TermCellsContainer::AppendCells(Group2D& task, int count, double start)
{
    ShowCellValues();
    for (int k = 0; k < count; ++k) {
        // count must be at most seven, the size of FieldsArray.
        Field& cell = *FieldsArray[static_cast<std::size_t>(k)];
        cell.BorderColor = 0x000000;
        // Cell k sits (start + k) field widths in, so start 1 and k 2 give 3. It sits a quarter
        // field down, centring it in the task, which is 1.5 fields high.
        AppendCell(task, cell, FieldWidth, FieldHeight, (start + k) * FieldWidth, 0.25 * FieldHeight);
    }
}
