#pragma once

#include "exercises/operators/OperatorFamilyInspectorSettings.h"

// Inspector settings of "Missing operators" items: type, mode, largest
// number and leaving out 0.
class MissingOperatorInspectorSettings : public OperatorFamilyInspectorSettings {
public:
    MissingOperatorInspectorSettings() { Constructor(); }
    void SetDefaultValues() override;
};
