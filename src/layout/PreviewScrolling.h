#pragma once

#include <cstdint>
#include <vector>

class Group2D;
class MainWindowModel;
class PreviewPort;

// How the preview answers the mouse wheel, sets up its scroll bar and where
// it paints the display buffers of the pages.
namespace PreviewScrolling {

// Wheel over the canvas. delta counts whole wheel units, positive to move
// down the pages; each unit moves the value by scrollingFactor points, and
// within scrollingFactor points of an end the value goes to that end.
void PreviewCanvas_MouseWheel(MainWindowModel& window, PreviewPort& preview, std::int64_t scrollingFactor,
                              std::int64_t delta);
// Wheel over the scroll bar: the same step, but the value goes to an end
// only within 5 points of it.
void ScrollBar_PreviewCanvas_MouseWheel(MainWindowModel& window, PreviewPort& preview, std::int64_t scrollingFactor,
                                        std::int64_t delta);

// First range and value of the scroll bar, before any page values exist.
void PreviewCanvas_Open(PreviewPort& preview, int windowHeight, std::int64_t currentYScrollPosition);

struct BufferPlacement {
    const Group2D* Buffer = nullptr;
    int X = 0;
    int Y = 0;
};

// The display buffers to paint, in page order, each at its place on the
// canvas for that scroll value; pages without a buffer are left out.
std::vector<BufferPlacement> BufferPlacements(const MainWindowModel& window, std::int64_t scrollValue);

}  // namespace PreviewScrolling
