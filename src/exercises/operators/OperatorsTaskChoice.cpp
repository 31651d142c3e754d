#include "exercises/operators/OperatorsTaskChoice.h"

#include <string>

#include "exercises/operators/CompareNumbers.h"
#include "exercises/operators/MissingOperator.h"
#include "exercises/operators/Operator.h"

namespace OperatorsTaskChoice {

namespace {
template <class Generator>
ItemKinds::TaskOperations Pair(Generator& generator)
{
    ItemKinds::TaskOperations operations;
    operations.Content = [&generator] { return generator.GenerateNumbers(); };
    operations.Visibility = [&generator](const std::string&) { return generator.GenerateTasksWithNumbers(); };
    return operations;
}
}  // namespace

std::optional<ItemKinds::TaskOperations> ForOperators(Operator& generator)
{
    if (!generator.KnowsOperation()) return std::nullopt;
    return Pair(generator);
}

std::optional<ItemKinds::TaskOperations> ForMissingOperators(MissingOperator& generator)
{
    if (!generator.KnowsType()) return std::nullopt;
    return Pair(generator);
}

std::optional<ItemKinds::TaskOperations> ForComparisons(CompareNumbers& generator)
{
    if (!generator.KnowsType()) return std::nullopt;
    return Pair(generator);
}

}  // namespace OperatorsTaskChoice
