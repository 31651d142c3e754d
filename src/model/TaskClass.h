#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/DefaultFont.h"
#include "model/TaskSettings.h"
#include "platform/Color.h"
#include "platform/Group2D.h"

class Field;
class MainWindowModel;
class RectShape;

// Base of every task generator, task renderer and task label. It holds the
// item's settings (its TaskSettings, Type to RemoveTen) and look, one task's
// texts and label, its place and size, and a snapshot of the page values of
// the worksheet it serves.
class TaskClass : public TaskSettings {
public:
    virtual ~TaskClass() = default;

    // The item's task settings, from its row record, all at once.
    void TakeSettings(const TaskSettings& settings) { TaskSettings::operator=(settings); }

    std::string Font = DefaultFont;
    std::int64_t FontSize = 12;
    std::string TextStyle;
    Color TextColor = 0x000000;
    Color BorderColor = 0xCCCCCC;
    double BorderWidth = 1.0;
    Color FillColor = 0xFFFFFFFF;
    bool UseDecoration = false;
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    double ContainerXPos = 0;
    double ContainerYPos = 0;
    double ContainerWidth = 0;
    double ContainerHeight = 0;
    std::string TextContent;
    Color LineColor = 0x000000;
    std::string ItemContent;
    std::string ItemVisibility;
    std::string ItemNumber;
    bool TextBold = false;
    double ScalingFactor = 0;
    double realContentWidth = 0;
    double realContentHeight = 0;
    std::int64_t Opacity = 0;
    bool TextItalic = false;
    bool TextUnderline = false;
    bool wsPagesetupLandscape = false;
    std::string CurrentNumber;
    double AspectRatio = 1.0;
    double FieldWidth = 0;
    double FieldHeight = 0;
    std::int64_t LineNumberingSpaceConstant = 40;
    std::int64_t ItemNumberingFontsize = 12;
    std::int64_t TaskNumberingFontsize = 10;
    std::string Layoutmode;
    std::string Alignment;
    Color SolutionTextColor = 0x000000;
    double FieldContentScalingFactor = 0.7;
    std::string TaskFont;

    // Takes the snapshot of the page values of `window`, the worksheet this
    // object fills or draws for, and remembers that worksheet for drawing.
    // Without a window the object keeps its initial values.
    void Constructor(MainWindowModel* window);

    // The task's frame: a rectangle over (0, 0) to (ContainerWidth, ContainerHeight).
    std::shared_ptr<Group2D> DrawContainer() const;
    // The row number in the numbering strip of the worksheet's last page.
    void DrawCurrentNumber() const;
    // Places the task's group at its position on the worksheet's last page.
    void AttachGraphics(const std::shared_ptr<Group2D>& group) const;

    // The worksheet this object was constructed for (may be null).
    MainWindowModel* Window() const { return theWindow; }

    // The worksheet's solution display, read while drawing.
    bool ShowTaskSolution() const;

    // What a drawn cell shows: its value in the text colour when the cell is
    // given, in the solution colour while solutions are shown, else nothing.
    void ShowCellValue(Field& cell, const std::string& value) const;

    // Tasks side by side in a standard row of an exercise item: 2 in
    // portrait "normal", 3 in portrait "compact" and landscape "normal", 4 in
    // landscape "compact"; any mode but "compact" counts as "normal".
    static int TasksPerRowFor(bool landscape, const std::string& layoutMode);

protected:
    // A rectangle over (0, 0) to (ContainerWidth, ContainerHeight) in the
    // object's border and fill colours and its opacity.
    std::shared_ptr<RectShape> ContainerRect(double borderWidth) const;

    MainWindowModel* theWindow = nullptr;
};
