/*
 * Sizes an empty row to the full content width and the fixed RowHeight, then draws only its frame
 * into a pooled group.
 */
#include "layout/EmptyRowContainer.h"
#include "platform/ScenePool.h"

#include <memory>

void EmptyRowContainer::DrawItem()
{
    CalculateDimensions();
    auto group = ScenePool::Make<Group2D>();
    group->Append(DrawContainer());
    AttachGraphics(group);
}

void EmptyRowContainer::CalculateDimensions()
{
    ContainerWidth = realContentWidth;
    ContainerHeight = RowHeight;
}
