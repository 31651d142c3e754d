/*
 * Paints a tree of scene objects with QPainter. Paint turns on antialiasing and hands the scene to
 * PaintShape. PaintShape saves the painter, places the object by its position, rotation and scale,
 * styles it and draws it by its kind, then restores the painter so that each sibling starts from
 * its parent's transform. Groups recurse into their items and skip lines of text that
 * TextOutOfSight judges to lie above or below `visible` before placing them. Fonts come from
 * QtTextMetrics::ToQFont for the painter's device, so text sizes stay in page points.
 */
#include "platform/qt/ScenePainter.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "platform/CurveShape.h"
#include "platform/FigureShape.h"
#include "platform/Group2D.h"
#include "platform/OvalShape.h"
#include "platform/RectShape.h"
#include "platform/StringShape.h"
#include "platform/qt/QtTextMetrics.h"

namespace {

QColor ToQColor(Color color, double opacityPercent)
{
    const int transparency = Colors::Transparency(color);
    // Alpha is the colour's opacity scaled by the percentage, e.g. transparency 55 at 50 percent
    // gives (255 - 55) * 0.5 = 100; the clamp keeps percentages outside 0 to 100 within QColor's
    // range.
    double alpha = (255 - transparency) * opacityPercent / 100.0;
    if (alpha < 0) alpha = 0;
    if (alpha > 255) alpha = 255;
    return QColor(Colors::Red(color), Colors::Green(color), Colors::Blue(color), static_cast<int>(std::lround(alpha)));
}

void ApplyStyle(QPainter& painter, const Object2D& shape, bool fill)
{
    QColor border = ToQColor(shape.BorderColor, shape.BorderOpacity);
    // A border is drawn only when it has width and some opacity; `fill` is false for curves, so
    // they get no brush whatever their fill colour.
    if (shape.BorderWidth > 0 && border.alpha() > 0) {
        QPen pen(border);
        pen.setWidthF(shape.BorderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    QColor inside = ToQColor(shape.FillColor, shape.FillOpacity);
    painter.setBrush(fill && inside.alpha() > 0 ? QBrush(inside) : QBrush(Qt::NoBrush));
}

void Place(QPainter& painter, const Object2D& shape)
{
    painter.translate(shape.X, shape.Y);
    // Rotation is held in radians; QPainter::rotate takes degrees.
    if (shape.Rotation != 0) painter.rotate(shape.Rotation * 180.0 / 3.141592653589793);
    if (shape.Scale != 1) painter.scale(shape.Scale, shape.Scale);
}

// Whether a line of text of `size` whose baseline is the painter's origin
// lies wholly above or below `visible`. Its glyphs stay within twice its
// size of the baseline; only a plain scaling and moving of the page is
// judged, and nothing is left out of a turned text.
bool OutOfSight(const QPainter& painter, double size, const QRectF& visible)
{
    // A null rect means everything is painted.
    if (visible.isNull()) return false;
    const QTransform transform = painter.combinedTransform();
    // Anything beyond translation and scaling (rotation, shear, perspective) is never culled.
    if (transform.type() > QTransform::TxScale) return false;
    // For example, size 10 with the baseline at device y 500 and no scaling spans 480 to 520.
    const double above = transform.map(QPointF(0, -2 * size)).y();
    const double below = transform.map(QPointF(0, 2 * size)).y();
    return std::max(above, below) < visible.top() || std::min(above, below) > visible.bottom();
}

// OutOfSight for a line of text of a group painted with `transform`, told
// before it is placed: a text block of megabytes holds hundreds of
// thousands of lines, of which a page shows a few dozen.
bool TextOutOfSight(const QTransform& transform, const StringShape& text, const QRectF& visible)
{
    // The group's transform is taken after the group is placed, so only the text's own offset and
    // scale are added here; a rotated text is never culled.
    if (visible.isNull() || transform.type() > QTransform::TxScale || text.Rotation != 0) return false;
    const double reach = 2 * text.TextSize * text.Scale;
    const double above = transform.map(QPointF(text.X, text.Y - reach)).y();
    const double below = transform.map(QPointF(text.X, text.Y + reach)).y();
    return std::max(above, below) < visible.top() || std::min(above, below) > visible.bottom();
}

void PaintShape(QPainter& painter, const Object2D& object, const QRectF& visible)
{
    painter.save();
    if (auto group = dynamic_cast<const Group2D*>(&object)) {
        Place(painter, *group);
        // The transform is needed only for culling, so it is read only when a visible rect is
        // given.
        const QTransform transform = visible.isNull() ? QTransform() : painter.combinedTransform();
        for (const auto& item : group->Items()) {
            if (!item) continue;
            const auto* text = dynamic_cast<const StringShape*>(item.get());
            if (text && TextOutOfSight(transform, *text, visible)) continue;
            PaintShape(painter, *item, visible);
        }
    } else if (auto rect = dynamic_cast<const RectShape*>(&object)) {
        Place(painter, *rect);
        ApplyStyle(painter, *rect, true);
        painter.drawRect(QRectF(-rect->Width / 2, -rect->Height / 2, rect->Width, rect->Height));
    } else if (auto oval = dynamic_cast<const OvalShape*>(&object)) {
        Place(painter, *oval);
        ApplyStyle(painter, *oval, true);
        painter.drawEllipse(QRectF(-oval->Width / 2, -oval->Height / 2, oval->Width, oval->Height));
    } else if (auto text = dynamic_cast<const StringShape*>(&object)) {
        // Text that is empty or has no positive size draws nothing.
        if (!text->Text.empty() && text->TextSize > 0) {
            Place(painter, *text);
            if (OutOfSight(painter, text->TextSize, visible)) {
                // This early return must restore the state saved above, or the painter's save
                // stack would stay unbalanced.
                painter.restore();
                return;
            }
            QFont font = QtTextMetrics::ToQFont({text->TextFont, text->TextSize, text->Bold, text->Italic},
                                                painter.device());
            font.setUnderline(text->Underline);
            const QString value = QString::fromStdString(text->Text);
            QFontMetricsF metrics(font, painter.device());
            double x = 0;
            // The offset puts the text's centre or right end at the origin, e.g. an advance of 80
            // gives x = -40 when centred.
            if (text->HorizontalAlignment == StringShape::Alignment::Center) x = -metrics.horizontalAdvance(value) / 2;
            else if (text->HorizontalAlignment == StringShape::Alignment::Right) x = -metrics.horizontalAdvance(value);
            painter.setFont(font);
            // Text is drawn with the pen, in the shape's fill colour.
            painter.setPen(ToQColor(text->FillColor, text->FillOpacity));
            painter.drawText(QPointF(x, 0), value);
        }
    } else if (auto curve = dynamic_cast<const CurveShape*>(&object)) {
        // Curves are not placed: their end and control points are read in the parent's
        // coordinates.
        painter.translate(0, 0);
        ApplyStyle(painter, *curve, false);
        QPainterPath path(QPointF(curve->X, curve->Y));
        // Order 1 is quadratic with the first control point, order 2 or more is cubic with the
        // first two, and anything lower is a straight line.
        if (curve->Order == 1) path.quadTo(curve->ControlX[0], curve->ControlY[0], curve->X2, curve->Y2);
        else if (curve->Order >= 2)
            path.cubicTo(curve->ControlX[0], curve->ControlY[0], curve->ControlX[1], curve->ControlY[1], curve->X2,
                         curve->Y2);
        else path.lineTo(curve->X2, curve->Y2);
        painter.drawPath(path);
    } else if (auto figure = dynamic_cast<const FigureShape*>(&object)) {
        Place(painter, *figure);
        ApplyStyle(painter, *figure, true);
        QPainterPath path;
        bool first = true;
        for (const auto& s : figure->Segments()) {
            if (first) {
                path.moveTo(s.X1, s.Y1);
                first = false;
            } else if (path.currentPosition() != QPointF(s.X1, s.Y1)) {
                path.lineTo(s.X1, s.Y1);
            }
            path.lineTo(s.X2, s.Y2);
        }
        path.closeSubpath();
        painter.drawPath(path);
    }
    painter.restore();
}

}  // namespace

namespace ScenePainter {

void Paint(QPainter& painter, const Object2D& scene, const QRectF& visible)
{
    // Saving the state here keeps the render hints from outlasting this call.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    PaintShape(painter, scene, visible);
    painter.restore();
}

}  // namespace ScenePainter
