#pragma once

#include "platform/Object2D.h"

// An ellipse placed by its centre (X, Y).
class OvalShape final : public Object2D {
public:
    double Width = 0;
    double Height = 0;

    void Dump(SceneWriter& out) const override;
};
