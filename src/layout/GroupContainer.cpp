#include "layout/GroupContainer.h"

#include <memory>

#include "layout/TextWrapping.h"

namespace {
// The widest label the column is made for.
constexpr const char* LabelSample = "88.88.";
}  // namespace

void GroupContainer::WrapTextInCanvas()
{
    // A title is wrapped as if bold, whatever its weight: switching bold off
    // does not let more of it onto a line.
    FontSpec font = TextWrapping::ItemFont(*this, false);
    font.Bold = true;
    const auto& metrics = TextMetrics::Current();
    theTextHeight = metrics.LineHeight(font);
    dx = metrics.TextWidth(LabelSample, font);
    TextWrapping::Wrap(TextContent, realContentWidth - dx - 2, font, Words, Lines, LineWidths);
}

void GroupContainer::CalculateDimensions()
{
    getText();
    WrapTextInCanvas();
    // Drawing uses the label column as it looks, italic included.
    const FontSpec font = TextWrapping::ItemFont(*this, true);
    const auto& metrics = TextMetrics::Current();
    theTextHeight = metrics.LineHeight(font);
    dx = metrics.TextWidth(LabelSample, font);
    SizeBlock();
}

void GroupContainer::DrawItem()
{
    CalculateDimensions();
    const auto group = FramedBlock("GroupContainer.DrawItem: invalid LineWidths.Ubound");
    if (!group) return;

    // The label on the first line is never underlined.
    auto label = TextLine(ItemNumber, 2, theTextHeight, StringShape::Alignment::Left);
    label->BorderColor = TextColor;
    label->Underline = false;
    group->Append(label);
    AppendLines(*group, 2 + dx, StringShape::Alignment::Left);

    AttachGraphics(group);
}
