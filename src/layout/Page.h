#pragma once

#include <memory>

#include "platform/Group2D.h"

// One page of the laid-out worksheet. Its vertical extent is in page points;
// its layers are created with it. Only the content layer is printed.
class Page {
public:
    Page();

    double PageTop = 0;
    double PageBottom = 0;

    std::shared_ptr<Group2D> PageContentVectorGraphics;   // the items
    std::shared_ptr<Group2D> ItemNumberingPaneGraphics;   // row numbers (preview only)
    std::shared_ptr<Group2D> PageDisplayVectorGraphics;   // background and border
    std::shared_ptr<Group2D> Buffer;                      // composed while near the scroll position
};
