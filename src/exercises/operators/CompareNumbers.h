#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Compare numbers": two terms, each a number, a sum or a
// difference, with the relation sign between them left to the pupil.
class CompareNumbers : public TaskClass {
public:
    // Content text of a new comparison of the item's Type.
    std::string GenerateNumbers();
    // Visibility text for the item's Type: the relation sign is blank.
    std::string GenerateTasksWithNumbers();

    // Whether Type names one of the four comparisons (any letter case).
    bool KnowsType() const;
};
