/*
 * Fills the inspector lists shared by the column kinds: which controls show, the four variants
 * stored in English with their localized captions, two modes and four number sizes.
 */
#include "exercises/column/ColumnInspectorSettingsN.h"

#include "exercises/column/ColumnDraws.h"
#include "model/String_Constants.h"

void ColumnInspectorSettingsN::SetDefaultValues()
{
    SetControls({.Type = true, .Mode = true, .MaxNumber = true, .RemoveZero = true, .Font = true});
    // The stored variants stay English; the captions follow the language.
    Array_Type = {std::string(ColumnDraws::TwoNumbers), std::string(ColumnDraws::TwoNumbersNoRegrouping),
                  std::string(ColumnDraws::ThreeNumbers), std::string(ColumnDraws::ThreeNumbersNoRegrouping)};
    Array_Type_Localized = {String_Constants::LclString_2Numbers(), String_Constants::LclString_2NumbersNoRegrouping(),
                            String_Constants::LclString_3Numbers(), String_Constants::LclString_3NumbersNoRegrouping()};
    Array_Mode = {"1", "2"};
    // These four maxima match the 99 to 99999 range that DrawTask holds MaxNumber to, giving tasks
    // of two to five digits.
    Array_MaxNumber = {"99", "999", "9999", "99999"};
}
