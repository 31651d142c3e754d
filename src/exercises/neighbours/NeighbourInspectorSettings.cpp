#include "exercises/neighbours/NeighbourInspectorSettings.h"

void NeighbourInspectorSettings::SetDefaultValues()
{
    SetLabel(true, Label_Type_TextColor, Label_Type_Enabled);
    PopupMenu_Type_Enabled = true;
    SetLabel(true, Label_Mode_TextColor, Label_Mode_Enabled);
    PopupMenu_Mode_Enabled = true;
    SetLabel(false, Label_Operation_TextColor, Label_Operation_Enabled);
    PopupMenu_Operation_Enabled = false;
    // New items keep their smallest number 0, where every window starts from.
    SetLabel(false, Label_MinNumber_TextColor, Label_MinNumber_Enabled);
    PopupMenu_MinNumber_Enabled = false;
    SetLabel(true, Label_MaxNumber_TextColor, Label_MaxNumber_Enabled);
    PopupMenu_MaxNumber_Enabled = true;
    SetLabel(false, Label_MinFactor_TextColor, Label_MinFactor_Enabled);
    PopupMenu_MinFactor_Enabled = false;
    SetLabel(false, Label_MaxFactor_TextColor, Label_MaxFactor_Enabled);
    PopupMenu_MaxFactor_Enabled = false;
    CheckBox_RemoveZero_Enabled = false;
    CheckBox_RemoveOne_Enabled = false;
    CheckBox_RemoveTen_Enabled = false;
    SetLabel(false, Label_Text_TextColor, Label_Text_Enabled);
    TextArea_Text_Enabled = false;
    Button_UpdateText_Enabled = false;

    // Stored values and captions differ in the case of the g; both select the
    // same window wherever Type is compared.
    Array_Type = {"3 x 3 Grid", "4 x 4 Grid"};
    Array_Type_Localized = {"3 x 3 grid", "4 x 4 grid"};
    Array_Mode = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // 50 is the generator's floor and a new item's largest number.
    Array_MaxNumber = {"50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};

    SetLabel(true, Label_Font_TextColor, Label_Font_Enabled);
    PopupMenu_Font_Enabled = true;
    SetLabel(false, Label_FontSize_TextColor, Label_FontSize_Enabled);
    PopupMenu_FontSize_Enabled = false;
    SetLabel(false, Label_Alignment_TextColor, Label_Alignment_Enabled);
    PopupMenu_TextAlignment_Enabled = false;
    // The text colour's label is greyed but keeps the base's enabled flag.
    Label_TextColor_TextColor = DisabledLabel;
    BB_TextColor_Enabled = false;
    CheckBox_TextBold_Enabled = false;
    CheckBox_TextItalic_Enabled = false;
    CheckBox_TextUnderline_Enabled = false;
}
