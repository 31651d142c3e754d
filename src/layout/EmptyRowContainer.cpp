#include "layout/EmptyRowContainer.h"

#include <memory>

void EmptyRowContainer::DrawItem()
{
    CalculateDimensions();
    auto group = std::make_shared<Group2D>();
    group->Append(DrawContainer());
    AttachGraphics(group);
}

void EmptyRowContainer::CalculateDimensions()
{
    ContainerWidth = realContentWidth;
    ContainerHeight = RowHeight;
}
