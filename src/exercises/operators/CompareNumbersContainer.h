#pragma once

#include "exercises/operators/TermCellsContainer.h"

// Draws one comparison of "Compare numbers": the cells of its two terms and
// the relation between them, three, five or seven as the Type says.
class CompareNumbersContainer : public TermCellsContainer {
public:
    // "a + b > c + d" is wider and shows one task fewer per row. A Type none
    // of the four counts as the common form.
    static int FewerTasksPerRow(const std::string& type);

    void CalculateDimensions() override;

protected:
    void DrawFigure(Group2D& task) override;
};
