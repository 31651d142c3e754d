/*
 * Default inspector state of operator items: mode, operation, largest number and font enabled,
 * with the choices each of those menus lists.
 */
#include "exercises/operators/OperatorInspectorSettings.h"

#include "model/String_Constants.h"

void OperatorInspectorSettings::SetDefaultValues()
{
    SetControls({.Mode = true, .Operation = true, .MaxNumber = true, .Font = true});
    Array_Mode = {"1", "2", "3"};
    Array_Operation = {"addition/subtraction", "multiplication/division", "mixed"};
    // The captions keep Array_Operation's order, so entry i of both lists names the same choice.
    Array_Operation_Localized = {String_Constants::LclString_AdditionAndSubtraction(""),
                                 String_Constants::LclString_MultiplicationAndDivision(""),
                                 String_Constants::LclString_Mixed("")};
    Array_MaxNumber = {"100", "200", "500", "1000"};
}
