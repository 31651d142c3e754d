#pragma once

#include <string>
#include <string_view>

#include "model/TaskClass.h"

// Task generator of "Triangles": three different corner numbers and, on each
// side, the sum or product of the two corners it joins.
class Triangle : public TaskClass {
public:
    // Content text of a new triangle. Raises MaxNumber to 20 and MaxFactor to
    // 10 on this generator and takes the lowest number and factor from the
    // remove flags. Throws GenerationFailed when no acceptable corners turn
    // up within the bound of redraws.
    std::string GenerateNumbers();
    // Visibility text for Mode: 1 the corners, 2 one of fifteen mixed
    // patterns, 3 the sides; the sign is always shown.
    std::string GenerateTasksWithNumbers();

    // Whether the generator draws numbers for `operation` ("addition" or
    // "multiplication", without regard to case).
    static bool KnowsOperation(std::string_view operation);
};
