/*
 * Draws an item's number label, its font size a quarter of a unit from content width, orientation
 * and layout mode, and its container sized from text metrics.
 */
#include "model/Number.h"

#include <cmath>

#include "model/MainWindowModel.h"
#include "model/StyledText.h"
#include "platform/RectShape.h"
#include "platform/ScenePool.h"
#include "platform/StringShape.h"
#include "platform/Text.h"
#include "platform/TextMetrics.h"

double Number::LabelUnit(double contentWidth, bool landscape, const std::string& layoutMode)
{
    // Any mode but "compact" is laid out as "normal", also one read from a document.
    const bool compact = Text::EqualsIgnoreCase(layoutMode, "compact");
    // A width that is not positive (NaN included) or above a million gives 0, and so font size 0.
    if (!(contentWidth > 0) || contentWidth > 1e6) return 0;
    if (landscape) return contentWidth / 24;
    return compact ? contentWidth / 18 : contentWidth / 12;
}

std::shared_ptr<Group2D> Number::DrawItem()
{
    auto group = ScenePool::Make<Group2D>();
    // Orientation and mode of the worksheet being drawn, as it is now.
    const bool landscape = theWindow ? theWindow->wsPagesetupLandscape : wsPagesetupLandscape;
    const std::string mode = theWindow ? theWindow->LayoutMode : Layoutmode;
    const double unit = LabelUnit(realContentWidth, landscape, mode);
    // Normal portrait A4: 559 / 12 = 46.58, times 0.25 and floored, gives 11.
    const double size = std::floor(unit * 0.25);

    const FontSpec font{Font, size, TextBold, false};
    const TextMetrics& metrics = TextMetrics::Current();
    const double width = metrics.TextWidth(ItemNumber, font);
    const int ascent = metrics.Ascent(font);
    const int lineHeight = metrics.LineHeight(font);

    // Set before the empty check, so an empty number still reports a container 6 wider than no
    // text and 1.2 lines tall.
    ContainerWidth = width + 6;
    ContainerHeight = lineHeight * 1.2;
    if (ItemNumber.empty()) return group;

    group->Append(ContainerRect(BorderWidth));

    // Baseline at the container's middle plus half the ascent, 4 in from the left.
    group->Append(
        StyledText(*this, ItemNumber, size, 4, ContainerHeight / 2 + ascent / 2.0, StringShape::Alignment::Left));
    return group;
}
