#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Operators": a ring of four numbers joined clockwise by
// four operations (+7, –3, ×2, :4), some of them left blank.
class Operator : public TaskClass {
public:
    // Content text of a new ring drawn by the item's Operation. Raises
    // MaxNumber to 100 and MaxFactor to 10 on this object, and sets the
    // factor range for the largest numbers the settings offer.
    std::string GenerateNumbers();
    // Visibility text for the item's Mode; independent of the ring.
    std::string GenerateTasksWithNumbers();

    // Whether Operation names one of the three modes (any letter case).
    bool KnowsOperation() const;
};
