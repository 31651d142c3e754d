#include "model/Page.h"

#include <memory>

#include "model/MainWindowModel.h"
#include "platform/RectShape.h"
#include "platform/ScenePool.h"

namespace {
// A panel of the page's background as high as the page, centred on x, in a
// one-point border.
std::shared_ptr<RectShape> Panel(double x, double width, double pageHeight, Color fill, Color border)
{
    auto panel = ScenePool::Make<RectShape>();
    panel->X = x;
    panel->Y = pageHeight * 0.5;
    panel->Width = width;
    panel->Height = pageHeight - 4;
    panel->FillColor = fill;
    panel->BorderOpacity = 100;
    panel->BorderWidth = 1;
    panel->BorderColor = border;
    return panel;
}
}  // namespace

Page::Page()
    : PageContentVectorGraphics(ScenePool::Make<Group2D>()),
      ItemNumberingPaneGraphics(ScenePool::Make<Group2D>()),
      PageDisplayVectorGraphics(ScenePool::Make<Group2D>())
{
}

Page::Page(const MainWindowModel& window) : Page()
{
    DrawPageBackgroundAndBorder(window);
}

void Page::DrawPageBackgroundAndBorder(const MainWindowModel& window)
{
    const double scale = window.ScalingFactor;
    const double strip = scale > 0 ? static_cast<double>(window.LineNumberingSpaceConstant) / scale : 0;
    const double pageWidth = window.realPageWidth;
    const double pageHeight = window.realPageHeight;

    auto background = ScenePool::Make<Group2D>();

    // The paper, and left of it the pane of the row numbers.
    background->Append(Panel(pageWidth * 0.5 + strip, pageWidth, pageHeight, 0xFFFFFF, 0x8C8C8C));
    background->Append(Panel(strip * 0.5, strip, pageHeight, 0xE9E9E9, 0x848484));

    PageDisplayVectorGraphics->Append(background);
}
