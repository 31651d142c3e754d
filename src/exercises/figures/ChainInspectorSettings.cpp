#include "exercises/figures/ChainInspectorSettings.h"

void ChainInspectorSettings::SetDefaultValues()
{
    // Chains always rise and read no minimum, factor or flag.
    SetControls({.Mode = true, .MaxNumber = true, .Font = true});
    Array_Mode = {"1", "2", "3", "4"};
    Array_MaxNumber = {"50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};
}
