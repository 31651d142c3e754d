#pragma once

#include <optional>

#include "exercises/TaskOperations.h"

class Triangle;

// The pair of operations that fills a "Triangles" item, or nothing for an
// Operation other than "addition" and "multiplication" (without regard to
// case), which would give four equal tasks; the item then keeps its tasks.
// The operations refer to the generator, which must outlive them.
namespace TriangleTasks {

std::optional<TaskOperations> For(Triangle& generator);

}  // namespace TriangleTasks
