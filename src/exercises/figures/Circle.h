#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Circles": a centre number, six different inner numbers
// and the six sums or products of the centre with them on the outer ring.
class Circle : public TaskClass {
public:
    // Content text of a new circle drawn from the item's settings.
    std::string GenerateNumbers();
    // Visibility text: Mode 1 gives the inner ring, 2 the outer ring, 3 one
    // of the two in each sector at random.
    std::string GenerateTasksWithNumbers();
};
