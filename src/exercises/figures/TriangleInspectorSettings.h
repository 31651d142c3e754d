/*
 * Declares the "Triangles" inspector class; constructing one fills its defaults through the
 * SetDefaultValues override.
 */
#pragma once

#include "exercises/figures/OperationFigureInspectorSettings.h"

// Inspector settings of "Triangles" items.
class TriangleInspectorSettings : public OperationFigureInspectorSettings {
public:
    TriangleInspectorSettings() { Constructor(); }
    void SetDefaultValues() override;
};
