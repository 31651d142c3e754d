#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercises/neighbours/NeighbourInspectorSettings.h"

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

TEST(NeighbourInspectorSettings, OffersWindowSizeModeLargestNumberAndFont)
{
    const NeighbourInspectorSettings s;
    ExpectRow(true, s.Label_Type_TextColor, s.Label_Type_Enabled, {s.PopupMenu_Type_Enabled}, "type");
    ExpectRow(true, s.Label_Mode_TextColor, s.Label_Mode_Enabled, {s.PopupMenu_Mode_Enabled}, "mode");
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
    EXPECT_FALSE(s.CheckBox_RemoveZero_Enabled);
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
}

TEST(NeighbourInspectorSettings, ListsAreFixedTextsWithStoredTypesSpelledWithACapitalG)
{
    const NeighbourInspectorSettings s;
    EXPECT_EQ(s.Array_Type, (Texts{"3 x 3 Grid", "4 x 4 Grid"}));
    EXPECT_EQ(s.Array_Type_Localized, (Texts{"3 x 3 grid", "4 x 4 grid"}));
    EXPECT_EQ(s.Array_Mode, (Texts{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(s.Array_MaxNumber, (Texts{"50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"}));
    for (const Texts* empty : {&s.Array_Operation, &s.Array_Operation_Localized, &s.Array_MinNumber, &s.Array_MinFactor,
                               &s.Array_MaxFactor, &s.Array_FontSize, &s.Array_Alignment, &s.Array_Alignment_Localized})
        EXPECT_TRUE(empty->empty());
}

}  // namespace
