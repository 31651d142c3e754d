#pragma once

#include <optional>

#include "exercises/TaskOperations.h"

class Operator;
class MissingOperator;
class CompareNumbers;

// The pair of operations that draws the tasks of an operator ring, a
// missing-operator or a comparison item; nothing for an Operation or Type
// the generator does not know, so the item keeps its tasks.
namespace OperatorsTaskChoice {
std::optional<TaskOperations> ForOperators(Operator& generator);
std::optional<TaskOperations> ForMissingOperators(MissingOperator& generator);
std::optional<TaskOperations> ForComparisons(CompareNumbers& generator);
}  // namespace OperatorsTaskChoice
