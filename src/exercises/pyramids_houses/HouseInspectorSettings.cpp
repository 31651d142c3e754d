/*
 * Default inspector state of house items: type, largest number, leaving out 0 and font enabled,
 * with translated type captions and largest-number choices.
 */
#include "exercises/pyramids_houses/HouseInspectorSettings.h"

#include "model/String_Constants.h"

void HouseInspectorSettings::SetDefaultValues()
{
    SetControls({.Type = true, .MaxNumber = true, .RemoveZero = true, .Font = true});
    // The stored variants stay English; only the captions are translated.
    Array_Type = {"2 numbers", "3 numbers"};
    // The captions keep Array_Type's order, so each caption names the stored variant at the same
    // index.
    Array_Type_Localized = {String_Constants::LclString_2Numbers(""), String_Constants::LclString_3Numbers("")};
    // A choice of 10 is raised to 20 when a house is generated.
    Array_MaxNumber = {"10", "20", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};
}
