#pragma once

#include "model/CellsContainer.h"

// Draws one operator ring: four number boxes at the corners of a square,
// four operation ovals on its sides and four arrows leading clockwise from
// each number to the next.
class OperatorContainer : public CellsContainer<8> {
public:
    OperatorContainer();

    void CalculateDimensions() override;

protected:
    void DrawFigure(Group2D& task) override;
};
