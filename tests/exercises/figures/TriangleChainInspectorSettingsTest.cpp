#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/figures/ChainInspectorSettings.h"
#include "exercises/figures/TriangleInspectorSettings.h"

namespace {
using Texts = std::vector<std::string>;

// One inspector row: label colour and enabled flag, then its controls' flags.
void ExpectRow(bool on, Color labelColor, bool labelEnabled, std::vector<bool> controls, const char* row)
{
    SCOPED_TRACE(row);
    EXPECT_EQ(labelColor, on ? 0x000000u : 0x999999u);
    EXPECT_EQ(labelEnabled, on);
    for (bool control : controls) EXPECT_EQ(control, on);
}

// What the two kinds share: no type, a mode, a largest number, no minima or
// text, and only the font on the style tab.
void ExpectCommonRows(const InspectorSettingsClass& s)
{
    ExpectRow(false, s.Label_Type_TextColor, s.Label_Type_Enabled, {s.PopupMenu_Type_Enabled}, "type");
    ExpectRow(true, s.Label_Mode_TextColor, s.Label_Mode_Enabled, {s.PopupMenu_Mode_Enabled}, "mode");
    ExpectRow(false, s.Label_MinNumber_TextColor, s.Label_MinNumber_Enabled, {s.PopupMenu_MinNumber_Enabled},
              "smallest number");
    ExpectRow(true, s.Label_MaxNumber_TextColor, s.Label_MaxNumber_Enabled, {s.PopupMenu_MaxNumber_Enabled},
              "largest number");
    ExpectRow(false, s.Label_MinFactor_TextColor, s.Label_MinFactor_Enabled, {s.PopupMenu_MinFactor_Enabled},
              "smallest factor");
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

    for (const Texts* empty : {&s.Array_Type, &s.Array_Type_Localized, &s.Array_MinNumber, &s.Array_MinFactor,
                               &s.Array_FontSize, &s.Array_Alignment, &s.Array_Alignment_Localized})
        EXPECT_TRUE(empty->empty());
}
}  // namespace

TEST(TriangleInspectorSettings, OffersOperationFactorAndLeaveOutBoxes)
{
    const TriangleInspectorSettings s;
    ExpectCommonRows(s);
    ExpectRow(true, s.Label_Operation_TextColor, s.Label_Operation_Enabled, {s.PopupMenu_Operation_Enabled},
              "operation");
    ExpectRow(true, s.Label_MaxFactor_TextColor, s.Label_MaxFactor_Enabled,
              {s.PopupMenu_MaxFactor_Enabled, s.CheckBox_RemoveZero_Enabled, s.CheckBox_RemoveOne_Enabled,
               s.CheckBox_RemoveTen_Enabled},
              "largest factor and leave-out boxes");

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
    ExpectCommonRows(s);
    ExpectRow(false, s.Label_Operation_TextColor, s.Label_Operation_Enabled, {s.PopupMenu_Operation_Enabled},
              "operation");
    ExpectRow(false, s.Label_MaxFactor_TextColor, s.Label_MaxFactor_Enabled,
              {s.PopupMenu_MaxFactor_Enabled, s.CheckBox_RemoveZero_Enabled, s.CheckBox_RemoveOne_Enabled,
               s.CheckBox_RemoveTen_Enabled},
              "largest factor and leave-out boxes");

    EXPECT_EQ(s.Array_Mode, (Texts{"1", "2", "3", "4"}));
    // Starts at 50, the generator's floor.
    EXPECT_EQ(s.Array_MaxNumber, (Texts{"50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}));
    EXPECT_TRUE(s.Array_Operation.empty());
    EXPECT_TRUE(s.Array_Operation_Localized.empty());
    EXPECT_TRUE(s.Array_MaxFactor.empty());
}
