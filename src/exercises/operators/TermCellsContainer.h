#pragma once

#include "model/CellsContainer.h"

// The seven term cells that the renderers of missing operators and of
// comparisons share: n1, op1, n2, op2, n3, op3, n4, read from the task text
// and drawn as one row of equal boxes inside the task's frame.
class TermCellsContainer : public CellsContainer<7> {
protected:
    TermCellsContainer();

    // The fields and the task's share of a row that shows `fewerTasks` tasks
    // fewer than the standard row; the task is one and a half fields high.
    void SizeTerms(int fewerTasks);
    // Shows the cells' values and draws the first `count` cells side by
    // side, the first `start` field widths from the task's left edge.
    void AppendCells(Group2D& task, int count, double start);
};
