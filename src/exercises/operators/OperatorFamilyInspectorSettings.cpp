/*
 * Sets which inspector controls an operator-family item offers. Type, mode, operation and leaving
 * out 0 follow the caller's flags, while the largest number and the font are always enabled and
 * every other control is disabled. The option lists of the disabled menus are emptied; the lists
 * of type, mode, operation and largest number are left untouched.
 */
#include "exercises/operators/OperatorFamilyInspectorSettings.h"

void OperatorFamilyInspectorSettings::Offer(bool type, bool mode, bool operation, bool removeZero)
{
    // Each label call gets the same flag as the control beside it, so a label and its control
    // always agree on being enabled.
    SetLabel(type, Label_Type_TextColor, Label_Type_Enabled);
    PopupMenu_Type_Enabled = type;
    SetLabel(mode, Label_Mode_TextColor, Label_Mode_Enabled);
    PopupMenu_Mode_Enabled = mode;
    SetLabel(operation, Label_Operation_TextColor, Label_Operation_Enabled);
    PopupMenu_Operation_Enabled = operation;
    SetLabel(false, Label_MinNumber_TextColor, Label_MinNumber_Enabled);
    PopupMenu_MinNumber_Enabled = false;
    SetLabel(true, Label_MaxNumber_TextColor, Label_MaxNumber_Enabled);
    PopupMenu_MaxNumber_Enabled = true;
    SetLabel(false, Label_MinFactor_TextColor, Label_MinFactor_Enabled);
    PopupMenu_MinFactor_Enabled = false;
    SetLabel(false, Label_MaxFactor_TextColor, Label_MaxFactor_Enabled);
    PopupMenu_MaxFactor_Enabled = false;

    // Only leaving out 0 follows the caller; leaving out 1 and leaving out 10 are never offered
    // here.
    CheckBox_RemoveZero_Enabled = removeZero;
    CheckBox_RemoveOne_Enabled = false;
    CheckBox_RemoveTen_Enabled = false;

    SetLabel(false, Label_Text_TextColor, Label_Text_Enabled);
    TextArea_Text_Enabled = false;
    Button_UpdateText_Enabled = false;

    SetLabel(true, Label_Font_TextColor, Label_Font_Enabled);
    PopupMenu_Font_Enabled = true;
    SetLabel(false, Label_FontSize_TextColor, Label_FontSize_Enabled);
    PopupMenu_FontSize_Enabled = false;
    SetLabel(false, Label_Alignment_TextColor, Label_Alignment_Enabled);
    PopupMenu_TextAlignment_Enabled = false;
    SetLabel(false, Label_TextColor_TextColor, Label_TextColor_Enabled);
    BB_TextColor_Enabled = false;
    CheckBox_TextBold_Enabled = false;
    CheckBox_TextItalic_Enabled = false;
    CheckBox_TextUnderline_Enabled = false;

    // Only lists of menus disabled above are cleared, so nothing is left in a menu that cannot be
    // opened.
    Array_MinNumber.clear();
    Array_MinFactor.clear();
    Array_MaxFactor.clear();
    Array_FontSize.clear();
    Array_Alignment.clear();
    Array_Alignment_Localized.clear();
}
