#pragma once

#include "exercises/figures/OperationFigureInspectorSettings.h"

// Inspector settings of "Triangles" items: mode, operation, largest number
// and factor and the three leave-out boxes; on the style tab only the font.
class TriangleInspectorSettings : public OperationFigureInspectorSettings {
public:
    TriangleInspectorSettings() { Constructor(); }
    void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
