#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Multiplications (N)": one multiplication written in a row, in the form
// "a × b = c" or "a = b × c".
class MultiplicationN : public TaskClass {
public:
    // Content text of a new multiplication drawn from the item's settings.
    std::string GenerateNumbers();
    // Visibility text for the item's Type and Mode.
    std::string GenerateTasksWithNumbers();
};
