#pragma once

#include "platform/Object2D.h"

class QPainter;

// Draws a vector scene with QPainter. The painter's transform maps page
// points to the device; the preview, printing and image output all use it,
// so what the preview shows is what the paper gets.
namespace ScenePainter {
void Paint(QPainter& painter, const Object2D& scene);
}
