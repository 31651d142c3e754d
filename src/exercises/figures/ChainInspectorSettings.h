#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Chains" items: the chain generator reads only the
// mode and the largest number; on the style tab only the font.
class ChainInspectorSettings : public InspectorSettingsClass {
public:
    ChainInspectorSettings() { Constructor(); }
    void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
