#pragma once

#include "exercises/figures/OperationFigureInspectorSettings.h"

// Inspector settings of "Grids" items: mode, operation, largest number and
// factor and the three leave-out boxes; on the style tab only the font.
class GridInspectorSettings : public OperationFigureInspectorSettings {
public:
    GridInspectorSettings() { Constructor(); }
    void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
