#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskContainer.h"

// Draws one number pyramid: the frame, the task label and its bricks, six
// for Type "small" and ten for "large". Any other Type draws no bricks.
class PyramidContainer : public TaskContainer {
public:
    // The same size for both variants.
    void CalculateDimensions() override;
    // The numbers of the content text, truncated to whole numbers; a missing
    // or unreadable value counts as 0.
    void getNumbers(const std::string& content) override;

    // Large pyramid, bottom row first, the top at index 9 (index 10 unused).
    std::array<std::int64_t, 11> PyramidNumbersArray_lp{};
    std::array<std::shared_ptr<Field>, 10> PyramidFieldsArrayLP;
    // Small pyramid, bottom row first, the top at index 5 (index 6 unused).
    std::array<std::shared_ptr<Field>, 6> FieldsArraySP;
    std::array<std::int64_t, 7> NumbersArraySP{};

protected:
    CellSet Cells() override;
    void DrawFigure(Group2D& task) override;
};
