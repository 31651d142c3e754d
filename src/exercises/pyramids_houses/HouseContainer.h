#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskContainer.h"

// Draws one number house: the frame, the task label, the roof with its
// number and four floors of two rooms (Type "2 numbers") or three rooms
// ("3 numbers"). Any other Type draws no house.
class HouseContainer : public TaskContainer {
public:
    void CalculateDimensions() override;

    // Roof number, then the left rooms of floors 1 to 4 (top down), then the
    // middle rooms (three rooms only), then the right rooms.
    std::array<std::shared_ptr<Field>, 9> FieldsArray2N;
    std::array<std::string, 9> NumbersArray2N;
    std::array<std::shared_ptr<Field>, 13> FieldsArray3N;
    std::array<std::string, 13> NumbersArray3N;

protected:
    CellSet Cells() override;
    void DrawFigure(Group2D& task) override;
};
