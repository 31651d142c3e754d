/*
 * Division defaults: the multiply-divide controls with the division forms.
 */
#include "exercises/row_arithmetic/DivisionInspectorSettingsN.h"

void DivisionInspectorSettingsN::SetDefaultValues()
{
    Fill(Pair::MultiplyDivide, "a : b = c", "a = b : c");
}
