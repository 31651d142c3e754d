#pragma once

#include "model/InspectorSettingsClass.h"

// Inspector settings of "Neighbours" items: window size, mode of the given
// cells and the largest number; of the look only the font.
class NeighbourInspectorSettings : public InspectorSettingsClass {
public:
    NeighbourInspectorSettings() { Constructor(); }
    virtual void SetDefaultValues();
    void Constructor() { SetDefaultValues(); }
};
