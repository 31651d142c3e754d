#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Empty row" items: no control applies.
class EmptyRowInspectorSettings : public InspectorSettingsClass {
public:
    EmptyRowInspectorSettings() { Constructor(); }
    virtual void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
