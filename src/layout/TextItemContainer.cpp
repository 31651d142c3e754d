#include "layout/TextItemContainer.h"

#include "model/Debug.h"
#include "model/M_TextProcessing.h"
#include "platform/ScenePool.h"

void TextItemContainer::getText()
{
    TextContent = M_TextProcessing::ParseTextKey(ItemContent);
}

void TextItemContainer::SizeBlock()
{
    ContainerWidth = realContentWidth;
    const double lines = static_cast<double>(Lines.size());
    ContainerHeight = !Lines.empty() && theTextHeight > 0 ? (lines + 0.5) * theTextHeight : 1.5 * theTextHeight;
}

bool TextItemContainer::LinesToDraw(const char* message) const
{
    if (Lines.empty() || LineWidths.empty()) return false;
    if (Lines.size() != LineWidths.size()) {
        Debug::Log(message);
        return false;
    }
    return true;
}

std::shared_ptr<StringShape> TextItemContainer::TextLine(const std::string& text, double x, double y,
                                                         StringShape::Alignment anchor) const
{
    auto line = ScenePool::Make<StringShape>();
    line->Text = text;
    line->X = x;
    line->Y = y;
    line->HorizontalAlignment = anchor;
    line->TextFont = Font;
    line->TextSize = static_cast<double>(FontSize);
    line->FillColor = TextColor;
    line->Bold = TextBold;
    line->Italic = TextItalic;
    line->Underline = TextUnderline;
    return line;
}

void TextItemContainer::AppendLines(Group2D& group, double x, StringShape::Alignment anchor) const
{
    for (std::size_t i = 0; i < Lines.size(); ++i)
        group.Append(TextLine(Lines[i], x, static_cast<double>(i + 1) * theTextHeight, anchor));
}
