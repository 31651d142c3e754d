#pragma once

#include <cstdint>

// What the layout needs of a worksheet window's preview: the canvas with its
// size in pixels, and the vertical scroll bar beside it, whose value is a
// position in page points down the stacked pages.
//
// An implementation behaves like a scroll bar: the value stays between the
// minimum and the maximum (lowering the maximum below the value brings the
// value down with it), and every change of the value, also one made by the
// program, is reported to the window's value-changed handling before the
// setter returns.
class PreviewPort {
public:
    virtual ~PreviewPort() = default;

    virtual int CanvasWidth() const = 0;
    virtual int CanvasHeight() const = 0;
    virtual void SetCanvasVisible(bool visible) = 0;
    // Asks for the canvas to be repainted (with its background erased).
    virtual void InvalidateCanvas() = 0;

    virtual std::int64_t ScrollMinimum() const = 0;
    virtual std::int64_t ScrollMaximum() const = 0;
    virtual void SetScrollMaximum(std::int64_t maximum) = 0;
    virtual std::int64_t ScrollValue() const = 0;
    virtual void SetScrollValue(std::int64_t value) = 0;
};
