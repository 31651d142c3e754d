/*
 * Sets up the row-arithmetic inspector for one pair of operations: which controls show, the two
 * untranslated forms, and the modes and bounds offered.
 */
#include "exercises/row_arithmetic/RowArithmeticInspectorSettingsN.h"

void RowArithmeticInspectorSettingsN::Fill(Pair pair, const std::string& resultLast, const std::string& resultFirst)
{
    const bool addition = pair == Pair::AddSubtract;
    SetControls({.Type = true,
                 .Mode = true,
                 .MaxNumber = addition,
                 .MaxFactor = !addition,
                 .RemoveZero = addition,
                 .RemoveOne = !addition,
                 .RemoveTen = !addition,
                 .Font = true});
    Array_Type = {resultLast, resultFirst};
    Array_Type_Localized = Array_Type;
    Array_Mode = {"1", "2", "3"};
    // Only the list for the bound that is shown is filled; the other list is left as it is.
    if (addition)
        Array_MaxNumber = {"10", "20", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};
    else Array_MaxFactor = {"10", "15", "20", "25", "30"};
}
