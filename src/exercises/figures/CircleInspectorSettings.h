#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Circles" items: mode, operation, largest number and
// factor and the three leave-out boxes; on the style tab only the font.
class CircleInspectorSettings : public InspectorSettingsClass {
public:
    CircleInspectorSettings() { Constructor(); }
    void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
