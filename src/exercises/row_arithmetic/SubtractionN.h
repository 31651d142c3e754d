#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Subtractions (N)": one subtraction written in a row, in the form
// "a — b = c" or "a = b — c".
class SubtractionN : public TaskClass {
public:
    // Content text of a new subtraction drawn from the item's settings.
    std::string GenerateNumbers();
    // Visibility text for the item's Type and Mode.
    std::string GenerateTasksWithNumbers();
};
