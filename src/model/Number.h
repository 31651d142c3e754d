#pragma once

#include <memory>

#include "model/TaskClass.h"

// A task label ("2.3") drawn as a small boxed text.
class Number : public TaskClass {
public:
    // The label with its box corner at the group's origin; sets
    // ContainerWidth and ContainerHeight, also for an empty label.
    std::shared_ptr<Group2D> DrawItem();

    // Label unit of the page: content width / 12 (portrait "normal"),
    // / 18 (portrait "compact"), / 24 (landscape); 0 for another layout mode.
    static double LabelUnit(double contentWidth, bool landscape, const std::string& layoutMode);
};
