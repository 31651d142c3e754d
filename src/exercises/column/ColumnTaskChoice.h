#pragma once

#include <optional>

#include "kinds/TaskOperations.h"

class WrittenAdditionN;
class WrittenSubtractionN;

// The pair of operations that draws a column item's tasks, chosen by the
// generator's Type without regard to case; nothing for an unknown Type, so
// the item keeps its tasks.
namespace ColumnTaskChoice {
std::optional<ItemKinds::TaskOperations> ForAdditions(WrittenAdditionN& generator);
std::optional<ItemKinds::TaskOperations> ForSubtractions(WrittenSubtractionN& generator);
}  // namespace ColumnTaskChoice
