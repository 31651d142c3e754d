#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Houses" items: as pyramids, but without a mode.
class HouseInspectorSettings : public InspectorSettingsClass {
public:
    HouseInspectorSettings() { Constructor(); }
    virtual void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
