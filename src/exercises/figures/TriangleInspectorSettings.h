#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Triangles" items: mode, operation, largest number
// and factor and the three leave-out boxes; on the style tab only the font.
class TriangleInspectorSettings : public InspectorSettingsClass {
public:
    TriangleInspectorSettings() { Constructor(); }
    void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
