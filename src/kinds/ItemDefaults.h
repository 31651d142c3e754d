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

void Additions_AddSettings(ListBox& list, std::int64_t row);
void Subtractions_AddSettings(ListBox& list, std::int64_t row);
void Multiplications_AddSettings(ListBox& list, std::int64_t row);
void Divisions_AddSettings(ListBox& list, std::int64_t row);
void WrittenAdditions_AddSettings(ListBox& list, std::int64_t row);
void WrittenSubtractions_AddSettings(ListBox& list, std::int64_t row);
void WrittenMultiplications_AddSettings(ListBox& list, std::int64_t row);
void Pyramids_AddSettings(ListBox& list, std::int64_t row);
void Houses_AddSettings(ListBox& list, std::int64_t row);
void Grids_AddSettings(ListBox& list, std::int64_t row);
void Circles_AddSettings(ListBox& list, std::int64_t row);
void Triangles_AddSettings(ListBox& list, std::int64_t row);
void Chains_AddSettings(ListBox& list, std::int64_t row);
void MissingOperators_AddSettings(ListBox& list, std::int64_t row);
void Neighbours_AddSettings(ListBox& list, std::int64_t row);
void Operators_AddSettings(ListBox& list, std::int64_t row);
void CompareNumbers_AddSettings(ListBox& list, std::int64_t row);
void Text_AddSettings(ListBox& list, std::int64_t row);
void Group_AddSettings(ListBox& list, std::int64_t row);
void EmptyRow_AddSettings(ListBox& list, std::int64_t row);
void HorizontalLine_AddSettings(ListBox& list, std::int64_t row);
void PageBreak_AddSettings(ListBox& list, std::int64_t row);

// Runs the defaults of the kind named by kindKey (compared without regard to
// case); false when no kind has that key.
bool AddSettings(ListBox& list, std::int64_t row, std::string_view kindKey);

// The localised placeholder as the item's first task text.
void Text_Add(ListBox& list, std::int64_t row);
void Group_Add(ListBox& list, std::int64_t row);

}  // namespace ItemKinds
