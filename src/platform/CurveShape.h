#pragma once

#include "platform/Object2D.h"

// A line from (X, Y) to (X2, Y2), drawn in the border colour; with Order 1 a
// quadratic and with Order 2 a cubic curve through the control points.
class CurveShape final : public Object2D {
public:
    double X2 = 0;
    double Y2 = 0;
    int Order = 0;
    double ControlX[2] = {0, 0};
    double ControlY[2] = {0, 0};

    void Dump(SceneWriter& out) const override;
};
