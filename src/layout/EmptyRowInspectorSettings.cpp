#include "layout/EmptyRowInspectorSettings.h"

void EmptyRowInspectorSettings::SetDefaultValues()
{
    // Every control off, the type popup's too, every label grey, no list.
    SetControls({});
}
