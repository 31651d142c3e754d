/*
 * A gtest helper that checks which inspector rows a kind's settings switch on and which off. Each
 * labelled row is checked through one local lambda. Every failure is traced to the row's name, and
 * its label colour, label state and controls must all agree with the one offered flag.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "model/InspectorSettingsClass.h"

// Holds a kind's inspector settings to the controls it offers: each row named
// in `offered` has its label black and enabled and its controls enabled,
// every other row its label grey and disabled and its controls disabled.
inline void ExpectOffered(const InspectorSettingsClass& s, const InspectorSettingsClass::Controls& offered)
{
    // SCOPED_TRACE lasts only for this call, so each failing expectation names the row being
    // checked.
    const auto row = [](const char* name, bool on, Color labelColor, bool labelEnabled, std::vector<bool> controls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(labelColor, on ? 0x000000u : 0x999999u);
        EXPECT_EQ(labelEnabled, on);
        for (bool control : controls) EXPECT_EQ(control, on);
    };
    row("type", offered.Type, s.Label_Type_TextColor, s.Label_Type_Enabled, {s.PopupMenu_Type_Enabled});
    row("mode", offered.Mode, s.Label_Mode_TextColor, s.Label_Mode_Enabled, {s.PopupMenu_Mode_Enabled});
    row("operation", offered.Operation, s.Label_Operation_TextColor, s.Label_Operation_Enabled,
        {s.PopupMenu_Operation_Enabled});
    row("smallest number", offered.MinNumber, s.Label_MinNumber_TextColor, s.Label_MinNumber_Enabled,
        {s.PopupMenu_MinNumber_Enabled});
    row("largest number", offered.MaxNumber, s.Label_MaxNumber_TextColor, s.Label_MaxNumber_Enabled,
        {s.PopupMenu_MaxNumber_Enabled});
    row("smallest factor", offered.MinFactor, s.Label_MinFactor_TextColor, s.Label_MinFactor_Enabled,
        {s.PopupMenu_MinFactor_Enabled});
    row("largest factor", offered.MaxFactor, s.Label_MaxFactor_TextColor, s.Label_MaxFactor_Enabled,
        {s.PopupMenu_MaxFactor_Enabled});
    // These check boxes have no label, so only their enabled state is compared. The streamed text
    // names the box.
    EXPECT_EQ(s.CheckBox_RemoveZero_Enabled, offered.RemoveZero) << "leave out zero";
    EXPECT_EQ(s.CheckBox_RemoveOne_Enabled, offered.RemoveOne) << "leave out one";
    EXPECT_EQ(s.CheckBox_RemoveTen_Enabled, offered.RemoveTen) << "leave out ten";
    // The text row checks two controls against one flag: the text area and the update button.
    row("text", offered.Text, s.Label_Text_TextColor, s.Label_Text_Enabled,
        {s.TextArea_Text_Enabled, s.Button_UpdateText_Enabled});
    row("font", offered.Font, s.Label_Font_TextColor, s.Label_Font_Enabled, {s.PopupMenu_Font_Enabled});
    row("font size", offered.FontSize, s.Label_FontSize_TextColor, s.Label_FontSize_Enabled,
        {s.PopupMenu_FontSize_Enabled});
    row("alignment", offered.Alignment, s.Label_Alignment_TextColor, s.Label_Alignment_Enabled,
        {s.PopupMenu_TextAlignment_Enabled});
    row("text colour", offered.TextColor, s.Label_TextColor_TextColor, s.Label_TextColor_Enabled,
        {s.BB_TextColor_Enabled});
    // One offered flag governs all three text-style boxes.
    EXPECT_EQ(s.CheckBox_TextBold_Enabled, offered.TextStyle) << "bold";
    EXPECT_EQ(s.CheckBox_TextItalic_Enabled, offered.TextStyle) << "italic";
    EXPECT_EQ(s.CheckBox_TextUnderline_Enabled, offered.TextStyle) << "underline";
}
