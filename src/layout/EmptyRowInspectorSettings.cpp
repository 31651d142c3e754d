#include "layout/EmptyRowInspectorSettings.h"

#include "layout/LayoutItemSettings.h"

void EmptyRowInspectorSettings::SetDefaultValues()
{
    LayoutItemSettings::DisableAll(*this);
}
