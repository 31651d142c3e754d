/*
 * Checks the Neighbours inspector settings: which controls are offered and the fixed choice lists
 * behind them, with every list the kind does not use left empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/neighbours/NeighbourInspectorSettings.h"
#include "support/InspectorControls.h"

namespace {

using Texts = std::vector<std::string>;

TEST(NeighbourInspectorSettings, OffersWindowSizeModeLargestNumberAndFont)
{
    const NeighbourInspectorSettings s;
    // The flags name the controls expected to be offered: the window size as Type, the mode, the
    // largest number and the font.
    ExpectOffered(s, {.Type = true, .Mode = true, .MaxNumber = true, .Font = true});
}

TEST(NeighbourInspectorSettings, ListsAreFixedTextsWithStoredTypesSpelledWithACapitalG)
{
    const NeighbourInspectorSettings s;
    // Stored Types use a capital G and the localized texts a lower-case one; the renderer and
    // filler accept both because they ignore case.
    EXPECT_EQ(s.Array_Type, (Texts{"3 x 3 Grid", "4 x 4 Grid"}));
    EXPECT_EQ(s.Array_Type_Localized, (Texts{"3 x 3 grid", "4 x 4 grid"}));
    EXPECT_EQ(s.Array_Mode, (Texts{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(s.Array_MaxNumber, (Texts{"50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}));
    for (const Texts* empty : {&s.Array_Operation, &s.Array_Operation_Localized, &s.Array_MinNumber, &s.Array_MinFactor,
                               &s.Array_MaxFactor, &s.Array_FontSize, &s.Array_Alignment, &s.Array_Alignment_Localized})
        EXPECT_TRUE(empty->empty());
}

}  // namespace
