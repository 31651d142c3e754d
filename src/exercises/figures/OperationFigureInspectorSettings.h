#pragma once

#include "model/InspectorSettingsClass.h"

// The settings grids, circles and triangles share: mode, operation, largest
// number and factor and the three leave-out boxes; on the style tab only
// the font. They differ in the largest numbers they offer.
class OperationFigureInspectorSettings : public InspectorSettingsClass {
public:
    virtual void SetDefaultValues() = 0;
    void Constructor() { SetDefaultValues(); }

protected:
    void SetFigureDefaults(Texts maxNumbers);
};
