#pragma once

#include "exercises/operators/OperatorFamilyInspectorSettings.h"

// Inspector settings of "Operators" items: mode, operation, largest number.
class OperatorInspectorSettings : public OperatorFamilyInspectorSettings {
public:
    OperatorInspectorSettings() { Constructor(); }
    void SetDefaultValues() override;
};
