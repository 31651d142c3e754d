/*
 * Checks the Triangle's operation and returns its single pair of operations only for addition or
 * multiplication.
 */
#include "exercises/figures/TriangleTasks.h"

#include "exercises/figures/Triangle.h"

namespace TriangleTasks {

std::optional<TaskOperations> For(Triangle& generator)
{
    if (!Triangle::KnowsOperation(generator.Operation)) return std::nullopt;
    return SinglePair(generator);
}

}  // namespace TriangleTasks
