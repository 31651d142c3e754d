/*
 * Fills the "Compare numbers" inspector with its controls and choice lists: four comparison types,
 * with captions equal to the stored types, and largest numbers from 10 to 1000.
 */
#include "exercises/operators/CompareNumbersInspectorSettings.h"

void CompareNumbersInspectorSettings::SetDefaultValues()
{
    SetControls({.Type = true, .MaxNumber = true, .RemoveZero = true, .Font = true});
    Array_Type = {"a > b", "a + b > c", "a > b + c", "a + b > c + d"};
    Array_Type_Localized = Array_Type;
    Array_MaxNumber = {"10", "20", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};
}
