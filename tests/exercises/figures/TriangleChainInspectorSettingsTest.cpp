#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/figures/ChainInspectorSettings.h"
#include "exercises/figures/TriangleInspectorSettings.h"
#include "support/InspectorControls.h"

namespace {
using Texts = std::vector<std::string>;

// What the two kinds share: no type, a mode, a largest number, no minima or
// text, and only the font on the style tab; Triangles add the operation, the
// largest factor and the leave-out boxes.
void ExpectRows(const InspectorSettingsClass& s, bool operationAndFactor)
{
    const bool more = operationAndFactor;
    ExpectOffered(s, {.Mode = true,
                      .Operation = more,
                      .MaxNumber = true,
                      .MaxFactor = more,
                      .RemoveZero = more,
                      .RemoveOne = more,
                      .RemoveTen = more,
                      .Font = true});

    for (const Texts* empty : {&s.Array_Type, &s.Array_Type_Localized, &s.Array_MinNumber, &s.Array_MinFactor,
                               &s.Array_FontSize, &s.Array_Alignment, &s.Array_Alignment_Localized})
        EXPECT_TRUE(empty->empty());
}
}  // namespace

TEST(TriangleInspectorSettings, OffersOperationFactorAndLeaveOutBoxes)
{
    const TriangleInspectorSettings s;
    ExpectRows(s, true);

    EXPECT_EQ(s.Array_Mode, (Texts{"1", "2", "3"}));
    // Stored values and captions differ in case; both compare without regard to it.
    EXPECT_EQ(s.Array_Operation, (Texts{"Addition", "Multiplication"}));
    EXPECT_EQ(s.Array_Operation_Localized, (Texts{"addition", "Multiplication"}));
    EXPECT_EQ(s.Array_MaxNumber, (Texts{"20", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900"}));
    EXPECT_EQ(s.Array_MaxFactor, (Texts{"10", "15", "20", "25", "30"}));
}

TEST(ChainInspectorSettings, OffersOnlyModeAndLargestNumber)
{
    const ChainInspectorSettings s;
    ExpectRows(s, false);

    EXPECT_EQ(s.Array_Mode, (Texts{"1", "2", "3", "4"}));
    // Starts at 50, the generator's floor.
    EXPECT_EQ(s.Array_MaxNumber, (Texts{"50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}));
    EXPECT_TRUE(s.Array_Operation.empty());
    EXPECT_TRUE(s.Array_Operation_Localized.empty());
    EXPECT_TRUE(s.Array_MaxFactor.empty());
}
