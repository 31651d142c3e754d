/*
 * Sets the inspector controls for layout items. DisableAll greys and disables every control and
 * empties every list. EnableText turns on the text, font, size, colour and style controls, and the
 * alignment popup only when asked. Both start with DisableExerciseControls, so the type, mode,
 * operation, range and leave-out controls end up off either way. EnableText clears every list
 * before filling the font sizes and any alignments, so no list left from another kind stays
 * behind.
 */
#include "layout/LayoutItemSettings.h"

#include "model/InspectorSettingsClass.h"
#include "model/String_Constants.h"

namespace LayoutItemSettings {

namespace {
// These are the label colours that mark a control as off or on; every label below takes one of the
// two.
constexpr Color Grey = InspectorSettingsClass::DisabledLabel;
constexpr Color Black = InspectorSettingsClass::EnabledLabel;

// Empties every option list the popups show, including both the plain and the localized type,
// operation and alignment lists.
void ClearLists(InspectorSettingsClass& s)
{
    s.Array_Type.clear();
    s.Array_Type_Localized.clear();
    s.Array_Mode.clear();
    s.Array_Operation.clear();
    s.Array_Operation_Localized.clear();
    s.Array_MinNumber.clear();
    s.Array_MaxNumber.clear();
    s.Array_MinFactor.clear();
    s.Array_MaxFactor.clear();
    s.Array_FontSize.clear();
    s.Array_Alignment.clear();
    s.Array_Alignment_Localized.clear();
}

// Type, mode, operation, the ranges and the leave-out boxes: off and grey.
void DisableExerciseControls(InspectorSettingsClass& s)
{
    s.Label_Type_TextColor = Grey;
    s.Label_Type_Enabled = false;
    s.PopupMenu_Type_Enabled = false;
    s.Label_Mode_TextColor = Grey;
    s.Label_Mode_Enabled = false;
    s.PopupMenu_Mode_Enabled = false;
    s.Label_Operation_TextColor = Grey;
    s.Label_Operation_Enabled = false;
    s.PopupMenu_Operation_Enabled = false;
    s.Label_MinNumber_TextColor = Grey;
    s.Label_MinNumber_Enabled = false;
    s.PopupMenu_MinNumber_Enabled = false;
    s.Label_MaxNumber_TextColor = Grey;
    s.Label_MaxNumber_Enabled = false;
    s.PopupMenu_MaxNumber_Enabled = false;
    s.Label_MinFactor_TextColor = Grey;
    s.Label_MinFactor_Enabled = false;
    s.PopupMenu_MinFactor_Enabled = false;
    s.Label_MaxFactor_TextColor = Grey;
    s.Label_MaxFactor_Enabled = false;
    s.PopupMenu_MaxFactor_Enabled = false;
    s.CheckBox_RemoveZero_Enabled = false;
    s.CheckBox_RemoveOne_Enabled = false;
    s.CheckBox_RemoveTen_Enabled = false;
}
}  // namespace

// ClearLists runs last, after every control has been switched off, so the inspector ends with no
// options to show.
void DisableAll(InspectorSettingsClass& s)
{
    DisableExerciseControls(s);
    s.Label_Text_TextColor = Grey;
    s.Label_Text_Enabled = false;
    s.TextArea_Text_Enabled = false;
    s.Button_UpdateText_Enabled = false;
    s.Label_Font_TextColor = Grey;
    s.Label_Font_Enabled = false;
    s.PopupMenu_Font_Enabled = false;
    s.Label_FontSize_TextColor = Grey;
    s.Label_FontSize_Enabled = false;
    s.PopupMenu_FontSize_Enabled = false;
    s.Label_Alignment_TextColor = Grey;
    s.Label_Alignment_Enabled = false;
    s.PopupMenu_TextAlignment_Enabled = false;
    s.Label_TextColor_TextColor = Grey;
    s.BB_TextColor_Enabled = false;
    s.CheckBox_TextBold_Enabled = false;
    s.CheckBox_TextItalic_Enabled = false;
    s.CheckBox_TextUnderline_Enabled = false;
    ClearLists(s);
}

// Label_Alignment_Enabled is set true in both branches. Without alignment, the label stays enabled
// but grey, the popup is off and its lists stay empty from ClearLists.
void EnableText(InspectorSettingsClass& s, bool alignment)
{
    DisableExerciseControls(s);
    ClearLists(s);

    s.Label_Text_TextColor = Black;
    s.Label_Text_Enabled = true;
    s.TextArea_Text_Enabled = true;
    s.Button_UpdateText_Enabled = true;

    // The inspector lists the installed fonts itself.
    s.Label_Font_TextColor = Black;
    s.Label_Font_Enabled = true;
    s.PopupMenu_Font_Enabled = true;

    s.Label_FontSize_TextColor = Black;
    s.Label_FontSize_Enabled = true;
    s.PopupMenu_FontSize_Enabled = true;
    // The twelve sizes are stored as strings because they fill a popup list; they replace the list
    // emptied just above.
    s.Array_FontSize = {"8", "10", "12", "14", "18", "20", "22", "24", "26", "28", "30", "32"};

    s.Label_Alignment_Enabled = true;
    if (alignment) {
        s.Label_Alignment_TextColor = Black;
        s.PopupMenu_TextAlignment_Enabled = true;
        // The plain and localized lists are kept in the same order, so index 0 is left in both, 1
        // center and 2 right.
        s.Array_Alignment = {"left", "center", "right"};
        s.Array_Alignment_Localized = {String_Constants::LclString_Left(), String_Constants::LclString_Center(),
                                       String_Constants::LclString_Right()};
    } else {
        // Only the label colour and the popup change here; no alignment list is filled, so the
        // popup has nothing to offer.
        s.Label_Alignment_TextColor = Grey;
        s.PopupMenu_TextAlignment_Enabled = false;
    }

    // Label_TextColor_Enabled is left as it is.
    s.Label_TextColor_TextColor = Black;
    s.BB_TextColor_Enabled = true;
    s.CheckBox_TextBold_Enabled = true;
    s.CheckBox_TextItalic_Enabled = true;
    s.CheckBox_TextUnderline_Enabled = true;
}

}  // namespace LayoutItemSettings
