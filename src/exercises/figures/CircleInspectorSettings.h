/*
 * Inspector settings for circle items, which load their defaults when constructed.
 */
#pragma once

#include "exercises/figures/OperationFigureInspectorSettings.h"

// Inspector settings of "Circles" items.
class CircleInspectorSettings : public OperationFigureInspectorSettings {
public:
    CircleInspectorSettings() { Constructor(); }
    void SetDefaultValues() override;
};
