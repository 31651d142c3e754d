/*
 * Enables or disables the inspector controls of pyramid and house items on whatever settings
 * object is passed in. Each label is set by the local SetLabel, which writes its flag and colour
 * together, and the control beside it gets the same value. Type, largest number, leaving out 0 and
 * font are always on, mode follows withMode, and the rest are off. Option lists are not touched.
 */
#include "exercises/pyramids_houses/FigureSettings.h"

#include "model/InspectorSettingsClass.h"

namespace FigureSettings {

namespace {
// The colour follows the flag, so a disabled control's label always gets DisabledLabel.
void SetLabel(bool on, bool& enabled, Color& color)
{
    enabled = on;
    color = on ? InspectorSettingsClass::EnabledLabel : InspectorSettingsClass::DisabledLabel;
}
}  // namespace

void SetControls(InspectorSettingsClass& s, bool withMode)
{
    SetLabel(true, s.Label_Type_Enabled, s.Label_Type_TextColor);
    s.PopupMenu_Type_Enabled = true;
    SetLabel(withMode, s.Label_Mode_Enabled, s.Label_Mode_TextColor);
    s.PopupMenu_Mode_Enabled = withMode;
    SetLabel(false, s.Label_Operation_Enabled, s.Label_Operation_TextColor);
    s.PopupMenu_Operation_Enabled = false;
    SetLabel(false, s.Label_MinNumber_Enabled, s.Label_MinNumber_TextColor);
    s.PopupMenu_MinNumber_Enabled = false;
    SetLabel(true, s.Label_MaxNumber_Enabled, s.Label_MaxNumber_TextColor);
    s.PopupMenu_MaxNumber_Enabled = true;
    SetLabel(false, s.Label_MinFactor_Enabled, s.Label_MinFactor_TextColor);
    s.PopupMenu_MinFactor_Enabled = false;
    SetLabel(false, s.Label_MaxFactor_Enabled, s.Label_MaxFactor_TextColor);
    s.PopupMenu_MaxFactor_Enabled = false;
    // Unlike the operator family, leaving out 0 is always offered here rather than chosen by the
    // caller.
    s.CheckBox_RemoveZero_Enabled = true;
    s.CheckBox_RemoveOne_Enabled = false;
    s.CheckBox_RemoveTen_Enabled = false;
    SetLabel(false, s.Label_Text_Enabled, s.Label_Text_TextColor);
    s.TextArea_Text_Enabled = false;
    s.Button_UpdateText_Enabled = false;
    SetLabel(true, s.Label_Font_Enabled, s.Label_Font_TextColor);
    s.PopupMenu_Font_Enabled = true;
    SetLabel(false, s.Label_FontSize_Enabled, s.Label_FontSize_TextColor);
    s.PopupMenu_FontSize_Enabled = false;
    SetLabel(false, s.Label_Alignment_Enabled, s.Label_Alignment_TextColor);
    s.PopupMenu_TextAlignment_Enabled = false;
    // The text colour button stays off; its label's flag is left as it is.
    s.Label_TextColor_TextColor = InspectorSettingsClass::DisabledLabel;
    // The text style controls are all disabled, since figure items offer only the font.
    s.BB_TextColor_Enabled = false;
    s.CheckBox_TextBold_Enabled = false;
    s.CheckBox_TextItalic_Enabled = false;
    s.CheckBox_TextUnderline_Enabled = false;
}

}  // namespace FigureSettings
