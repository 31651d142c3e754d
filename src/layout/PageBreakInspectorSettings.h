#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Page break" items: no control applies.
class PageBreakInspectorSettings : public InspectorSettingsClass {
public:
    PageBreakInspectorSettings() { Constructor(); }
    virtual void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
