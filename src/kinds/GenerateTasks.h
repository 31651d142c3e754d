#pragma once

#include <cstdint>
#include <string_view>

#include "kinds/FillTasks.h"
#include "platform/ListBox.h"

// Filling an exercise item with four new tasks from its kind's generator.
// Each operation acts on the row record held in the tag of `row` of the
// worksheet list, in place, and leaves a row whose tag holds no record
// alone. An item whose settings allow no four different tasks, or whose
// variant its generator does not know, keeps the tasks it had; the result
// tells which. They neither redraw nor mark the window as changed: their
// callers do.
namespace ItemKinds {

FillResult Additions_GenerateTasks(ListBox& list, std::int64_t row);
FillResult Subtractions_GenerateTasks(ListBox& list, std::int64_t row);
FillResult Multiplications_GenerateTasks(ListBox& list, std::int64_t row);
FillResult Divisions_GenerateTasks(ListBox& list, std::int64_t row);
FillResult WrittenAdditions_GenerateTasks(ListBox& list, std::int64_t row);
FillResult WrittenSubtractions_GenerateTasks(ListBox& list, std::int64_t row);
FillResult WrittenMultiplications_GenerateTasks(ListBox& list, std::int64_t row);
FillResult Pyramids_GenerateTasks(ListBox& list, std::int64_t row);
FillResult Houses_GenerateTasks(ListBox& list, std::int64_t row);
FillResult Grids_GenerateTasks(ListBox& list, std::int64_t row);
FillResult Circles_GenerateTasks(ListBox& list, std::int64_t row);
FillResult Triangles_GenerateTasks(ListBox& list, std::int64_t row);
FillResult Chains_GenerateTasks(ListBox& list, std::int64_t row);
FillResult MissingOperators_GenerateTasks(ListBox& list, std::int64_t row);
FillResult Neighbours_GenerateTasks(ListBox& list, std::int64_t row);
FillResult Operators_GenerateTasks(ListBox& list, std::int64_t row);
FillResult CompareNumbers_GenerateTasks(ListBox& list, std::int64_t row);

// Runs the filling of the exercise kind named by kindKey (compared without
// regard to case); NothingToFill when no exercise kind has that key.
FillResult GenerateTasks(ListBox& list, std::int64_t row, std::string_view kindKey);

}  // namespace ItemKinds
