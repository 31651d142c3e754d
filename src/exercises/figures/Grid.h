#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Grids": an operation table with three column heads,
// three row heads and their nine sums or products.
class Grid : public TaskClass {
public:
    // Content text of a new table drawn from the item's settings.
    std::string GenerateNumbers();
    // Visibility text of one of the blank patterns that Mode allows.
    std::string GenerateTasksWithNumbers();
};
