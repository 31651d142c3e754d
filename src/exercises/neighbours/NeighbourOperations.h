#pragma once

#include <optional>

#include "exercises/TaskOperations.h"
#include "exercises/neighbours/Neighbour.h"

// Which of the generator's two pairs of operations draws the item's tasks.
namespace NeighbourOperations {

// The 3 x 3 pair for "3 x 3 grid", the 4 x 4 pair for "4 x 4 grid" (any
// letter case); nothing for another Type, so the item keeps its tasks.
std::optional<TaskOperations> ByType(Neighbour& generator);

}  // namespace NeighbourOperations
