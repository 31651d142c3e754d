/*
 * Declares the "Grids" inspector class; its constructor runs Constructor, which reaches this
 * class's SetDefaultValues override.
 */
#pragma once

#include "exercises/figures/OperationFigureInspectorSettings.h"

// Inspector settings of "Grids" items.
class GridInspectorSettings : public OperationFigureInspectorSettings {
public:
    GridInspectorSettings() { Constructor(); }
    void SetDefaultValues() override;
};
