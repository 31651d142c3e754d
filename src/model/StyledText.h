#pragma once

#include <memory>
#include <string>

#include "platform/ScenePool.h"
#include "platform/StringShape.h"

// A line of text in the look of `owner`, an item's renderer or a cell: its
// font, bold, italic, underline and text colour, at `size`, placed by its
// baseline at (x, y).
template <class Styled>
std::shared_ptr<StringShape> StyledText(const Styled& owner, const std::string& text, double size, double x, double y,
                                        StringShape::Alignment anchor)
{
    auto shape = ScenePool::Make<StringShape>();
    shape->Text = text;
    shape->X = x;
    shape->Y = y;
    shape->HorizontalAlignment = anchor;
    shape->TextFont = owner.Font;
    shape->TextSize = size;
    shape->FillColor = owner.TextColor;
    shape->Bold = owner.TextBold;
    shape->Italic = owner.TextItalic;
    shape->Underline = owner.TextUnderline;
    return shape;
}
