#pragma once

#include <QRectF>

#include "platform/Object2D.h"

class QPainter;

// Draws a vector scene with QPainter. The painter's transform maps page
// points to the device; the preview, printing and image output all use it,
// so what the preview shows is what the paper gets. Where `visible` (in the
// device's coordinates) is given, lines of text that lie wholly above or
// below it are left out: a page may hold a text of many thousand lines, of
// which a window shows a few.
namespace ScenePainter {
void Paint(QPainter& painter, const Object2D& scene, const QRectF& visible = QRectF());
}
