#pragma once

#include <QPoint>
#include <cstdint>

// Turns Qt's wheel angles into whole wheel units, keeping the remainder of
// fine-grained wheels and touchpads for the next event.
class WheelSteps {
public:
    // Whole units of the vertical movement, positive to move down the pages.
    std::int64_t Take(const QPoint& angleDelta);

    static constexpr int AnglePerUnit = 120;

private:
    int remainder_ = 0;
};
