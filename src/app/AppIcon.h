#pragma once

#include <QIcon>
#include <QImage>

class QPainter;
class QRectF;

// The program's icon, drawn by the program: a worksheet with a sum and
// its answer box on a blue tile.
class AppIcon {
public:
    // Draws the icon scaled into target.
    static void Paint(QPainter& painter, const QRectF& target);
    // The icon at size x size pixels.
    static QImage Image(int size);
    // The icon in the sizes windows and desktops ask for.
    static const QIcon& Icon();
};
