/*
 * Turns one Controls value into the inspector's per-control flags. Each control the kind offers is
 * enabled with a black label, and each other control is disabled with a grey label. Every option
 * list is then emptied so the kind can refill only the lists it offers.
 */
#include "model/InspectorSettingsClass.h"

void InspectorSettingsClass::SetLabel(bool on, Color& labelColor, bool& labelEnabled)
{
    // The colour and the enabled flag come from the same bool, so for labels set through this
    // helper the two always agree.
    labelColor = on ? Colors::Black : Colors::Grey;
    labelEnabled = on;
}

void InspectorSettingsClass::SetControls(const Controls& on)
{
    SetLabel(on.Type, Label_Type_TextColor, Label_Type_Enabled);
    PopupMenu_Type_Enabled = on.Type;
    SetLabel(on.Mode, Label_Mode_TextColor, Label_Mode_Enabled);
    PopupMenu_Mode_Enabled = on.Mode;
    SetLabel(on.Operation, Label_Operation_TextColor, Label_Operation_Enabled);
    PopupMenu_Operation_Enabled = on.Operation;
    SetLabel(on.MinNumber, Label_MinNumber_TextColor, Label_MinNumber_Enabled);
    PopupMenu_MinNumber_Enabled = on.MinNumber;
    SetLabel(on.MaxNumber, Label_MaxNumber_TextColor, Label_MaxNumber_Enabled);
    PopupMenu_MaxNumber_Enabled = on.MaxNumber;
    SetLabel(on.MinFactor, Label_MinFactor_TextColor, Label_MinFactor_Enabled);
    PopupMenu_MinFactor_Enabled = on.MinFactor;
    SetLabel(on.MaxFactor, Label_MaxFactor_TextColor, Label_MaxFactor_Enabled);
    PopupMenu_MaxFactor_Enabled = on.MaxFactor;
    CheckBox_RemoveZero_Enabled = on.RemoveZero;
    CheckBox_RemoveOne_Enabled = on.RemoveOne;
    CheckBox_RemoveTen_Enabled = on.RemoveTen;

    SetLabel(on.Text, Label_Text_TextColor, Label_Text_Enabled);
    TextArea_Text_Enabled = on.Text;
    Button_UpdateText_Enabled = on.Text;
    SetLabel(on.Font, Label_Font_TextColor, Label_Font_Enabled);
    PopupMenu_Font_Enabled = on.Font;
    SetLabel(on.FontSize, Label_FontSize_TextColor, Label_FontSize_Enabled);
    PopupMenu_FontSize_Enabled = on.FontSize;
    SetLabel(on.Alignment, Label_Alignment_TextColor, Label_Alignment_Enabled);
    PopupMenu_TextAlignment_Enabled = on.Alignment;
    // The text-colour label gets only its colour here, not through SetLabel, so
    // Label_TextColor_Enabled keeps whatever value it had.
    Label_TextColor_TextColor = on.TextColor ? Colors::Black : Colors::Grey;
    BB_TextColor_Enabled = on.TextColor;
    // One TextStyle flag drives all three style check boxes together.
    CheckBox_TextBold_Enabled = on.TextStyle;
    CheckBox_TextItalic_Enabled = on.TextStyle;
    CheckBox_TextUnderline_Enabled = on.TextStyle;

    // Both the plain and the localized lists are cleared, so a second call reaches the same state.
    // The static FontSizes list is not among them and stays as declared.
    for (Texts* list : {&Array_Type, &Array_Type_Localized, &Array_Mode, &Array_Operation, &Array_Operation_Localized,
                        &Array_MinNumber, &Array_MaxNumber, &Array_MinFactor, &Array_MaxFactor, &Array_FontSize,
                        &Array_Alignment, &Array_Alignment_Localized})
        list->clear();
}
