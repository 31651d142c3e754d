#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Houses": a roof number over four floors of two or three
// rooms, the rooms of every floor adding up to the roof number. On every
// floor one room is left blank; the roof number is always given.
class House : public TaskClass {
public:
    // Content text of a new house of two rooms a floor (nine cells).
    std::string GenerateNumbers2N();
    // Visibility text of a house of two rooms a floor.
    std::string GenerateTasksWithNumbers2N();
    // Content text of a new house of three rooms a floor (thirteen cells).
    std::string GenerateNumbers3N();
    // Visibility text of a house of three rooms a floor.
    std::string GenerateTasksWithNumbers3N();
};
