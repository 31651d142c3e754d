#pragma once

#include <optional>

#include "exercises/TaskOperations.h"

class WrittenAdditionN;
class WrittenSubtractionN;

// The pair of operations that draws a column item's tasks, chosen by the
// generator's Type without regard to case; nothing for an unknown Type, so
// the item keeps its tasks.
namespace ColumnTaskChoice {
std::optional<TaskOperations> ForAdditions(WrittenAdditionN& generator);
std::optional<TaskOperations> ForSubtractions(WrittenSubtractionN& generator);
}  // namespace ColumnTaskChoice
