#include "layout/LineInspectorSettings.h"

void LineInspectorSettings::SetDefaultValues()
{
    // Every control off, the type popup's too, every label grey, no list.
    SetControls({});
}
