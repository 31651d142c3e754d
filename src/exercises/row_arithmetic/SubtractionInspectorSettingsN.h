#pragma once

#include "exercises/row_arithmetic/RowArithmeticInspectorSettingsN.h"

// Inspector settings of "Subtractions (N)" items.
class SubtractionInspectorSettingsN : public RowArithmeticInspectorSettingsN {
public:
    SubtractionInspectorSettingsN() { Constructor(); }
    void SetDefaultValues() override;
};
