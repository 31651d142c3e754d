/*
 * Enables the text controls for text items and fills the size and alignment lists; each alignment
 * value pairs by index with its localized name.
 */
#include "layout/TextInspectorSettings.h"

#include "model/String_Constants.h"

void TextInspectorSettings::SetDefaultValues()
{
    // The inspector lists the installed fonts itself.
    SetControls(
        {.Text = true, .Font = true, .FontSize = true, .Alignment = true, .TextColor = true, .TextStyle = true});
    Array_FontSize = FontSizes;
    Array_Alignment = {"left", "center", "right"};
    Array_Alignment_Localized = {String_Constants::LclString_Left(), String_Constants::LclString_Center(),
                                 String_Constants::LclString_Right()};
}
