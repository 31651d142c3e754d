#include "exercises/column/WrittenMultiplicationNInspectorSettings.h"

#include "model/String_Constants.h"

void WrittenMultiplicationNInspectorSettings::SetDefaultValues()
{
    Label_Type_TextColor = EnabledLabel;
    Label_Type_Enabled = true;
    PopupMenu_Type_Enabled = true;
    Label_Mode_TextColor = EnabledLabel;
    Label_Mode_Enabled = true;
    PopupMenu_Mode_Enabled = true;

    Label_Operation_TextColor = DisabledLabel;
    Label_Operation_Enabled = false;
    PopupMenu_Operation_Enabled = false;
    Label_MinNumber_TextColor = DisabledLabel;
    Label_MinNumber_Enabled = false;
    PopupMenu_MinNumber_Enabled = false;
    Label_MaxNumber_TextColor = DisabledLabel;
    Label_MaxNumber_Enabled = false;
    PopupMenu_MaxNumber_Enabled = false;
    Label_MinFactor_TextColor = DisabledLabel;
    Label_MinFactor_Enabled = false;
    PopupMenu_MinFactor_Enabled = false;
    Label_MaxFactor_TextColor = DisabledLabel;
    Label_MaxFactor_Enabled = false;
    PopupMenu_MaxFactor_Enabled = false;

    CheckBox_RemoveZero_Enabled = false;
    CheckBox_RemoveOne_Enabled = false;
    CheckBox_RemoveTen_Enabled = false;
    Label_Text_TextColor = DisabledLabel;
    Label_Text_Enabled = false;
    TextArea_Text_Enabled = false;
    Button_UpdateText_Enabled = false;

    // Ordered by the second factor's digits, then the first's; no 4 x 4.
    Array_Type = {"2 x 1", "3 x 1", "4 x 1", "2 x 2", "3 x 2", "4 x 2", "2 x 3", "3 x 3", "4 x 3", "2 x 4", "3 x 4"};
    Array_Type_Localized.clear();
    using namespace String_Constants;
    for (auto caption : {LclString_2_x_1_Digits, LclString_3_x_1_Digits, LclString_4_x_1_Digits,
                         LclString_2_x_2_Digits, LclString_3_x_2_Digits, LclString_4_x_2_Digits,
                         LclString_2_x_3_Digits, LclString_3_x_3_Digits, LclString_4_x_3_Digits,
                         LclString_2_x_4_Digits, LclString_3_x_4_Digits})
        Array_Type_Localized.push_back(caption(""));
    Array_Mode = {"1", "2"};
    Array_MaxNumber.clear();

    Label_Font_TextColor = EnabledLabel;
    Label_Font_Enabled = true;
    PopupMenu_Font_Enabled = true;
    Label_FontSize_TextColor = DisabledLabel;
    Label_FontSize_Enabled = false;
    PopupMenu_FontSize_Enabled = false;
    Label_Alignment_TextColor = DisabledLabel;
    PopupMenu_TextAlignment_Enabled = false;
    Label_TextColor_TextColor = DisabledLabel;
    Label_Alignment_Enabled = false;
    BB_TextColor_Enabled = false;
    CheckBox_TextBold_Enabled = false;
    CheckBox_TextItalic_Enabled = false;
    CheckBox_TextUnderline_Enabled = false;
}
