#pragma once

class TaskClass;

// The unit that grids and circles are measured in.
namespace GridCircleSizes {

// Content width / 12 in portrait "normal", / 18 in portrait "compact" and
// landscape "normal", / 24 in landscape "compact", with the orientation and
// layout mode of the renderer's worksheet as they are now (its snapshot
// without a worksheet). A layout mode other than "compact" counts as
// "normal"; a content width that is not a sane number gives 0.
double FieldWidth(const TaskClass& renderer);

}  // namespace GridCircleSizes
