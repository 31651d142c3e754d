#include "model/Page.h"

#include "model/MainWindowModel.h"
#include "platform/RectShape.h"
#include "platform/ScenePool.h"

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

    auto paper = ScenePool::Make<RectShape>();
    paper->X = pageWidth * 0.5 + strip;
    paper->Y = pageHeight * 0.5;
    paper->Width = pageWidth;
    paper->Height = pageHeight - 4;
    paper->FillColor = 0xFFFFFF;
    paper->BorderOpacity = 100;
    paper->BorderWidth = 1;
    paper->BorderColor = 0x8C8C8C;
    background->Append(paper);

    auto pane = ScenePool::Make<RectShape>();
    pane->X = strip * 0.5;
    pane->Y = pageHeight * 0.5;
    pane->Width = strip;
    pane->Height = pageHeight - 4;
    pane->FillColor = 0xE9E9E9;
    pane->BorderOpacity = 100;
    pane->BorderWidth = 1;
    pane->BorderColor = 0x848484;
    background->Append(pane);

    PageDisplayVectorGraphics->Append(background);
}
