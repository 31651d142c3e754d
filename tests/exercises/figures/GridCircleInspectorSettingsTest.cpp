/*
 * Checks that the grid and circle settings classes offer the same inspector rows and option lists,
 * and differ only in their largest-number choices. Both tests walk the Kinds table and build each
 * kind through its factory. They label failures with SCOPED_TRACE and read the result only through
 * an InspectorSettingsClass reference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercises/figures/CircleInspectorSettings.h"
#include "exercises/figures/GridInspectorSettings.h"
#include "support/InspectorControls.h"

namespace {
using Texts = std::vector<std::string>;

// One table row: a trace label, a factory that returns the settings behind the base class, and the
// largest-number list that kind must offer.
struct Kind {
    const char* name;
    std::unique_ptr<InspectorSettingsClass> (*make)();
    Texts maxNumbers;
};

// Gives each concrete settings type a plain function that fits Kind::make, since a function
// pointer can hold no capture.
template <class T>
std::unique_ptr<InspectorSettingsClass> Make()
{
    return std::make_unique<T>();
}

const Kind Kinds[] = {
    {"grids",
     Make<GridInspectorSettings>,
     {"20", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}},
    {"circles", Make<CircleInspectorSettings>, {"20", "50", "100", "200", "400", "900"}},
};
}  // namespace

TEST(GridCircleInspectorSettings, ItemAndStyleControls)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        // made owns the settings for one loop iteration, and s must not outlive it.
        const std::unique_ptr<InspectorSettingsClass> made = kind.make();
        const InspectorSettingsClass& s = *made;

        ExpectOffered(s, {.Mode = true,
                          .Operation = true,
                          .MaxNumber = true,
                          .MaxFactor = true,
                          .RemoveZero = true,
                          .RemoveOne = true,
                          .RemoveTen = true,
                          .Font = true});
    }
}

TEST(GridCircleInspectorSettings, OptionLists)
{
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.name);
        const std::unique_ptr<InspectorSettingsClass> made = kind.make();
        const InspectorSettingsClass& s = *made;

        EXPECT_EQ(s.Array_Mode, (Texts{"1", "2", "3"}));
        // Stored values and captions differ in case; both compare without regard to it.
        EXPECT_EQ(s.Array_Operation, (Texts{"Addition", "Multiplication"}));
        EXPECT_EQ(s.Array_Operation_Localized, (Texts{"addition", "Multiplication"}));
        // Each starts at the generator's floor: 20 and 10.
        EXPECT_EQ(s.Array_MaxNumber, kind.maxNumbers);
        EXPECT_EQ(s.Array_MaxFactor, (Texts{"10", "15", "20", "25", "30"}));

        // Neither kind offers type, minimum, font size or alignment choices, so each of these
        // lists must stay empty.
        for (const Texts* empty : {&s.Array_Type, &s.Array_Type_Localized, &s.Array_MinNumber, &s.Array_MinFactor,
                                   &s.Array_FontSize, &s.Array_Alignment, &s.Array_Alignment_Localized})
            EXPECT_TRUE(empty->empty());
    }
}
