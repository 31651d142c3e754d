#include "exercises/column/ColumnInspectorSettingsN.h"

#include "exercises/column/ColumnDraws.h"
#include "model/String_Constants.h"

void ColumnInspectorSettingsN::SetDefaultValues()
{
    SetLabel(true, Label_Type_TextColor, Label_Type_Enabled);
    PopupMenu_Type_Enabled = true;
    SetLabel(true, Label_Mode_TextColor, Label_Mode_Enabled);
    PopupMenu_Mode_Enabled = true;
    SetLabel(false, Label_Operation_TextColor, Label_Operation_Enabled);
    PopupMenu_Operation_Enabled = false;
    SetLabel(false, Label_MinNumber_TextColor, Label_MinNumber_Enabled);
    PopupMenu_MinNumber_Enabled = false;
    SetLabel(true, Label_MaxNumber_TextColor, Label_MaxNumber_Enabled);
    PopupMenu_MaxNumber_Enabled = true;
    SetLabel(false, Label_MinFactor_TextColor, Label_MinFactor_Enabled);
    PopupMenu_MinFactor_Enabled = false;
    SetLabel(false, Label_MaxFactor_TextColor, Label_MaxFactor_Enabled);
    PopupMenu_MaxFactor_Enabled = false;
    CheckBox_RemoveZero_Enabled = true;
    CheckBox_RemoveOne_Enabled = false;
    CheckBox_RemoveTen_Enabled = false;
    SetLabel(false, Label_Text_TextColor, Label_Text_Enabled);
    TextArea_Text_Enabled = false;
    Button_UpdateText_Enabled = false;

    // The stored variants stay English; the captions follow the language.
    Array_Type = {std::string(ColumnDraws::TwoNumbers), std::string(ColumnDraws::TwoNumbersNoRegrouping),
                  std::string(ColumnDraws::ThreeNumbers), std::string(ColumnDraws::ThreeNumbersNoRegrouping)};
    Array_Type_Localized = {String_Constants::LclString_2Numbers(), String_Constants::LclString_2NumbersNoRegrouping(),
                            String_Constants::LclString_3Numbers(), String_Constants::LclString_3NumbersNoRegrouping()};
    Array_Mode = {"1", "2"};
    Array_MaxNumber = {"99", "999", "9999", "99999"};

    SetLabel(true, Label_Font_TextColor, Label_Font_Enabled);
    PopupMenu_Font_Enabled = true;
    SetLabel(false, Label_FontSize_TextColor, Label_FontSize_Enabled);
    PopupMenu_FontSize_Enabled = false;
    SetLabel(false, Label_Alignment_TextColor, Label_Alignment_Enabled);
    PopupMenu_TextAlignment_Enabled = false;
    // The text colour label is greyed but its enabled flag is left alone.
    Label_TextColor_TextColor = DisabledLabel;
    BB_TextColor_Enabled = false;
    CheckBox_TextBold_Enabled = false;
    CheckBox_TextItalic_Enabled = false;
    CheckBox_TextUnderline_Enabled = false;
}
