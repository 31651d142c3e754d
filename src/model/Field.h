#pragma once

#include <memory>
#include <string>

#include "platform/Color.h"
#include "platform/Group2D.h"

class MainWindowModel;

// One drawn cell of a task figure: a rectangle, an oval or a circle with its
// value centred in it. It draws exactly the text and colours it is given;
// what a hidden cell shows is the renderer's choice.
class Field {
public:
    // Every member has its initial value below; a provided constructor lets
    // blocks of new cells skip zeroing them first.
    Field() {}

    std::string Shape = "Rect";  // "Rect", "Oval" or "Circle", any letter case
    bool ContentVisible = true;
    std::string Font;
    Color TextColor = 0x000000;
    bool TextBold = false;
    bool TextItalic = false;
    bool TextUnderline = false;
    double realContentHeight = 0;
    double realContentWidth = 0;
    double ContainerHeight = 0;
    double ContainerWidth = 0;
    Color SolutionTextColor = 0x000000;
    double FieldContentScalingFactor = 0.7;
    double BorderWidth = 1.0;
    std::int64_t Opacity = 0;
    Color BorderColor = 0x000000;
    std::string Text;
    Color FillColor = 0x000000;
    double CornerHeight = 0;
    double CornerWidth = 0;

    // The cell box spans (0, 0) to (ContainerWidth, ContainerHeight) of the
    // returned group; the caller moves the group to the cell's place.
    std::shared_ptr<Group2D> drawField() const;
    // The same group moved to (x, y). A cell without a text is drawn alike
    // wherever the same outline stands at the same place, so such cells
    // share one group, which is therefore handed out as const.
    std::shared_ptr<const Group2D> drawFieldAt(double x, double y) const;

    // Copies the content size and solution colour of the worksheet drawn for.
    void Constructor(const MainWindowModel* window);
};
