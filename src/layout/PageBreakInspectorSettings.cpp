#include "layout/PageBreakInspectorSettings.h"

void PageBreakInspectorSettings::SetDefaultValues()
{
    // Every control off, the type popup's too, every label grey, no list.
    SetControls({});
}
