#include "layout/TextContainer.h"

#include <memory>

#include "layout/TextWrapping.h"
#include "platform/ScenePool.h"
#include "platform/Text.h"

void TextContainer::WrapTextInCanvas()
{
    TextWrapping::Wrap(TextContent, realContentWidth - 4, TextWrapping::ItemFont(*this, false), Words, Lines,
                       LineWidths);
}

void TextContainer::CalculateDimensions()
{
    getText();
    WrapTextInCanvas();
    theTextHeight = TextMetrics::Current().LineHeight(TextWrapping::ItemFont(*this, true));
    SizeBlock();
}

void TextContainer::DrawItem()
{
    auto group = ScenePool::Make<Group2D>();
    getText();
    CalculateDimensions();
    if (!LinesToDraw("TextContainer.DrawItem: invalid LineWidths.Ubound")) return;

    group->Append(DrawContainer());

    double x = 2;
    auto anchor = StringShape::Alignment::Left;
    if (Text::EqualsIgnoreCase(Alignment, "Center")) {
        x = ContainerWidth / 2;
        anchor = StringShape::Alignment::Center;
    } else if (Text::EqualsIgnoreCase(Alignment, "Right")) {
        x = ContainerWidth - 2;
        anchor = StringShape::Alignment::Right;
    }
    AppendLines(*group, x, anchor);

    AttachGraphics(group);
}
