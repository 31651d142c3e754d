#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Pyramids" items: variant, mode, largest number,
// leaving out 0 and the font.
class PyramidInspectorSettings : public InspectorSettingsClass {
public:
    PyramidInspectorSettings() { Constructor(); }
    virtual void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
