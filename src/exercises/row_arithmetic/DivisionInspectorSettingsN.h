#pragma once

#include "exercises/row_arithmetic/RowArithmeticInspectorSettingsN.h"

// Inspector settings of "Divisions (N)" items.
class DivisionInspectorSettingsN : public RowArithmeticInspectorSettingsN {
public:
    DivisionInspectorSettingsN() { Constructor(); }
    void SetDefaultValues() override;
};
