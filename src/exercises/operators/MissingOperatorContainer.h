#pragma once

#include <string>

#include "exercises/operators/TermCellsContainer.h"

// Draws one equation of "Missing operators": seven cells (four numbers and
// the three signs between them) centred in a slot as wide as one task.
class MissingOperatorContainer : public TermCellsContainer {
public:
    // Sizes the cells and the slot from the content width and the
    // worksheet's orientation and layout mode as they are now.
    void CalculateDimensions();
    // Draws the task and attaches it to the worksheet's last page.
    void DrawItem(const std::string& content, const std::string& visibility);
};
