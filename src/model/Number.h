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
    // / 18 (portrait "compact"), / 24 (landscape); another mode counts as
    // "normal". 0 for a content width that is not a sane positive number.
    static double LabelUnit(double contentWidth, bool landscape, const std::string& layoutMode);
};
