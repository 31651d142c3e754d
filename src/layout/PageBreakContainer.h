#pragma once

#include "model/TaskClass.h"

// A page break only ends the page; the layout draws just its row number.
class PageBreakContainer : public TaskClass {
public:
    // Draws nothing.
    void DrawItem() {}
};
