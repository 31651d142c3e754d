#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Pyramids": a small pyramid of three bottom bricks or a
// large one of four, every brick above the sum of the two it stands on.
// Which bricks are given follows from Mode.
class Pyramid : public TaskClass {
public:
    // Visibility text of a small pyramid (six bricks).
    std::string GenerateTasksWithNumbersSP();
    // Content text of a new large pyramid (ten bricks).
    std::string GenerateNumbersLP();
    // Content text of a new small pyramid (six bricks).
    std::string GenerateNumbersSP();
    // Visibility text of a large pyramid (ten bricks).
    std::string GenerateTasksWithNumbersLP();
};
