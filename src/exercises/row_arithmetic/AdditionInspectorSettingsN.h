#pragma once

#include "exercises/row_arithmetic/RowArithmeticInspectorSettingsN.h"

// Inspector settings of "Additions (N)" items.
class AdditionInspectorSettingsN : public RowArithmeticInspectorSettingsN {
public:
    AdditionInspectorSettingsN() { Constructor(); }
    void SetDefaultValues() override;
};
