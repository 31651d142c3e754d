#include "exercises/figures/TriangleTasks.h"

#include "exercises/figures/Triangle.h"

namespace TriangleTasks {

std::optional<TaskOperations> For(Triangle& generator)
{
    if (!Triangle::KnowsOperation(generator.Operation)) return std::nullopt;
    TaskOperations operations;
    operations.Content = [&generator] { return generator.GenerateNumbers(); };
    operations.Visibility = [&generator](const std::string&) { return generator.GenerateTasksWithNumbers(); };
    return operations;
}

}  // namespace TriangleTasks
