#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Written multiplications (N)" items: the digit
// counts of the two factors, the mode and the font.
class WrittenMultiplicationNInspectorSettings : public InspectorSettingsClass {
public:
    WrittenMultiplicationNInspectorSettings() { Constructor(); }
    virtual void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
