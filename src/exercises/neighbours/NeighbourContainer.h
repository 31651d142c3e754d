#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskContainer.h"

// Draws one neighbour-numbers task: a frame, the task label and a 3 x 3 or
// 4 x 4 table of touching cells cut from the number chart. Type picks the
// window ("3 x 3 grid" or "4 x 4 grid", any letter case); any other Type
// draws no cells. Cells are indexed row by row from the top left.
class NeighbourContainer : public TaskContainer {
public:
    // The height is four cell heights for 3 x 3 and five for 4 x 4; another
    // Type leaves it.
    void CalculateDimensions() override;

    std::array<std::shared_ptr<Field>, 16> FieldsArray4x4;
    std::array<std::string, 16> NumbersArray4x4;
    std::array<std::shared_ptr<Field>, 9> FieldsArray3x3;
    std::array<std::string, 9> NumbersArray3x3;

protected:
    CellSet Cells() override;
    void DrawFigure(Group2D& task) override;
};
