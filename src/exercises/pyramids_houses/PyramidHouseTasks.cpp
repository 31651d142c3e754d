#include "exercises/pyramids_houses/PyramidHouseTasks.h"

#include <string>

#include "exercises/pyramids_houses/House.h"
#include "exercises/pyramids_houses/Pyramid.h"
#include "platform/Text.h"

namespace PyramidHouseTasks {

namespace {
// The visibility of both kinds depends on chance and Mode, not on the content.
template <class Generator>
TaskOperations Pair(Generator& generator, std::string (Generator::*content)(),
                               std::string (Generator::*visibility)())
{
    TaskOperations operations;
    operations.Content = [&generator, content] { return (generator.*content)(); };
    operations.Visibility = [&generator, visibility](const std::string&) { return (generator.*visibility)(); };
    return operations;
}
}  // namespace

std::optional<TaskOperations> ForPyramid(Pyramid& generator)
{
    if (Text::EqualsIgnoreCase(generator.Type, "small"))
        return Pair(generator, &Pyramid::GenerateNumbersSP, &Pyramid::GenerateTasksWithNumbersSP);
    if (Text::EqualsIgnoreCase(generator.Type, "large"))
        return Pair(generator, &Pyramid::GenerateNumbersLP, &Pyramid::GenerateTasksWithNumbersLP);
    return std::nullopt;
}

std::optional<TaskOperations> ForHouse(House& generator)
{
    if (Text::EqualsIgnoreCase(generator.Type, "2 numbers"))
        return Pair(generator, &House::GenerateNumbers2N, &House::GenerateTasksWithNumbers2N);
    if (Text::EqualsIgnoreCase(generator.Type, "3 numbers"))
        return Pair(generator, &House::GenerateNumbers3N, &House::GenerateTasksWithNumbers3N);
    return std::nullopt;
}

}  // namespace PyramidHouseTasks
