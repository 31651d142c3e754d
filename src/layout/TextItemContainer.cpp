/*
 * Provides the steps a renderer such as TextContainer calls in order: getText, wrapping into Lines
 * and LineWidths, SizeBlock, FramedBlock, then AppendLines into the returned group.
 */
#include "layout/TextItemContainer.h"

#include "model/Debug.h"
#include "model/M_TextProcessing.h"
#include "model/StyledText.h"
#include "platform/ScenePool.h"

void TextItemContainer::getText()
{
    TextContent = M_TextProcessing::ParseTextKey(ItemContent);
}

void TextItemContainer::SizeBlock()
{
    ContainerWidth = realContentWidth;
    const double lines = static_cast<double>(Lines.size());
    // Three lines at line height 20 give (3 + 0.5) * 20 = 70, and no lines give 30; a line height
    // of zero or less also takes the 1.5 branch.
    ContainerHeight = !Lines.empty() && theTextHeight > 0 ? (lines + 0.5) * theTextHeight : 1.5 * theTextHeight;
}

std::shared_ptr<Group2D> TextItemContainer::FramedBlock(const char* message) const
{
    if (Lines.empty() || LineWidths.empty()) return nullptr;
    if (Lines.size() != LineWidths.size()) {
        Debug::Log(message);
        return nullptr;
    }
    auto group = ScenePool::Make<Group2D>();
    group->Append(DrawContainer());
    return group;
}

std::shared_ptr<StringShape> TextItemContainer::TextLine(const std::string& text, double x, double y,
                                                         StringShape::Alignment anchor) const
{
    return StyledText(*this, text, static_cast<double>(FontSize), x, y, anchor);
}

void TextItemContainer::AppendLines(Group2D& group, double x, StringShape::Alignment anchor) const
{
    // Line i sits at (i + 1) line heights, so the first baseline is one line height below the top.
    for (std::size_t i = 0; i < Lines.size(); ++i)
        group.Append(TextLine(Lines[i], x, static_cast<double>(i + 1) * theTextHeight, anchor));
}
