/*
 * Works out the field width that grids and circles are measured in, by dividing the renderer's
 * content width by 12, 18 or 24 according to orientation and layout mode.
 */
#include "exercises/figures/GridCircleSizes.h"

#include <cmath>
#include <string>

#include "model/MainWindowModel.h"
#include "model/TaskClass.h"
#include "platform/Text.h"

namespace GridCircleSizes {

double FieldWidth(const TaskClass& renderer)
{
    const double w = renderer.realContentWidth;
    // The negated comparison also catches NaN, so NaN, infinity, zero or a negative width all give
    // 0.
    if (!std::isfinite(w) || !(w > 0)) return 0;
    const MainWindowModel* window = renderer.Window();
    // When the renderer has a window, both the orientation and the layout mode come from that
    // window, never one from each source.
    const bool landscape = window ? window->wsPagesetupLandscape : renderer.wsPagesetupLandscape;
    const std::string& mode = window ? window->LayoutMode : renderer.Layoutmode;
    const bool compact = Text::EqualsIgnoreCase(mode, "compact");
    if (landscape) return w / (compact ? 24 : 18);
    return w / (compact ? 18 : 12);
}

}  // namespace GridCircleSizes
