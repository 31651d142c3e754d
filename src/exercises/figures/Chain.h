#pragma once

#include <string>

#include "model/TaskClass.h"

// Task generator of "Chains": seven rising terms with a fixed step, of which
// two are given.
class Chain : public TaskClass {
public:
    // Content text of a new chain below MaxNumber, which is raised to 50 on
    // this generator when lower.
    std::string GenerateNumbers();
    // Visibility text for Mode: 1 the first two terms, 2 the last two, 3 two
    // neighbours inside the chain, 4 two terms at least two apart; any other
    // mode gives none.
    std::string GenerateTasksWithNumbers();
};
