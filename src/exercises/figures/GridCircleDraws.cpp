/*
 * Helpers shared by the grid and circle generators: they map an operation name to its kind,
 * ignoring case, and normalize a generator's ranges before drawing.
 */
#include "exercises/figures/GridCircleDraws.h"

#include "model/TaskClass.h"
#include "platform/Text.h"

namespace GridCircleDraws {

namespace {
// floor(sqrt(2^63 - 1)): the square of any factor up to this fits an int64.
constexpr std::int64_t LargestFactor = 3037000499;
}  // namespace

OperationKind OperationOf(std::string_view operation)
{
    if (Text::EqualsIgnoreCase(operation, "addition")) return OperationKind::Addition;
    if (Text::EqualsIgnoreCase(operation, "multiplication")) return OperationKind::Multiplication;
    return OperationKind::Unknown;
}

bool IsKnownOperation(std::string_view operation)
{
    return OperationOf(operation) != OperationKind::Unknown;
}

// Overwrites the settings in place: MaxNumber becomes at least 20, MaxFactor is clamped to the
// range 10 to LargestFactor, and both minima are reset from RemoveZero and RemoveOne whatever they
// held before.
void AdjustRanges(TaskClass& generator)
{
    if (generator.MaxNumber < 20) generator.MaxNumber = 20;
    if (generator.MaxFactor < 10) generator.MaxFactor = 10;
    if (generator.MaxFactor > LargestFactor) generator.MaxFactor = LargestFactor;
    generator.MinNumber = generator.RemoveZero ? 1 : 0;
    generator.MinFactor = generator.RemoveOne ? 2 : 1;
}

}  // namespace GridCircleDraws
