/*
 * Turns wheel units into scroll values that snap to either end, seeds the scroll bar when the
 * preview opens, and places each page's display buffer on the canvas for a scroll value.
 */
#include "layout/PreviewScrolling.h"

#include "layout/PreviewPort.h"
#include "layout/Trunc.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"

namespace PreviewScrolling {

namespace {

void Wheel(MainWindowModel& window, PreviewPort& preview, std::int64_t step, std::int64_t snapDistance,
           std::int64_t delta)
{
    // The pause is set before any value changes, because the setter reports each change to the
    // window before it returns.
    window.PauseRedrawing = true;
    const std::int64_t value = preview.ScrollValue();
    if (delta > 0) {
        const std::int64_t maximum = preview.ScrollMaximum();
        // Example with step 20, snap 20 and maximum 1000: value 990 is not below 980, so it goes
        // straight to 1000; at 900 one unit gives 920.
        preview.SetScrollValue(value < maximum - snapDistance ? value + delta * step : maximum);
    } else if (delta < 0) {
        const std::int64_t minimum = preview.ScrollMinimum();
        // A negative delta makes delta * step negative, so the value moves up the pages, and the
        // port keeps it within its range.
        preview.SetScrollValue(minimum + snapDistance < value ? value + delta * step : minimum);
    }
}

}  // namespace

void PreviewCanvas_MouseWheel(MainWindowModel& window, PreviewPort& preview, std::int64_t scrollingFactor,
                              std::int64_t delta)
{
    Wheel(window, preview, scrollingFactor, scrollingFactor, delta);
}

void ScrollBar_PreviewCanvas_MouseWheel(MainWindowModel& window, PreviewPort& preview, std::int64_t scrollingFactor,
                                        std::int64_t delta)
{
    Wheel(window, preview, scrollingFactor, 5, delta);
}

void PreviewCanvas_Open(PreviewPort& preview, int windowHeight, std::int64_t currentYScrollPosition)
{
    // The first redraw sets the real range.
    preview.SetScrollMaximum(static_cast<std::int64_t>(preview.CanvasHeight()) - windowHeight);
    preview.SetScrollValue(currentYScrollPosition);
}

std::vector<BufferPlacement> BufferPlacements(const MainWindowModel& window, std::int64_t scrollValue)
{
    std::vector<BufferPlacement> placements;
    const double scale = window.ScalingFactor;
    for (const auto& page : window.PagesArray) {
        if (!page || !page->Buffer) continue;
        // Page top and scroll value are both in page points, so their difference times the scale
        // is in canvas pixels: top 800, scroll 300 and scale 0.5 give y 250.
        const double y = page->PageTop * scale - static_cast<double>(scrollValue) * scale;
        placements.push_back({page->Buffer.get(), 0, Trunc::ToInt32(y)});
    }
    return placements;
}

}  // namespace PreviewScrolling
