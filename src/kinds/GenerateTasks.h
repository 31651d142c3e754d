#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ListBox.h"

// Filling an exercise item with four new tasks from its kind's generator.
// Each operation acts on the row record held in the tag of `row` of the
// worksheet list, in place, and leaves a row whose tag holds no record
// alone. An item whose settings allow no four different tasks, or whose
// variant its generator does not know, keeps the tasks it had. They neither
// redraw nor mark the window as changed: their callers do.
namespace ItemKinds {

void Additions_GenerateTasks(ListBox& list, std::int64_t row);
void Subtractions_GenerateTasks(ListBox& list, std::int64_t row);
void Multiplications_GenerateTasks(ListBox& list, std::int64_t row);
void Divisions_GenerateTasks(ListBox& list, std::int64_t row);
void WrittenAdditions_GenerateTasks(ListBox& list, std::int64_t row);
void WrittenSubtractions_GenerateTasks(ListBox& list, std::int64_t row);
void WrittenMultiplications_GenerateTasks(ListBox& list, std::int64_t row);
void Pyramids_GenerateTasks(ListBox& list, std::int64_t row);
void Houses_GenerateTasks(ListBox& list, std::int64_t row);
void Grids_GenerateTasks(ListBox& list, std::int64_t row);
void Circles_GenerateTasks(ListBox& list, std::int64_t row);
void Triangles_GenerateTasks(ListBox& list, std::int64_t row);
void Chains_GenerateTasks(ListBox& list, std::int64_t row);
void MissingOperators_GenerateTasks(ListBox& list, std::int64_t row);
void Neighbours_GenerateTasks(ListBox& list, std::int64_t row);
void Operators_GenerateTasks(ListBox& list, std::int64_t row);
void CompareNumbers_GenerateTasks(ListBox& list, std::int64_t row);

// Runs the filling of the exercise kind named by kindKey (compared without
// regard to case); false when no exercise kind has that key.
bool GenerateTasks(ListBox& list, std::int64_t row, std::string_view kindKey);

}  // namespace ItemKinds
