#pragma once

#include "model/CellsContainer.h"

// Draws one number chain: seven touching circles in a row, with frame and
// task label.
class ChainContainer : public CellsContainer<7> {
public:
    ChainContainer();

    void CalculateDimensions() override;
    // A chain is wide: one task fewer per row.
    static int FewerTasksPerRow(const std::string& type);

protected:
    void DrawFigure(Group2D& task) override;
};
