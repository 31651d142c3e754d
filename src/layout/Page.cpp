/*
 * Creates the three drawing layers with each page; Buffer starts empty.
 */
#include "layout/Page.h"

Page::Page()
    : PageContentVectorGraphics(std::make_shared<Group2D>()),
      ItemNumberingPaneGraphics(std::make_shared<Group2D>()),
      PageDisplayVectorGraphics(std::make_shared<Group2D>())
{
}
