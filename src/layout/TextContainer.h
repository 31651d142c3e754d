#pragma once

#include "layout/TextItemContainer.h"

// Draws a text item: its text wrapped across the content width in the
// item's font, size, style, colour and alignment, inside a light frame.
class TextContainer : public TextItemContainer {
public:
    // Width is the content width; height half a line height more than the
    // lines take, or 1.5 line heights when there are no lines.
    void CalculateDimensions();
    // Draws the block and attaches it to the worksheet's last page; a text
    // without lines draws nothing.
    void DrawItem();
    // Words, Lines and LineWidths from TextContent. Breaking ignores italic.
    void WrapTextInCanvas();
};
