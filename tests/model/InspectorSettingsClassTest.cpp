/*
 * Checks the state of a freshly built InspectorSettingsClass: each enable flag in the list starts
 * false, the type popup alone starts enabled, each row list starts empty and the type label's text
 * colour starts at 0x000000.
 */
#include <gtest/gtest.h>

#include "model/InspectorSettingsClass.h"

TEST(InspectorSettingsClass, AsCreatedOnlyTheEmptyTypePopupIsEnabled)
{
    // Only the default constructor runs; nothing else is called before the fields are read.
    InspectorSettingsClass s;
    const bool flags[] = {
        s.CheckBox_RemoveOne_Enabled,
        s.CheckBox_RemoveTen_Enabled,
        s.CheckBox_RemoveZero_Enabled,
        s.Label_FontSize_Enabled,
        s.Label_MaxFactor_Enabled,
        s.Label_MaxNumber_Enabled,
        s.Label_MinFactor_Enabled,
        s.Label_MinNumber_Enabled,
        s.Label_Mode_Enabled,
        s.Label_Operation_Enabled,
        s.Label_Text_Enabled,
        s.Label_Type_Enabled,
        s.PopupMenu_FontSize_Enabled,
        s.PopupMenu_MaxFactor_Enabled,
        s.PopupMenu_MaxNumber_Enabled,
        s.PopupMenu_MinFactor_Enabled,
        s.PopupMenu_MinNumber_Enabled,
        s.PopupMenu_Mode_Enabled,
        s.PopupMenu_Operation_Enabled,
        s.TextArea_Text_Enabled,
        s.Button_UpdateText_Enabled,
        s.Label_Font_Enabled,
        s.PopupMenu_Font_Enabled,
        s.Label_Alignment_Enabled,
        s.PopupMenu_TextAlignment_Enabled,
        s.BB_TextColor_Enabled,
        s.Label_TextColor_Enabled,
        s.CheckBox_TextBold_Enabled,
        s.CheckBox_TextItalic_Enabled,
        s.CheckBox_TextUnderline_Enabled,
    };
    for (bool flag : flags) EXPECT_FALSE(flag);
    EXPECT_TRUE(s.PopupMenu_Type_Enabled);
    // Pointers let one loop check lists that all share the Texts type; both the plain and the
    // _Localized lists of types, operations and alignments must start empty along with the number,
    // factor, mode and font size lists.
    const InspectorSettingsClass::Texts* lists[] = {
        &s.Array_MaxNumber,      &s.Array_MinNumber,           &s.Array_Mode,      &s.Array_Type,
        &s.Array_MaxFactor,      &s.Array_MinFactor,           &s.Array_Operation, &s.Array_FontSize,
        &s.Array_Type_Localized, &s.Array_Operation_Localized, &s.Array_Alignment, &s.Array_Alignment_Localized,
    };
    for (auto* list : lists) EXPECT_TRUE(list->empty());
    EXPECT_EQ(s.Label_Type_TextColor, 0x000000u);
}
