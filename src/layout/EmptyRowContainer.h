#pragma once

#include "model/TaskClass.h"

// Draws an empty row item: only its light frame across the content width.
class EmptyRowContainer : public TaskClass {
public:
    // Every empty row is this high.
    static constexpr double RowHeight = 24;

    // Draws the frame and attaches it to the worksheet's last page.
    void DrawItem();
    void CalculateDimensions();
};
