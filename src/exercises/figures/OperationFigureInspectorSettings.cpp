/*
 * Fills the inspector choices that grids, circles and triangles share; each subclass passes in
 * only its list of largest numbers.
 */
#include "exercises/figures/OperationFigureInspectorSettings.h"

#include <utility>

#include "model/String_Constants.h"

void OperationFigureInspectorSettings::SetFigureDefaults(Texts maxNumbers)
{
    // The generator takes its lower bounds from the leave-out boxes.
    SetControls({.Mode = true,
                 .Operation = true,
                 .MaxNumber = true,
                 .MaxFactor = true,
                 .RemoveZero = true,
                 .RemoveOne = true,
                 .RemoveTen = true,
                 .Font = true});
    // Modes are stored as text, "1" to "3".
    Array_Mode = {"1", "2", "3"};
    // The stored operation names and their localized captions are listed in the same order, so
    // each position in one list pairs with the same position in the other.
    Array_Operation = {"Addition", "Multiplication"};
    Array_Operation_Localized = {String_Constants::LclString_Addition(""),
                                 String_Constants::LclString_Multiplication("")};
    // The parameter is this call's own copy, so it is moved in rather than copied again.
    Array_MaxNumber = std::move(maxNumbers);
    Array_MaxFactor = {"10", "15", "20", "25", "30"};
}
