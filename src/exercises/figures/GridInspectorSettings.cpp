/*
 * Gives "Grids" items the shared figure defaults, with largest numbers from 20 to 1000.
 */
#include "exercises/figures/GridInspectorSettings.h"

void GridInspectorSettings::SetDefaultValues()
{
    SetFigureDefaults({"20", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"});
}
