#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Group" items: as for text items, but without alignment.
class GroupInspectorSettings : public InspectorSettingsClass {
public:
    GroupInspectorSettings() { Constructor(); }
    virtual void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
