#pragma once

#include "model/CellsContainer.h"

// The seven term cells that the renderers of missing operators and of
// comparisons share: n1, op1, n2, op2, n3, op3, n4, read from the task text
// and drawn as one row of equal boxes inside the task's frame.
class TermCellsContainer : public CellsContainer<7> {
public:
    // The task is one and a half fields high.
    void CalculateDimensions() override;

protected:
    TermCellsContainer();

    // Shows the cells' values and draws the first `count` cells side by
    // side, the first `start` field widths from the task's left edge.
    void AppendCells(Group2D& task, int count, double start);
};
