#pragma once

#include "model/CellsContainer.h"

// Draws one calculation triangle: the corner numbers inside, a boxed number
// outside each side, the operation sign below, with frame and task label.
// Its cells: the sign, corners 1 to 3, sides 1 to 3.
class TriangleContainer : public CellsContainer<7> {
public:
    TriangleContainer();

    void CalculateDimensions() override;

protected:
    void DrawFigure(Group2D& task) override;
};
