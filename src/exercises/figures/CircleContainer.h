#pragma once

#include "model/CellsContainer.h"

// Draws one calculation circle: three rings cut into six sectors by six
// spokes, the centre, six inner and six outer numbers, and the sign in the
// bottom-left corner, with the frame and the task label.
class CircleContainer : public CellsContainer<14> {
public:
    CircleContainer();

    void CalculateDimensions() override;

protected:
    void DrawFigure(Group2D& task) override;
};
