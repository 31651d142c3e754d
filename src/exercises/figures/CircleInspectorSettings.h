#pragma once

#include "exercises/figures/OperationFigureInspectorSettings.h"

// Inspector settings of "Circles" items: mode, operation, largest number and
// factor and the three leave-out boxes; on the style tab only the font.
class CircleInspectorSettings : public OperationFigureInspectorSettings {
public:
    CircleInspectorSettings() { Constructor(); }
    void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
