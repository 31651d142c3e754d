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

// The settings of a new item that differ between kinds; every other setting
// starts the same for all.
struct KindDefaults {
    std::string_view Type;
    std::int64_t Mode = 0;
    std::string_view Operation;
    std::int64_t MinNumber = 0;
    std::int64_t MaxNumber = 0;
    std::int64_t MinFactor = 0;
    std::int64_t MaxFactor = 0;
    bool TextBold = false;
    // Only text and group items carry an alignment; the others keep theirs.
    bool LeftAligned = false;
};

using Defaulting = void (*)(ListBox& list, std::int64_t row);

// The defaults of each kind by name; each writes those of its kind's row in
// the table of all kinds.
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

// Writes the defaults of the kind named by kindKey (compared without regard
// to case), with the key as the table spells it; false when no kind has that
// key.
bool AddSettings(ListBox& list, std::int64_t row, std::string_view kindKey);

// The localised placeholder as the item's first task text.
void Text_Add(ListBox& list, std::int64_t row);
void Group_Add(ListBox& list, std::int64_t row);

}  // namespace ItemKinds
