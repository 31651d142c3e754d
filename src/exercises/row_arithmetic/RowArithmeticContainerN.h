#pragma once

#include "model/CellsContainer.h"

// Draws one equation written in a row: a frame, the task label and five
// equal boxes (number, sign, number, sign, number). The four row arithmetic
// renderers differ only in their names; the signs come from the task text.
class RowArithmeticContainerN : public CellsContainer<5> {
public:
    RowArithmeticContainerN();

    void CalculateDimensions() override;

protected:
    void DrawFigure(Group2D& task) override;
};
