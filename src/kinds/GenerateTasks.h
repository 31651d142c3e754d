#pragma once

#include <cstdint>
#include <string_view>

#include "kinds/FillTasks.h"
#include "platform/ListBox.h"

// Filling an exercise item with four new tasks from its kind's generator,
// one filling per exercise kind. Each acts on the row record held in the tag
// of `row` of the worksheet list, in place, and leaves a row whose tag holds
// no record alone. An item whose settings allow no four different tasks, or whose
// variant its generator does not know, keeps the tasks it had; the result
// tells which. They neither redraw nor mark the window as changed: their
// callers do.
namespace ItemKinds {

using Filling = FillResult (*)(ListBox& list, std::int64_t row);

// The filling of each exercise kind by name; each runs that of its kind's row
// in the table of all kinds.
extern const Filling Additions_GenerateTasks;
extern const Filling Subtractions_GenerateTasks;
extern const Filling Multiplications_GenerateTasks;
extern const Filling Divisions_GenerateTasks;
extern const Filling WrittenAdditions_GenerateTasks;
extern const Filling WrittenSubtractions_GenerateTasks;
extern const Filling WrittenMultiplications_GenerateTasks;
extern const Filling Pyramids_GenerateTasks;
extern const Filling Houses_GenerateTasks;
extern const Filling Grids_GenerateTasks;
extern const Filling Circles_GenerateTasks;
extern const Filling Triangles_GenerateTasks;
extern const Filling Chains_GenerateTasks;
extern const Filling MissingOperators_GenerateTasks;
extern const Filling Neighbours_GenerateTasks;
extern const Filling Operators_GenerateTasks;
extern const Filling CompareNumbers_GenerateTasks;

// Runs the filling of the exercise kind named by kindKey (compared without
// regard to case); NothingToFill when no exercise kind has that key.
FillResult GenerateTasks(ListBox& list, std::int64_t row, std::string_view kindKey);

}  // namespace ItemKinds
