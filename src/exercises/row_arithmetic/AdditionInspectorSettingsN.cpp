/*
 * Addition defaults: the add-subtract controls with the addition forms.
 */
#include "exercises/row_arithmetic/AdditionInspectorSettingsN.h"

void AdditionInspectorSettingsN::SetDefaultValues()
{
    Fill(Pair::AddSubtract, "a + b = c", "a = b + c");
}
