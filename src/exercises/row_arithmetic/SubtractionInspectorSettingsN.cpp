/*
 * Subtraction defaults: the add-subtract controls with the subtraction forms.
 */
#include "exercises/row_arithmetic/SubtractionInspectorSettingsN.h"

void SubtractionInspectorSettingsN::SetDefaultValues()
{
    Fill(Pair::AddSubtract, "a \xE2\x80\x94 b = c", "a = b \xE2\x80\x94 c");
}
