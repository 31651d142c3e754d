#include "layout/GroupInspectorSettings.h"

#include "layout/LayoutItemSettings.h"

void GroupInspectorSettings::SetDefaultValues()
{
    LayoutItemSettings::EnableText(*this, false);
}
