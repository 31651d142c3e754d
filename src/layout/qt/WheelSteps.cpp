#include "layout/qt/WheelSteps.h"

std::int64_t WheelSteps::Take(const QPoint& angleDelta)
{
    // Qt reports turning the wheel away from the user (up the pages) as positive.
    remainder_ -= angleDelta.y();
    const int units = remainder_ / AnglePerUnit;
    remainder_ -= units * AnglePerUnit;
    return units;
}
