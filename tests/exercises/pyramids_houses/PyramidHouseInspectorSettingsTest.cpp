#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/pyramids_houses/HouseInspectorSettings.h"
#include "exercises/pyramids_houses/PyramidInspectorSettings.h"
#include "platform/Localization.h"

namespace {

using Texts = std::vector<std::string>;

// One inspector row: label colour and enabled flag, the controls' flags.
void ExpectRow(bool on, Color labelColor, bool labelEnabled, std::vector<bool> controls, const char* row)
{
    SCOPED_TRACE(row);
    EXPECT_EQ(labelColor, on ? 0x000000u : 0x999999u);
    EXPECT_EQ(labelEnabled, on);
    for (bool control : controls) EXPECT_EQ(control, on);
}

void ExpectControls(const InspectorSettingsClass& s, bool withMode)
{
    ExpectRow(true, s.Label_Type_TextColor, s.Label_Type_Enabled, {s.PopupMenu_Type_Enabled}, "type");
    ExpectRow(withMode, s.Label_Mode_TextColor, s.Label_Mode_Enabled, {s.PopupMenu_Mode_Enabled}, "mode");
    ExpectRow(false, s.Label_Operation_TextColor, s.Label_Operation_Enabled, {s.PopupMenu_Operation_Enabled},
              "operation");
    ExpectRow(false, s.Label_MinNumber_TextColor, s.Label_MinNumber_Enabled, {s.PopupMenu_MinNumber_Enabled},
              "smallest number");
    ExpectRow(true, s.Label_MaxNumber_TextColor, s.Label_MaxNumber_Enabled, {s.PopupMenu_MaxNumber_Enabled},
              "largest number");
    ExpectRow(false, s.Label_MinFactor_TextColor, s.Label_MinFactor_Enabled, {s.PopupMenu_MinFactor_Enabled},
              "smallest factor");
    ExpectRow(false, s.Label_MaxFactor_TextColor, s.Label_MaxFactor_Enabled, {s.PopupMenu_MaxFactor_Enabled},
              "largest factor");
    EXPECT_TRUE(s.CheckBox_RemoveZero_Enabled);
    EXPECT_FALSE(s.CheckBox_RemoveOne_Enabled);
    EXPECT_FALSE(s.CheckBox_RemoveTen_Enabled);
    ExpectRow(false, s.Label_Text_TextColor, s.Label_Text_Enabled,
              {s.TextArea_Text_Enabled, s.Button_UpdateText_Enabled}, "text");
    ExpectRow(true, s.Label_Font_TextColor, s.Label_Font_Enabled, {s.PopupMenu_Font_Enabled}, "font");
    ExpectRow(false, s.Label_FontSize_TextColor, s.Label_FontSize_Enabled, {s.PopupMenu_FontSize_Enabled}, "font size");
    ExpectRow(false, s.Label_Alignment_TextColor, s.Label_Alignment_Enabled, {s.PopupMenu_TextAlignment_Enabled},
              "alignment");
    ExpectRow(false, s.Label_TextColor_TextColor, s.Label_TextColor_Enabled, {s.BB_TextColor_Enabled}, "text colour");
    EXPECT_FALSE(s.CheckBox_TextBold_Enabled);
    EXPECT_FALSE(s.CheckBox_TextItalic_Enabled);
    EXPECT_FALSE(s.CheckBox_TextUnderline_Enabled);

    for (const Texts* unused :
         {&s.Array_MinNumber, &s.Array_MinFactor, &s.Array_MaxFactor, &s.Array_Operation, &s.Array_Operation_Localized,
          &s.Array_FontSize, &s.Array_Alignment, &s.Array_Alignment_Localized})
        EXPECT_TRUE(unused->empty());
}

const Texts Hundreds = {"100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};

Texts Join(Texts head, const Texts& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

class PyramidHouseSettings : public ::testing::Test {
protected:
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
    pyramid.Constructor();
    EXPECT_EQ(pyramid.Array_Mode.size(), 4u);
    EXPECT_EQ(pyramid.Array_MaxNumber.size(), 12u);
    EXPECT_EQ(pyramid.Array_Type.size(), 2u);

    HouseInspectorSettings house;
    house.SetDefaultValues();
    EXPECT_EQ(house.Array_MaxNumber.size(), 13u);
    EXPECT_EQ(house.Array_Type_Localized.size(), 2u);
}
