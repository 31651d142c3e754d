/*
 * Picks the Neighbour generator's pair of operations from its Type. It compares the same texts,
 * ignoring case, as NeighbourContainer does, so the numbers drawn fit the window size that the
 * container shows for that Type.
 */
#include "exercises/neighbours/NeighbourOperations.h"

#include "platform/Text.h"

namespace NeighbourOperations {

std::optional<TaskOperations> ByType(Neighbour& generator)
{
    if (Text::EqualsIgnoreCase(generator.Type, "3 x 3 grid"))
        return PairOf(generator, &Neighbour::GenerateNumbers_3x3, &Neighbour::GenerateTasksWithNumbers_3x3);
    if (Text::EqualsIgnoreCase(generator.Type, "4 x 4 grid"))
        return PairOf(generator, &Neighbour::GenerateNumbers_4x4, &Neighbour::GenerateTasksWithNumbers_4x4);
    return std::nullopt;
}

}  // namespace NeighbourOperations
