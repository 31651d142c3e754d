#include "layout/LineInspectorSettings.h"

#include "layout/LayoutItemSettings.h"

void LineInspectorSettings::SetDefaultValues()
{
    LayoutItemSettings::DisableAll(*this);
}
