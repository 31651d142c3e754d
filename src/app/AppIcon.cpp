/*
 * Draws the program's icon with Qt painting on a 72-unit square. Paint maps that square onto any
 * target rectangle and draws the tile, sheet and sum in that order, each over the last. Image
 * renders it into a transparent square bitmap, and Icon builds a multi-size icon from such bitmaps
 * once and keeps it.
 */
#include "app/AppIcon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {

// The drawing is made on a 72-unit square.
constexpr double Units = 72;

void DrawTile(QPainter& p)
{
    QLinearGradient blue(0, 0, 0, Units);
    blue.setColorAt(0, QColor(0x4C, 0x8D, 0xE6));
    blue.setColorAt(1, QColor(0x24, 0x5C, 0xB4));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    // Inset 2 units on each side, so the tile spans 2 to 70 and the corners of the square stay
    // transparent.
    p.drawRoundedRect(QRectF(2, 2, 68, 68), 14, 14);
}

void DrawSheet(QPainter& p)
{
    // A page with its top right corner folded down.
    QPainterPath sheet;
    sheet.addPolygon(QPolygonF({{16, 10}, {47, 10}, {57, 20}, {57, 63}, {16, 63}}));
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x1B, 0x3F, 0x7A), 1.2));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.drawPath(sheet);

    QPainterPath fold;
    // This triangle is drawn over the sheet's cut corner and spans 47 to 57 on both axes.
    fold.addPolygon(QPolygonF({{47, 10}, {47, 20}, {57, 20}}));
    fold.closeSubpath();
    p.setBrush(QColor(0xD5, 0xE2, 0xF5));
    p.drawPath(fold);
}

void DrawSum(QPainter& p)
{
    const QColor ink(0x33, 0x33, 0x33);
    p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap));
    // "+" between two digit blocks, "=" before the answer box.
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(21, 25, 5, 8), 1, 1);
    p.drawLine(QPointF(29.5, 29), QPointF(34.5, 29));
    p.drawLine(QPointF(32, 26.5), QPointF(32, 31.5));
    p.drawRoundedRect(QRectF(37, 25, 5, 8), 1, 1);
    p.drawLine(QPointF(44.5, 27.5), QPointF(48.5, 27.5));
    p.drawLine(QPointF(44.5, 30.5), QPointF(48.5, 30.5));

    // The answer box, left blank for the pupil.
    p.setPen(QPen(QColor(0xE0, 0x5A, 0x2B), 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(50, 24, 5, 10));

    // Further rows of tasks.
    p.setPen(QPen(QColor(0xB4, 0xBC, 0xC8), 2.2, Qt::SolidLine, Qt::RoundCap));
    for (double y : {42.0, 49.0, 56.0}) p.drawLine(QPointF(22, y), QPointF(51, y));
}

}  // namespace

void AppIcon::Paint(QPainter& painter, const QRectF& target)
{
    // A target with no area would give a zero or negative scale, so nothing is drawn.
    if (target.width() <= 0 || target.height() <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(target.topLeft());
    // For a 256-pixel target the factor is 256 / 72, about 3.56, so the tile's 14-unit corner
    // radius becomes about 50 pixels.
    painter.scale(target.width() / Units, target.height() / Units);
    DrawTile(painter);
    DrawSheet(painter);
    DrawSum(painter);
    painter.restore();
}

QImage AppIcon::Image(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Paint leaves everything outside the rounded tile unpainted, so those pixels keep this
    // transparency.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Paint(painter, QRectF(0, 0, size, size));
    painter.end();
    return image;
}

const QIcon& AppIcon::Icon()
{
    // As a function-local static, the seven sizes are drawn on the first call only.
    static const QIcon icon = [] {
        QIcon drawn;
        for (int size : {16, 24, 32, 48, 64, 128, 256}) drawn.addPixmap(QPixmap::fromImage(Image(size)));
        return drawn;
    }();
    return icon;
}
