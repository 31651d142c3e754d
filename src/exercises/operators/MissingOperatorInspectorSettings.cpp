#include "exercises/operators/MissingOperatorInspectorSettings.h"

void MissingOperatorInspectorSettings::SetDefaultValues()
{
    SetControls({.Type = true, .Mode = true, .MaxNumber = true, .RemoveZero = true, .Font = true});
    // The stored balance form has no blank before the times sign; its caption has.
    Array_Type = {"a + b - c = d", "a + b = c\xC3\x97 d", "a - b : c = d"};
    Array_Type_Localized = {"a + b - c = d", "a + b = c \xC3\x97 d", "a - b : c = d"};
    Array_Mode = {"1", "2"};
    Array_MaxNumber = {"20", "50", "100", "200", "400"};
}
