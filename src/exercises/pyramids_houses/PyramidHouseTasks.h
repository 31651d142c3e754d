#pragma once

#include <optional>

#include "exercises/TaskOperations.h"

class Pyramid;
class House;

// The pair of operations that fills an item, chosen by the generator's Type
// without regard to case: "small" or "large" for pyramids, "2 numbers" or
// "3 numbers" for houses. Any other Type chooses nothing, so the item keeps
// its tasks. The operations refer to the generator, which must outlive them.
namespace PyramidHouseTasks {

std::optional<TaskOperations> ForPyramid(Pyramid& generator);
std::optional<TaskOperations> ForHouse(House& generator);

}  // namespace PyramidHouseTasks
