/*
 * Sets the circle defaults through the shared figure helper, passing six number choices.
 */
#include "exercises/figures/CircleInspectorSettings.h"

void CircleInspectorSettings::SetDefaultValues()
{
    SetFigureDefaults({"20", "50", "100", "200", "400", "900"});
}
