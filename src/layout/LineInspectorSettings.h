#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Horizontal line" items: no control applies.
class LineInspectorSettings : public InspectorSettingsClass {
public:
    LineInspectorSettings() { Constructor(); }
    virtual void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
