#include "layout/GroupContainer.h"

#include <memory>

#include "layout/TextWrapping.h"
#include "model/Debug.h"
#include "model/M_TextProcessing.h"
#include "platform/StringShape.h"

namespace {
// The widest label the column is made for.
constexpr const char* LabelSample = "88.88.";
}  // namespace

void GroupContainer::getText()
{
    // To the last closing tag: a "</text>" typed into the title stays in it.
    TextContent = M_TextProcessing::ParseTextKey(ItemContent);
}

void GroupContainer::WrapTextInCanvas()
{
    const FontSpec font = TextWrapping::ItemFont(*this, false);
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
    ContainerWidth = realContentWidth;
    const double lines = static_cast<double>(Lines.size());
    ContainerHeight = !Lines.empty() && theTextHeight > 0 ? (lines + 0.5) * theTextHeight : 1.5 * theTextHeight;
}

void GroupContainer::DrawItem()
{
    auto group = std::make_shared<Group2D>();
    getText();
    CalculateDimensions();
    if (Lines.empty() || LineWidths.empty()) return;
    if (Lines.size() != LineWidths.size()) {
        Debug::Log("GroupContainer.DrawItem: invalid LineWidths.Ubound");
        return;
    }

    group->Append(DrawContainer());

    auto label = std::make_shared<StringShape>();
    label->Text = ItemNumber;
    label->X = 2;
    label->Y = theTextHeight;
    label->HorizontalAlignment = StringShape::Alignment::Left;
    label->TextFont = Font;
    label->TextSize = static_cast<double>(FontSize);
    label->FillColor = TextColor;
    label->BorderColor = TextColor;
    label->Bold = TextBold;
    label->Italic = TextItalic;
    group->Append(label);

    for (std::size_t i = 0; i < Lines.size(); ++i) {
        auto line = std::make_shared<StringShape>();
        line->Text = Lines[i];
        line->X = 2 + dx;
        line->Y = static_cast<double>(i + 1) * theTextHeight;
        line->HorizontalAlignment = StringShape::Alignment::Left;
        line->TextFont = Font;
        line->TextSize = static_cast<double>(FontSize);
        line->FillColor = TextColor;
        line->Bold = TextBold;
        line->Italic = TextItalic;
        line->Underline = TextUnderline;
        group->Append(line);
    }

    AttachGraphics(group);
}
