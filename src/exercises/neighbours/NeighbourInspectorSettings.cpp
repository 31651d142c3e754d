#include "exercises/neighbours/NeighbourInspectorSettings.h"

void NeighbourInspectorSettings::SetDefaultValues()
{
    // New items keep their smallest number 0, where every window starts from.
    SetControls({.Type = true, .Mode = true, .MaxNumber = true, .Font = true});
    // Stored values and captions differ in the case of the g; both select the
    // same window wherever Type is compared.
    Array_Type = {"3 x 3 Grid", "4 x 4 Grid"};
    Array_Type_Localized = {"3 x 3 grid", "4 x 4 grid"};
    Array_Mode = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // 50 is the generator's floor and a new item's largest number.
    Array_MaxNumber = {"50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};
}
