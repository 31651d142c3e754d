#include "exercises/operators/OperatorsTaskChoice.h"

#include <string>

#include "exercises/operators/CompareNumbers.h"
#include "exercises/operators/MissingOperator.h"
#include "exercises/operators/Operator.h"

namespace OperatorsTaskChoice {

namespace {
template <class Generator>
TaskOperations Pair(Generator& generator)
{
    TaskOperations operations;
    operations.Content = [&generator] { return generator.GenerateNumbers(); };
    operations.Visibility = [&generator](const std::string&) { return generator.GenerateTasksWithNumbers(); };
    return operations;
}
}  // namespace

std::optional<TaskOperations> ForOperators(Operator& generator)
{
    if (!generator.KnowsOperation()) return std::nullopt;
    return Pair(generator);
}

std::optional<TaskOperations> ForMissingOperators(MissingOperator& generator)
{
    if (!generator.KnowsType()) return std::nullopt;
    return Pair(generator);
}

std::optional<TaskOperations> ForComparisons(CompareNumbers& generator)
{
    if (!generator.KnowsType()) return std::nullopt;
    return Pair(generator);
}

}  // namespace OperatorsTaskChoice
