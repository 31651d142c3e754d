/*
 * Paints each toolbar picture with vector shapes on a transparent 64-pixel pixmap at double scale,
 * and keeps the resulting icon in a function-local static. Each picture is therefore drawn on its
 * first request only, and every later call returns the same QIcon.
 */
#include "app/ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace {
const QColor Ink(0x4A, 0x4A, 0x4A);
const QColor Paper(0xFF, 0xFF, 0xFF);
const QColor Accent(0x3B, 0x7D, 0xD8);

// A 32-unit drawing on a double-resolution pixmap.
void DrawSave(QPainter& p)
{
    QPainterPath body;
    body.addPolygon(QPolygonF({{5, 4}, {23, 4}, {28, 9}, {28, 28}, {5, 28}}));
    body.closeSubpath();
    p.setPen(QPen(Ink, 1.6));
    p.setBrush(Accent);
    p.drawPath(body);
    p.setBrush(Paper);
    p.drawRect(QRectF(10, 4, 12, 8));
    p.setBrush(Ink);
    p.drawRect(QRectF(18, 6, 2.5, 4));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(9, 17, 15, 11), 1.5, 1.5);
}

void DrawPrint(QPainter& p)
{
    p.setPen(QPen(Ink, 1.6));
    p.setBrush(Paper);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(0xB8, 0xBE, 0xC6));
    p.drawRoundedRect(QRectF(4, 12, 24, 11), 2.5, 2.5);
    p.setBrush(Paper);
    p.drawRect(QRectF(9, 18, 14, 10));
    p.setPen(QPen(Ink, 1.2));
    p.drawLine(QPointF(11.5, 22), QPointF(20.5, 22));
    p.drawLine(QPointF(11.5, 25), QPointF(18, 25));
    p.setPen(Qt::NoPen);
    p.setBrush(Accent);
    p.drawEllipse(QPointF(24.5, 15.5), 1.3, 1.3);
}

void DrawInspector(QPainter& p)
{
    p.setPen(QPen(Ink, 1.6));
    p.setBrush(Accent);
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(Paper);
    p.drawEllipse(QPointF(16, 10), 2, 2);
    p.drawRoundedRect(QRectF(14.2, 13.5, 3.6, 10.5), 1.2, 1.2);
}
}  // namespace

QIcon ToolbarIcons::Draw(Picture picture)
{
    // 64 device pixels with the painter scaled by 2 give the drawings their 32 units; the device
    // pixel ratio of 2 set afterwards makes the icon 32 logical pixels wide.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(2, 2);
        switch (picture) {
        case Picture::Save: DrawSave(painter); break;
        case Picture::Print: DrawPrint(painter); break;
        case Picture::Inspector: DrawInspector(painter); break;
        }
    }
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

const QIcon& ToolbarIcons::Save()
{
    // Built once, on the first call, under the language's thread-safe initialization of local
    // statics.
    static const QIcon icon = Draw(Picture::Save);
    return icon;
}

const QIcon& ToolbarIcons::Print()
{
    static const QIcon icon = Draw(Picture::Print);
    return icon;
}

const QIcon& ToolbarIcons::Inspector()
{
    static const QIcon icon = Draw(Picture::Inspector);
    return icon;
}
