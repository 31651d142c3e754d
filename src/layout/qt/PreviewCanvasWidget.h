#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "layout/qt/WheelSteps.h"

class MainWindowModel;

// The preview of one worksheet: the display buffers of the pages near the
// scroll position, each beside its strip of row numbers, or an instruction
// while the worksheet has no pages.
class PreviewCanvasWidget : public QWidget {
    Q_OBJECT
public:
    explicit PreviewCanvasWidget(const MainWindowModel& window, QWidget* parent = nullptr);

    // The scroll bar's value, in page points down the stacked pages.
    std::function<std::int64_t()> ScrollValue;

    static constexpr unsigned EmptyBackground = 0xFFFFFF;
    static constexpr unsigned InstructionColor = 0xB3B3B3;
    static constexpr unsigned FrameColor = 0xC3C3C3;
    // Behind and between the pages.
    static constexpr unsigned PagesBackground = 0xD6D6D6;

signals:
    // Whole wheel units, positive to move down the pages; 0 for a sideways movement.
    void WheelMoved(qint64 units);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PaintInstruction(QPainter& painter);
    void PaintPages(QPainter& painter);

    const MainWindowModel& window_;
    WheelSteps steps_;
};
