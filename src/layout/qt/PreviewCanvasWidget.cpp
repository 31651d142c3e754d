/*
 * Paints one worksheet preview from the window model. With no pages it shows an arrow and the
 * wrapped initial instruction. Otherwise it paints the display buffers at the places
 * PreviewScrolling gives for the current scroll value. Either way a one-pixel frame is drawn on
 * top. Wheel input does not scroll here: it is turned into whole units by WheelSteps and emitted
 * for the window to apply.
 */
#include "layout/qt/PreviewCanvasWidget.h"

#include <QPainter>
#include <QTextLayout>
#include <QWheelEvent>

#include "layout/PreviewScrolling.h"
#include "model/MainWindowModel.h"
#include "model/String_Constants.h"
#include "platform/Group2D.h"
#include "platform/qt/ScenePainter.h"

PreviewCanvasWidget::PreviewCanvasWidget(const MainWindowModel& window, QWidget* parent)
    : QWidget(parent), window_(window)
{
    // Every paint covers the whole canvas.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void PreviewCanvasWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (window_.PagesArray.empty()) PaintInstruction(painter);
    else PaintPages(painter);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgb(FrameColor));
    painter.setBrush(Qt::NoBrush);
    // With antialiasing off, a rectangle to width-1 and height-1 covers pixels 0 through width-1,
    // so the frame sits on the widget's outermost pixels.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

void PreviewCanvasWidget::PaintInstruction(QPainter& painter)
{
    painter.fillRect(rect(), QColor::fromRgb(EmptyBackground));
    QFont textFont = font();
    textFont.setPixelSize(16);
    painter.setFont(textFont);
    painter.setPen(QColor::fromRgb(InstructionColor));
    // A leftwards arrow in its text form, toward the item library.
    painter.drawText(QPointF(20, 40), QString::fromUtf8("\u2B05 \uFE0E"));

    // Texts are placed by their first baseline and wrapped at the canvas width less 60.
    QTextLayout layout(QString::fromStdString(String_Constants::LclString_InitialInstruction()), textFont, this);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    // A canvas narrower than 60 pixels is laid out with a line width of 0 rather than a negative
    // one.
    const double wrapWidth = width() - 60;
    double top = 0;
    bool first = true;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapWidth > 0 ? wrapWidth : 0);
        // The first line is raised by its ascent so its baseline lands at y = 40, level with the
        // arrow: an ascent of 15 gives top 25.
        if (first) top = 40 - line.ascent();
        first = false;
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout.endLayout();
    // Drawing at x = 50 puts the text to the right of the arrow, which starts at x = 20.
    layout.draw(&painter, QPointF(50, 0));
}

void PreviewCanvasWidget::PaintPages(QPainter& painter)
{
    painter.fillRect(rect(), QColor::fromRgb(PagesBackground));
    // With no scroll value source, the pages are placed as if scrolled to the top.
    const std::int64_t value = ScrollValue ? ScrollValue() : 0;
    for (const auto& placement : PreviewScrolling::BufferPlacements(window_, value)) {
        painter.save();
        painter.translate(placement.X, placement.Y);
        ScenePainter::Paint(painter, *placement.Buffer, QRectF(rect()));
        painter.restore();
    }
}

void PreviewCanvasWidget::wheelEvent(QWheelEvent* event)
{
    // Accepting the event keeps Qt from passing the wheel movement on to the parent widget.
    emit WheelMoved(steps_.Take(event->angleDelta()));
    event->accept();
}
