#pragma once

#include "layout/TextItemContainer.h"

// Draws a group title: the group label ("2.") at the left edge and the
// title wrapped, left-aligned, in the column beside it, inside a light frame.
class GroupContainer : public TextItemContainer {
public:
    // Draws the heading and attaches it to the worksheet's last page; a
    // title without lines draws nothing, not even the label.
    void DrawItem();
    // Width is the content width; height as for a text item.
    void CalculateDimensions();
    // Words, Lines and LineWidths from TextContent, right of an upright label
    // column. Breaking ignores italic.
    void WrapTextInCanvas();

    // Width of the label column: the width of "88.88." in the item's font.
    double dx = 0;
};
