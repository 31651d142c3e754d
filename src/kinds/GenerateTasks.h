#pragma once

#include <cstdint>
#include <string_view>

#include "kinds/FillTasks.h"
#include "model/KindKeys.h"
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

// Runs the filling of the exercise kind named by kindKey (compared without
// regard to case); NothingToFill when no exercise kind has that key.
FillResult GenerateTasks(ListBox& list, std::int64_t row, std::string_view kindKey);

template <const std::string_view& Kind>
FillResult FillingOf(ListBox& list, std::int64_t row)
{
    return GenerateTasks(list, row, Kind);
}

// The filling of each exercise kind by name: that of its kind's row in the
// table of all kinds.
inline constexpr Filling Additions_GenerateTasks = FillingOf<KindKeys::AdditionsN>;
inline constexpr Filling Subtractions_GenerateTasks = FillingOf<KindKeys::SubtractionsN>;
inline constexpr Filling Multiplications_GenerateTasks = FillingOf<KindKeys::MultiplicationsN>;
inline constexpr Filling Divisions_GenerateTasks = FillingOf<KindKeys::DivisionsN>;
inline constexpr Filling WrittenAdditions_GenerateTasks = FillingOf<KindKeys::WrittenAdditionsN>;
inline constexpr Filling WrittenSubtractions_GenerateTasks = FillingOf<KindKeys::WrittenSubtractionsN>;
inline constexpr Filling WrittenMultiplications_GenerateTasks = FillingOf<KindKeys::WrittenMultiplicationsN>;
inline constexpr Filling Pyramids_GenerateTasks = FillingOf<KindKeys::Pyramids>;
inline constexpr Filling Houses_GenerateTasks = FillingOf<KindKeys::Houses>;
inline constexpr Filling Grids_GenerateTasks = FillingOf<KindKeys::Grids>;
inline constexpr Filling Circles_GenerateTasks = FillingOf<KindKeys::Circles>;
inline constexpr Filling Triangles_GenerateTasks = FillingOf<KindKeys::Triangles>;
inline constexpr Filling Chains_GenerateTasks = FillingOf<KindKeys::Chains>;
inline constexpr Filling MissingOperators_GenerateTasks = FillingOf<KindKeys::MissingOperators>;
inline constexpr Filling Neighbours_GenerateTasks = FillingOf<KindKeys::Neighbours>;
inline constexpr Filling Operators_GenerateTasks = FillingOf<KindKeys::Operators>;
inline constexpr Filling CompareNumbers_GenerateTasks = FillingOf<KindKeys::CompareNumbers>;

}  // namespace ItemKinds
