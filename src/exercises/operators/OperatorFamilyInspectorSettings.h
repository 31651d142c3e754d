#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings shared by operator rings, missing operators and
// comparisons: each offers the largest number and the font, and some of
// type, mode, operation and leaving out 0; no other style control.
class OperatorFamilyInspectorSettings : public InspectorSettingsClass {
public:
    virtual void SetDefaultValues() = 0;
    void Constructor() { SetDefaultValues(); }
};
