#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Neighbours": a 3 x 3 or 4 x 4 window cut from a number
// chart with ten columns, so each cell is its left neighbour + 1 and its upper
// neighbour + 10. Mode picks which cells are given.
class Neighbour : public TaskClass {
public:
    // Content text of a new window; raises the generator's own MaxNumber to
    // 50 when below. The start lies from MinNumber up to where the window
    // reaches MaxNumber, or among the four highest starts when MinNumber
    // leaves fewer.
    std::string GenerateNumbers_3x3();
    // Visibility text of the given cells that Mode selects.
    std::string GenerateTasksWithNumbers_3x3();
    std::string GenerateNumbers_4x4();
    std::string GenerateTasksWithNumbers_4x4();
};
