#pragma once

#include <string>

#include "platform/Color.h"

class SceneWriter;

// Base of every shape of the vector scene. Lengths are page points, x to the
// right and y downwards. Opacities are percentages (100 opaque, 0 invisible).
class Object2D {
public:
    virtual ~Object2D() = default;

    double X = 0;
    double Y = 0;
    double Rotation = 0;  // radians, around (X, Y)
    double Scale = 1;

    // The colours side by side, so that a scene of many shapes takes less room.
    Color BorderColor = Colors::Black;
    Color FillColor = Colors::Black;
    double BorderOpacity = 100;
    double BorderWidth = 1;
    double FillOpacity = 100;

    // One line per shape (a group writes its children indented below it).
    virtual void Dump(SceneWriter& out) const = 0;
};
