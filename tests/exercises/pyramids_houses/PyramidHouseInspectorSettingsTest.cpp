/*
 * Checks the option lists that the pyramid and house inspector settings build. It checks which
 * controls each kind offers, the exact values of its type, mode and largest-number lists, that
 * type captions go through translation while stored values stay fixed, and that running the
 * default setup again leaves list lengths unchanged. A fixture clears translations after each
 * test, so one test's translations cannot reach the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/pyramids_houses/HouseInspectorSettings.h"
#include "exercises/pyramids_houses/PyramidInspectorSettings.h"
#include "platform/Localization.h"
#include "support/InspectorControls.h"

namespace {

using Texts = std::vector<std::string>;

// Both kinds offer type, largest number, zero removal and font, and only pyramids also offer mode.
// The eight arrays in the loop belong to controls neither kind uses, so each must stay empty.
void ExpectControls(const InspectorSettingsClass& s, bool withMode)
{
    ExpectOffered(s, {.Type = true, .Mode = withMode, .MaxNumber = true, .RemoveZero = true, .Font = true});

    for (const Texts* unused :
         {&s.Array_MinNumber, &s.Array_MinFactor, &s.Array_MaxFactor, &s.Array_Operation, &s.Array_Operation_Localized,
          &s.Array_FontSize, &s.Array_Alignment, &s.Array_Alignment_Localized})
        EXPECT_TRUE(unused->empty());
}

// These are the ten shared largest-number choices. Pyramids put 20 and 50 in front of them, 12 in
// all, and houses put 10, 20 and 50 in front, 13 in all; these are the counts the rerun test
// checks.
const Texts Hundreds = {"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};

Texts Join(Texts head, const Texts& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

class PyramidHouseSettings : public ::testing::Test {
protected:
    // Translations set by one test would otherwise stay active for later tests and change their
    // localized captions.
    void TearDown() override { Localization::ClearTranslations(); }
};

}  // namespace

TEST_F(PyramidHouseSettings, PyramidsOfferVariantModeAndLargestNumber)
{
    PyramidInspectorSettings settings;
    ExpectControls(settings, true);
    EXPECT_EQ(settings.Array_Type, (Texts{"small", "large"}));
    EXPECT_EQ(settings.Array_Type_Localized, (Texts{"small", "large"}));
    EXPECT_EQ(settings.Array_Mode, (Texts{"1", "2", "3", "4"}));
    EXPECT_EQ(settings.Array_MaxNumber, Join({"20", "50"}, Hundreds));
}

TEST_F(PyramidHouseSettings, HousesHaveNoModeAndStartAtTen)
{
    HouseInspectorSettings settings;
    ExpectControls(settings, false);
    EXPECT_EQ(settings.Array_Type, (Texts{"2 numbers", "3 numbers"}));
    EXPECT_EQ(settings.Array_Type_Localized, (Texts{"2 numbers", "3 numbers"}));
    EXPECT_TRUE(settings.Array_Mode.empty());
    EXPECT_EQ(settings.Array_MaxNumber, Join({"10", "20", "50"}, Hundreds));
}

TEST_F(PyramidHouseSettings, CaptionsAreTranslatedWhileStoredValuesStayEnglish)
{
    // Translations are set for whatever language is current, so the test does not depend on the
    // machine's language setting.
    Localization::SetTranslations(Localization::CurrentLanguage(),
                                  {{"String_Constants.LclString_Small", "klein"},
                                   {"String_Constants.LclString_Large", "gro\xC3\x9F"},
                                   {"String_Constants.LclString_2Numbers", "2 Zahlen"},
                                   {"String_Constants.LclString_3Numbers", "3 Zahlen"}});
    PyramidInspectorSettings pyramid;
    EXPECT_EQ(pyramid.Array_Type, (Texts{"small", "large"}));
    EXPECT_EQ(pyramid.Array_Type_Localized, (Texts{"klein", "gro\xC3\x9F"}));
    HouseInspectorSettings house;
    EXPECT_EQ(house.Array_Type, (Texts{"2 numbers", "3 numbers"}));
    EXPECT_EQ(house.Array_Type_Localized, (Texts{"2 Zahlen", "3 Zahlen"}));
}

TEST_F(PyramidHouseSettings, RunningTheDefaultsAgainDoesNotDoubleTheLists)
{
    PyramidInspectorSettings pyramid;
    // Constructor runs on an object that is already built; if a second run appended, the lists
    // would hold 8 modes and 24 numbers.
    pyramid.Constructor();
    EXPECT_EQ(pyramid.Array_Mode.size(), 4u);
    EXPECT_EQ(pyramid.Array_MaxNumber.size(), 12u);
    EXPECT_EQ(pyramid.Array_Type.size(), 2u);

    HouseInspectorSettings house;
    house.SetDefaultValues();
    EXPECT_EQ(house.Array_MaxNumber.size(), 13u);
    EXPECT_EQ(house.Array_Type_Localized.size(), 2u);
}
