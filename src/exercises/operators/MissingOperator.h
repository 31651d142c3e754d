#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Missing operators": an equation of four numbers and
// three signs, one of them "=", whose operator signs the pupil fills in.
class MissingOperator : public TaskClass {
public:
    // Content text of a new equation of the item's Type.
    std::string GenerateNumbers();
    // Visibility text: the numbers shown, Mode 1 blanks one drawn sign at
    // random, Mode 2 both.
    std::string GenerateTasksWithNumbers();

    // Whether Type names one of the three forms (any letter case).
    bool KnowsType() const;
};
