#include "exercises/neighbours/NeighbourOperations.h"

#include "platform/Text.h"

namespace NeighbourOperations {

std::optional<TaskOperations> ByType(Neighbour& generator)
{
    TaskOperations operations;
    if (Text::EqualsIgnoreCase(generator.Type, "3 x 3 grid")) {
        operations.Content = [&generator] { return generator.GenerateNumbers_3x3(); };
        operations.Visibility = [&generator](const std::string&) { return generator.GenerateTasksWithNumbers_3x3(); };
        return operations;
    }
    if (Text::EqualsIgnoreCase(generator.Type, "4 x 4 grid")) {
        operations.Content = [&generator] { return generator.GenerateNumbers_4x4(); };
        operations.Visibility = [&generator](const std::string&) { return generator.GenerateTasksWithNumbers_4x4(); };
        return operations;
    }
    return std::nullopt;
}

}  // namespace NeighbourOperations
