#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Additions (N)": one addition written in a row, in the form
// "a + b = c" or "a = b + c".
class AdditionN : public TaskClass {
public:
    // Content text of a new addition drawn from the item's settings.
    std::string GenerateNumbers();
    // Visibility text for the item's Type and Mode.
    std::string GenerateTasksWithNumbers();
};
