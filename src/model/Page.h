#pragma once

#include <cstdint>
#include <memory>

#include "platform/Group2D.h"

class MainWindowModel;

// One page of the laid-out worksheet. Its vertical extent is in points down
// the stack of all pages; its layers are created with it. Only the content
// layer is printed.
class Page {
public:
    // Empty layers, no background.
    Page();
    // Empty content and numbering layers over the page's background, drawn
    // with the page values of the worksheet the page belongs to.
    explicit Page(const MainWindowModel& window);

    std::int32_t PageTop = 0;
    std::int32_t PageBottom = 0;

    std::shared_ptr<Group2D> PageContentVectorGraphics;  // the items
    std::shared_ptr<Group2D> ItemNumberingPaneGraphics;  // row numbers (preview only)
    std::shared_ptr<Group2D> PageDisplayVectorGraphics;  // background and border
    std::shared_ptr<const Group2D> Buffer;               // composed while near the scroll position

    // The white page and, left of it, the grey numbering pane, whose width
    // is the strip's pixels at the preview scale.
    void DrawPageBackgroundAndBorder(const MainWindowModel& window);
};
