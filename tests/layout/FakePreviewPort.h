#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "layout/PreviewPort.h"

// A preview of the design size (590 x 698) whose scroll bar behaves like the
// real one: its value stays within its range and every change is reported.
class FakePreviewPort : public PreviewPort {
public:
    int width = 590;
    int height = 698;
    bool visible = true;
    int hideCount = 0;
    int invalidations = 0;
    std::int64_t minimum = 0;
    std::int64_t maximum = 1000;
    std::int64_t value = 0;
    std::function<void()> OnValueChanged;

    int CanvasWidth() const override { return width; }
    int CanvasHeight() const override { return height; }
    void SetCanvasVisible(bool show) override
    {
        if (!show) hideCount += 1;
        visible = show;
    }
    void InvalidateCanvas() override { invalidations += 1; }

    std::int64_t ScrollMinimum() const override { return minimum; }
    std::int64_t ScrollMaximum() const override { return maximum; }
    void SetScrollMaximum(std::int64_t newMaximum) override
    {
        maximum = newMaximum;
        if (value > maximum) SetScrollValue(maximum);
    }
    std::int64_t ScrollValue() const override { return value; }
    void SetScrollValue(std::int64_t newValue) override
    {
        newValue = std::clamp(newValue, minimum, std::max(minimum, maximum));
        if (newValue == value) return;
        value = newValue;
        if (OnValueChanged) OnValueChanged();
    }
};
