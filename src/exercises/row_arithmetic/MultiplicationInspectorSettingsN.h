#pragma once

#include "exercises/row_arithmetic/RowArithmeticInspectorSettingsN.h"

// Inspector settings of "Multiplications (N)" items.
class MultiplicationInspectorSettingsN : public RowArithmeticInspectorSettingsN {
public:
    MultiplicationInspectorSettingsN() { Constructor(); }
    void SetDefaultValues() override;
};
