#pragma once

#include "model/CellsContainer.h"

// Draws one operation table: a frame, the task label and sixteen boxed
// cells, four rows of four, with the sign in the top-left corner.
class GridContainer : public CellsContainer<16> {
public:
    GridContainer();

    void CalculateDimensions() override;

protected:
    void DrawFigure(Group2D& task) override;
};
