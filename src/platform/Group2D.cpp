#include "platform/Group2D.h"

void Group2D::Append(std::shared_ptr<Object2D> item)
{
    if (item) items_.push_back(std::move(item));
}
