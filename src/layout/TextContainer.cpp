#include "layout/TextContainer.h"

#include <memory>

#include "layout/TextWrapping.h"
#include "model/Debug.h"
#include "model/M_TextProcessing.h"
#include "platform/StringShape.h"
#include "platform/Text.h"

void TextContainer::getText()
{
    // To the last closing tag: a "</text>" typed into the text stays in it.
    TextContent = M_TextProcessing::ParseTextKey(ItemContent);
}

void TextContainer::WrapTextInCanvas()
{
    TextWrapping::Wrap(TextContent, realContentWidth - 4, TextWrapping::ItemFont(*this, false), Words, Lines, LineWidths);
}

void TextContainer::CalculateDimensions()
{
    getText();
    WrapTextInCanvas();
    theTextHeight = TextMetrics::Current().LineHeight(TextWrapping::ItemFont(*this, true));
    ContainerWidth = realContentWidth;
    const double lines = static_cast<double>(Lines.size());
    ContainerHeight = !Lines.empty() && theTextHeight > 0 ? (lines + 0.5) * theTextHeight : 1.5 * theTextHeight;
}

void TextContainer::DrawItem()
{
    auto group = std::make_shared<Group2D>();
    getText();
    CalculateDimensions();
    if (Lines.empty() || LineWidths.empty()) return;
    if (Lines.size() != LineWidths.size()) {
        Debug::Log("TextContainer.DrawItem: invalid LineWidths.Ubound");
        return;
    }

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

    for (std::size_t i = 0; i < Lines.size(); ++i) {
        auto line = std::make_shared<StringShape>();
        line->Text = Lines[i];
        line->X = x;
        line->Y = static_cast<double>(i + 1) * theTextHeight;
        line->HorizontalAlignment = anchor;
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
