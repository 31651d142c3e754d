/*
 * A vertical scroll bar that takes no focus and emits whole wheel units instead of scrolling
 * itself.
 */
#include "layout/qt/PreviewScrollBar.h"

#include <QWheelEvent>

PreviewScrollBar::PreviewScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PreviewScrollBar::wheelEvent(QWheelEvent* event)
{
    emit WheelMoved(steps_.Take(event->angleDelta()));
    event->accept();
}
