/*
 * Each function asks its generator whether it knows its current setting. If it does, it returns
 * the pair SinglePair builds from that generator; otherwise it returns nothing.
 */
#include "exercises/operators/OperatorsTaskChoice.h"

#include "exercises/operators/CompareNumbers.h"
#include "exercises/operators/MissingOperator.h"
#include "exercises/operators/Operator.h"

namespace OperatorsTaskChoice {

std::optional<TaskOperations> ForOperators(Operator& generator)
{
    // Operator items check their Operation; missing operators and comparisons check their Type.
    if (!generator.KnowsOperation()) return std::nullopt;
    return SinglePair(generator);
}

std::optional<TaskOperations> ForMissingOperators(MissingOperator& generator)
{
    if (!generator.KnowsType()) return std::nullopt;
    return SinglePair(generator);
}

std::optional<TaskOperations> ForComparisons(CompareNumbers& generator)
{
    if (!generator.KnowsType()) return std::nullopt;
    return SinglePair(generator);
}

}  // namespace OperatorsTaskChoice
