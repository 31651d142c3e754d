#include "layout/GroupInspectorSettings.h"

void GroupInspectorSettings::SetDefaultValues()
{
    // As for a text item, but a group is not aligned: its alignment label
    // stays enabled, though grey, and the popup offers nothing.
    SetControls({.Text = true, .Font = true, .FontSize = true, .TextColor = true, .TextStyle = true});
    Label_Alignment_Enabled = true;
    Array_FontSize = FontSizes;
}
