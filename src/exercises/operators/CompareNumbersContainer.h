#pragma once

#include "exercises/operators/TermCellsContainer.h"

// Draws one comparison of "Compare numbers": the cells of its two terms and
// the relation between them, three, five or seven as the Type says.
class CompareNumbersContainer : public TermCellsContainer {
public:
    // Sizes the cells and the slot; the height does not depend on the Type.
    void CalculateDimensions() override;

protected:
    void DrawFigure(Group2D& task) override;
};
