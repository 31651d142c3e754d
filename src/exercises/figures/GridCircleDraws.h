#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "exercises/GenerationFailed.h"
#include "exercises/TaskOperations.h"
#include "model/Globals.h"

class TaskClass;

// What the grid and circle generators share: the operation check, the range
// adjustments and the bounded draws.
namespace GridCircleDraws {

enum class OperationKind { Unknown, Addition, Multiplication };

// "addition" or "multiplication" without regard to case; anything else is unknown.
OperationKind OperationOf(std::string_view operation);
// Whether the filling can draw four different tasks for this operation.
bool IsKnownOperation(std::string_view operation);

// The pair of operations that fills a "Grids" or "Circles" item, or nothing
// for an operation other than addition and multiplication, which would give
// four equal tasks; the item then keeps its tasks.
template <class Generator>
std::optional<TaskOperations> ForKnownOperation(Generator& generator)
{
    if (!IsKnownOperation(generator.Operation)) return std::nullopt;
    return SinglePair(generator);
}

// Raises MaxNumber to 20 and MaxFactor to 10 when below; the lowest number
// is 1 with RemoveZero, else 0; the lowest factor 2 with RemoveOne, else 1.
// MaxFactor is also held to the largest value whose square fits a 64-bit
// integer, so no product can overflow. Running it again changes nothing.
void AdjustRanges(TaskClass& generator);

// A number from low to high, drawn again while `rejected` holds for it (or
// the source answers outside the range). Throws GenerationFailed when the
// bound of attempts is reached.
template <class Rejected>
std::int64_t DrawUntil(std::int64_t low, std::int64_t high, Rejected&& rejected)
{
    Random& random = Globals::TheRandom();
    return FirstAccepted([&]() -> std::optional<std::int64_t> {
        const std::int64_t value = random.InRange(low, high);
        if (value >= low && value <= high && !rejected(value)) return value;
        return std::nullopt;
    });
}

}  // namespace GridCircleDraws
