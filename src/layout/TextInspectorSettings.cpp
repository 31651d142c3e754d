#include "layout/TextInspectorSettings.h"

#include "layout/LayoutItemSettings.h"

void TextInspectorSettings::SetDefaultValues()
{
    LayoutItemSettings::EnableText(*this, true);
}
