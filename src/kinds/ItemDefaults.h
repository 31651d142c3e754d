#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ListBox.h"

// Default settings of a new item and the default text of text and group
// items. Each operation acts on the row record held in the tag of `row` of
// the worksheet list, in place, and leaves a row whose tag holds no record
// alone. They neither renumber, redraw nor mark the window as changed: the
// adding operation does that afterwards.
namespace ItemKinds {

using Defaulting = void (*)(ListBox& list, std::int64_t row);

extern const Defaulting Additions_AddSettings;
extern const Defaulting Subtractions_AddSettings;
extern const Defaulting Multiplications_AddSettings;
extern const Defaulting Divisions_AddSettings;
extern const Defaulting WrittenAdditions_AddSettings;
extern const Defaulting WrittenSubtractions_AddSettings;
extern const Defaulting WrittenMultiplications_AddSettings;
extern const Defaulting Pyramids_AddSettings;
extern const Defaulting Houses_AddSettings;
extern const Defaulting Grids_AddSettings;
extern const Defaulting Circles_AddSettings;
extern const Defaulting Triangles_AddSettings;
extern const Defaulting Chains_AddSettings;
extern const Defaulting MissingOperators_AddSettings;
extern const Defaulting Neighbours_AddSettings;
extern const Defaulting Operators_AddSettings;
extern const Defaulting CompareNumbers_AddSettings;
extern const Defaulting Text_AddSettings;
extern const Defaulting Group_AddSettings;
extern const Defaulting EmptyRow_AddSettings;
extern const Defaulting HorizontalLine_AddSettings;
extern const Defaulting PageBreak_AddSettings;

// Runs the defaults of the kind named by kindKey (compared without regard to
// case); false when no kind has that key.
bool AddSettings(ListBox& list, std::int64_t row, std::string_view kindKey);

// The localised placeholder as the item's first task text.
void Text_Add(ListBox& list, std::int64_t row);
void Group_Add(ListBox& list, std::int64_t row);

}  // namespace ItemKinds
