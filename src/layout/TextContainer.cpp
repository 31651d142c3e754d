/*
 * Wraps the item's text, sizes the block from its line count and draws each line inside the frame
 * at the place its alignment picks.
 */
#include "layout/TextContainer.h"

#include <memory>

#include "layout/TextWrapping.h"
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
    // The line height is measured with the italic font, while wrapping used the same font without
    // italic.
    theTextHeight = TextMetrics::Current().LineHeight(TextWrapping::ItemFont(*this, true));
    SizeBlock();
}

void TextContainer::DrawItem()
{
    CalculateDimensions();
    const auto group = FramedBlock("TextContainer.DrawItem: invalid LineWidths.Ubound");
    if (!group) return;

    double x = 2;
    auto anchor = StringShape::Alignment::Left;
    // The match ignores case; any other value, the empty one included, keeps the left anchor two
    // points in from the frame.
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
