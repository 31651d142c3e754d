#pragma once

#include <cstdint>
#include <string_view>

#include "model/KindKeys.h"
#include "platform/ListBox.h"

// Default settings of a new item and the default text of text and group
// items. Each operation acts on the row record held in the tag of `row` of
// the worksheet list, in place, and leaves a row whose tag holds no record
// alone. They neither renumber, redraw nor mark the window as changed: the
// adding operation does that afterwards.
namespace ItemKinds {

// The settings of a new item that differ between kinds; every other setting
// starts the same for all. A kind's row names only what is not 0, empty or
// false.
struct KindDefaults {
    std::string_view Type{};
    std::int64_t Mode = 0;
    std::string_view Operation{};
    std::int64_t MinNumber = 0;
    std::int64_t MaxNumber = 0;
    std::int64_t MinFactor = 0;
    std::int64_t MaxFactor = 0;
    bool TextBold = false;
    // Only text and group items carry an alignment; the others keep theirs.
    bool LeftAligned = false;
};

using Defaulting = void (*)(ListBox& list, std::int64_t row);

// Writes the defaults of the kind named by kindKey (compared without regard
// to case), with the key as the table spells it; false when no kind has that
// key.
bool AddSettings(ListBox& list, std::int64_t row, std::string_view kindKey);

template <const std::string_view& Kind>
void DefaultsOf(ListBox& list, std::int64_t row)
{
    AddSettings(list, row, Kind);
}

// The defaults of each kind by name: those of its kind's row in the table of
// all kinds.
inline constexpr Defaulting Additions_AddSettings = DefaultsOf<KindKeys::AdditionsN>;
inline constexpr Defaulting Subtractions_AddSettings = DefaultsOf<KindKeys::SubtractionsN>;
inline constexpr Defaulting Multiplications_AddSettings = DefaultsOf<KindKeys::MultiplicationsN>;
inline constexpr Defaulting Divisions_AddSettings = DefaultsOf<KindKeys::DivisionsN>;
inline constexpr Defaulting WrittenAdditions_AddSettings = DefaultsOf<KindKeys::WrittenAdditionsN>;
inline constexpr Defaulting WrittenSubtractions_AddSettings = DefaultsOf<KindKeys::WrittenSubtractionsN>;
inline constexpr Defaulting WrittenMultiplications_AddSettings = DefaultsOf<KindKeys::WrittenMultiplicationsN>;
inline constexpr Defaulting Pyramids_AddSettings = DefaultsOf<KindKeys::Pyramids>;
inline constexpr Defaulting Houses_AddSettings = DefaultsOf<KindKeys::Houses>;
inline constexpr Defaulting Grids_AddSettings = DefaultsOf<KindKeys::Grids>;
inline constexpr Defaulting Circles_AddSettings = DefaultsOf<KindKeys::Circles>;
inline constexpr Defaulting Triangles_AddSettings = DefaultsOf<KindKeys::Triangles>;
inline constexpr Defaulting Chains_AddSettings = DefaultsOf<KindKeys::Chains>;
inline constexpr Defaulting MissingOperators_AddSettings = DefaultsOf<KindKeys::MissingOperators>;
inline constexpr Defaulting Neighbours_AddSettings = DefaultsOf<KindKeys::Neighbours>;
inline constexpr Defaulting Operators_AddSettings = DefaultsOf<KindKeys::Operators>;
inline constexpr Defaulting CompareNumbers_AddSettings = DefaultsOf<KindKeys::CompareNumbers>;
inline constexpr Defaulting Text_AddSettings = DefaultsOf<KindKeys::Text>;
inline constexpr Defaulting Group_AddSettings = DefaultsOf<KindKeys::Group>;
inline constexpr Defaulting EmptyRow_AddSettings = DefaultsOf<KindKeys::EmptyRow>;
inline constexpr Defaulting HorizontalLine_AddSettings = DefaultsOf<KindKeys::HorizontalLine>;
inline constexpr Defaulting PageBreak_AddSettings = DefaultsOf<KindKeys::PageBreak>;

// The localised placeholder as the item's first task text.
void Text_Add(ListBox& list, std::int64_t row);
void Group_Add(ListBox& list, std::int64_t row);

}  // namespace ItemKinds
