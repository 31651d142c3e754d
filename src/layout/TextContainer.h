#pragma once

#include <string>
#include <vector>

#include "model/TaskClass.h"
#include "platform/TextMetrics.h"

// Draws a text item: its text wrapped across the content width in the
// item's font, size, style, colour and alignment, inside a light frame.
class TextContainer : public TaskClass {
public:
    // Width is the content width; height one and a half line heights more
    // than the lines take, or 1.5 line heights when there are no lines.
    void CalculateDimensions();
    // Draws the block and attaches it to the worksheet's last page; a text
    // without lines draws nothing.
    void DrawItem();
    // TextContent from the "text" element of ItemContent.
    void getText();
    // Words, Lines and LineWidths from TextContent. Breaking ignores italic.
    void WrapTextInCanvas();

    std::vector<double> LineWidths;
    std::vector<std::string> Lines;
    std::vector<std::string> Words;
    double theTextHeight = 0;
};
