#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Grids" items: mode, operation, largest number and
// factor and the three leave-out boxes; on the style tab only the font.
class GridInspectorSettings : public InspectorSettingsClass {
public:
    GridInspectorSettings() { Constructor(); }
    void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
