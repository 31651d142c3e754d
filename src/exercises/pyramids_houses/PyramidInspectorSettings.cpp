/*
 * Fills the pyramid inspector's defaults: which controls show, and the choices offered for
 * variant, mode and largest number.
 */
#include "exercises/pyramids_houses/PyramidInspectorSettings.h"

#include "model/String_Constants.h"

void PyramidInspectorSettings::SetDefaultValues()
{
    SetControls({.Type = true, .Mode = true, .MaxNumber = true, .RemoveZero = true, .Font = true});
    // The stored variants stay English; only the captions are translated.
    Array_Type = {"small", "large"};
    Array_Type_Localized = {String_Constants::LclString_Small(""), String_Constants::LclString_Large("")};
    Array_Mode = {"1", "2", "3", "4"};
    // The largest numbers offered run from 20 up to 1000.
    Array_MaxNumber = {"20", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};
}
