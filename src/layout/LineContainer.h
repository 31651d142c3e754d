#pragma once

#include "model/TaskClass.h"

// Draws a horizontal line item: a light frame across the content width with
// a line at half its height. The item's own settings change nothing.
class LineContainer : public TaskClass {
public:
    // Every horizontal line row is this high.
    static constexpr double RowHeight = 16;

    void CalculateDimensions();
    // Draws the line and attaches it to the worksheet's last page.
    void DrawItem();
};
