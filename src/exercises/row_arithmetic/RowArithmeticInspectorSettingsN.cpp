#include "exercises/row_arithmetic/RowArithmeticInspectorSettingsN.h"

namespace {
void SetRow(bool on, Color& labelColor, bool& labelEnabled)
{
    labelColor = on ? InspectorSettingsClass::EnabledLabel : InspectorSettingsClass::DisabledLabel;
    labelEnabled = on;
}
}  // namespace

void RowArithmeticInspectorSettingsN::Fill(Pair pair, const std::string& resultLast, const std::string& resultFirst)
{
    const bool addition = pair == Pair::AddSubtract;

    SetRow(true, Label_Type_TextColor, Label_Type_Enabled);
    PopupMenu_Type_Enabled = true;
    SetRow(true, Label_Mode_TextColor, Label_Mode_Enabled);
    PopupMenu_Mode_Enabled = true;
    SetRow(false, Label_Operation_TextColor, Label_Operation_Enabled);
    PopupMenu_Operation_Enabled = false;
    SetRow(false, Label_MinNumber_TextColor, Label_MinNumber_Enabled);
    PopupMenu_MinNumber_Enabled = false;

    SetRow(addition, Label_MaxNumber_TextColor, Label_MaxNumber_Enabled);
    PopupMenu_MaxNumber_Enabled = addition;
    SetRow(false, Label_MinFactor_TextColor, Label_MinFactor_Enabled);
    PopupMenu_MinFactor_Enabled = false;
    SetRow(!addition, Label_MaxFactor_TextColor, Label_MaxFactor_Enabled);
    PopupMenu_MaxFactor_Enabled = !addition;

    CheckBox_RemoveZero_Enabled = addition;
    CheckBox_RemoveOne_Enabled = !addition;
    CheckBox_RemoveTen_Enabled = !addition;

    SetRow(false, Label_Text_TextColor, Label_Text_Enabled);
    TextArea_Text_Enabled = false;
    Button_UpdateText_Enabled = false;

    Array_Type = {resultLast, resultFirst};
    Array_Type_Localized = Array_Type;
    Array_Mode = {"1", "2", "3"};
    if (addition)
        Array_MaxNumber = {"10", "20", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};
    else
        Array_MaxFactor = {"10", "15", "20", "25", "30"};

    SetRow(true, Label_Font_TextColor, Label_Font_Enabled);
    PopupMenu_Font_Enabled = true;
    SetRow(false, Label_FontSize_TextColor, Label_FontSize_Enabled);
    PopupMenu_FontSize_Enabled = false;
    SetRow(false, Label_Alignment_TextColor, Label_Alignment_Enabled);
    PopupMenu_TextAlignment_Enabled = false;
    SetRow(false, Label_TextColor_TextColor, Label_TextColor_Enabled);
    BB_TextColor_Enabled = false;
    CheckBox_TextBold_Enabled = false;
    CheckBox_TextItalic_Enabled = false;
    CheckBox_TextUnderline_Enabled = false;
}
