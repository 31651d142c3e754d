#include "layout/PageBreakInspectorSettings.h"

#include "layout/LayoutItemSettings.h"

void PageBreakInspectorSettings::SetDefaultValues()
{
    LayoutItemSettings::DisableAll(*this);
}
