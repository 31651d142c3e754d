#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Divisions (N)": one division written in a row, in the form
// "a : b = c" or "a = b : c".
class DivisionN : public TaskClass {
public:
    // Content text of a new division drawn from the item's settings.
    std::string GenerateNumbers();
    // Visibility text for the item's Type and Mode.
    std::string GenerateTasksWithNumbers();
};
