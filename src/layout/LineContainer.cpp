/*
 * Sizes a horizontal line row to the content width and RowHeight, then draws its frame with a
 * two-point line across it.
 */
#include "layout/LineContainer.h"

#include <memory>

#include "platform/CurveShape.h"
#include "platform/ScenePool.h"

void LineContainer::CalculateDimensions()
{
    ContainerWidth = realContentWidth;
    ContainerHeight = RowHeight;
}

void LineContainer::DrawItem()
{
    auto group = ScenePool::Make<Group2D>();
    CalculateDimensions();
    group->Append(DrawContainer());

    auto line = ScenePool::Make<CurveShape>();
    line->Order = 0;
    line->BorderWidth = 2;
    line->X = 1;
    // With RowHeight 16 the line runs at y 8, from x 1 to the content width.
    line->Y = ContainerHeight * 0.5;
    line->X2 = realContentWidth;
    line->Y2 = ContainerHeight * 0.5;
    group->Append(line);

    AttachGraphics(group);
}
