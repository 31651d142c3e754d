#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings shared by the column addition and subtraction kinds:
// the variant, the mode, the size of the numbers, leaving out 0 and the font.
class ColumnInspectorSettingsN : public InspectorSettingsClass {
public:
    virtual void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
