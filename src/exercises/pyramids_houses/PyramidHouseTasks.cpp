/*
 * Picks, by the generator's Type, which number generator and which task generator of a pyramid or
 * house are bound together through PairOf; a Type that matches neither name gives an empty
 * optional.
 */
#include "exercises/pyramids_houses/PyramidHouseTasks.h"

#include <string>

#include "exercises/pyramids_houses/House.h"
#include "exercises/pyramids_houses/Pyramid.h"
#include "platform/Text.h"

namespace PyramidHouseTasks {

std::optional<TaskOperations> ForPyramid(Pyramid& generator)
{
    // The two names differ from each other, so at most one branch of each function can match.
    if (Text::EqualsIgnoreCase(generator.Type, "small"))
        return PairOf(generator, &Pyramid::GenerateNumbersSP, &Pyramid::GenerateTasksWithNumbersSP);
    if (Text::EqualsIgnoreCase(generator.Type, "large"))
        return PairOf(generator, &Pyramid::GenerateNumbersLP, &Pyramid::GenerateTasksWithNumbersLP);
    return std::nullopt;
}

std::optional<TaskOperations> ForHouse(House& generator)
{
    if (Text::EqualsIgnoreCase(generator.Type, "2 numbers"))
        return PairOf(generator, &House::GenerateNumbers2N, &House::GenerateTasksWithNumbers2N);
    if (Text::EqualsIgnoreCase(generator.Type, "3 numbers"))
        return PairOf(generator, &House::GenerateNumbers3N, &House::GenerateTasksWithNumbers3N);
    return std::nullopt;
}

}  // namespace PyramidHouseTasks
