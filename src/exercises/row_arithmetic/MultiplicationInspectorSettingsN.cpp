/*
 * Multiplication defaults: the multiply-divide controls with the multiplication forms.
 */
#include "exercises/row_arithmetic/MultiplicationInspectorSettingsN.h"

void MultiplicationInspectorSettingsN::SetDefaultValues()
{
    Fill(Pair::MultiplyDivide, "a \xC3\x97 b = c", "a = b \xC3\x97 c");
}
