#pragma once

#include <QScrollBar>
#include <cstdint>

#include "layout/qt/WheelSteps.h"

// The vertical scroll bar beside the preview. Its wheel steps go to the
// window, which moves the value by its own rules.
class PreviewScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit PreviewScrollBar(QWidget* parent = nullptr);

signals:
    // Whole wheel units, positive to move down the pages; 0 for a sideways movement.
    void WheelMoved(qint64 units);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    WheelSteps steps_;
};
