/*
 * Fills the inspector defaults for written multiplications: the controls shown, the eleven Type
 * keys with their localized captions, and the two modes.
 */
#include "exercises/column/WrittenMultiplicationNInspectorSettings.h"

#include "model/String_Constants.h"

void WrittenMultiplicationNInspectorSettings::SetDefaultValues()
{
    SetControls({.Type = true, .Mode = true, .Font = true});
    // Ordered by the second factor's digits, then the first's; no 4 x 4.
    Array_Type = {"2 x 1", "3 x 1", "4 x 1", "2 x 2", "3 x 2", "4 x 2", "2 x 3", "3 x 3", "4 x 3", "2 x 4", "3 x 4"};
    using namespace String_Constants;
    // Captions are appended in the same order as Array_Type, so index k of Array_Type_Localized
    // captions index k of Array_Type.
    for (auto caption : {LclString_2_x_1_Digits, LclString_3_x_1_Digits, LclString_4_x_1_Digits, LclString_2_x_2_Digits,
                         LclString_3_x_2_Digits, LclString_4_x_2_Digits, LclString_2_x_3_Digits, LclString_3_x_3_Digits,
                         LclString_4_x_3_Digits, LclString_2_x_4_Digits, LclString_3_x_4_Digits})
        Array_Type_Localized.push_back(caption(""));
    // The container boxes every digit in Mode 1 and only the shown digits in Mode 2.
    Array_Mode = {"1", "2"};
}
