#include "model/Page.h"

#include "model/MainWindowModel.h"
#include "platform/RectShape.h"

Page::Page()
    : PageContentVectorGraphics(std::make_shared<Group2D>()),
      ItemNumberingPaneGraphics(std::make_shared<Group2D>()),
      PageDisplayVectorGraphics(std::make_shared<Group2D>())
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

    auto background = std::make_shared<Group2D>();

    auto paper = std::make_shared<RectShape>();
    paper->X = pageWidth * 0.5 + strip;
    paper->Y = pageHeight * 0.5;
    paper->Width = pageWidth;
    paper->Height = pageHeight - 4;
    paper->FillColor = 0xFFFFFF;
    paper->BorderOpacity = 100;
    paper->BorderWidth = 1;
    paper->BorderColor = 0x8C8C8C;
    background->Append(paper);

    auto pane = std::make_shared<RectShape>();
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
