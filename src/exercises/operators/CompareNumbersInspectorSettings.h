#pragma once

#include "exercises/operators/OperatorFamilyInspectorSettings.h"

// Inspector settings of "Compare numbers" items: type, largest number and
// leaving out 0.
class CompareNumbersInspectorSettings : public OperatorFamilyInspectorSettings {
public:
    CompareNumbersInspectorSettings() { Constructor(); }
    void SetDefaultValues() override;
};
