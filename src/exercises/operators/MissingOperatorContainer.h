#pragma once

#include "exercises/operators/TermCellsContainer.h"

// Draws one equation of "Missing operators": seven cells (four numbers and
// the three signs between them) centred in a slot as wide as one task.
class MissingOperatorContainer : public TermCellsContainer {
public:
    // The equation is wide: one task fewer per row than the other figures.
    static int FewerTasksPerRow(const std::string& type);

    void CalculateDimensions() override;

protected:
    void DrawFigure(Group2D& task) override;
};
