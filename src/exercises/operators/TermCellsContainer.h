#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskClass.h"

// The seven term cells that the renderers of missing operators and of
// comparisons share: n1, op1, n2, op2, n3, op3, n4, read from the task text
// and drawn as one row of equal boxes inside the task's frame.
class TermCellsContainer : public TaskClass {
public:
    // The seven values of the content text, unparsed.
    void getNumbers(const std::string& content);
    // Which cells are given; InitializeArrays must have run.
    void getVisibility(const std::string& visibility);
    // Seven new cells.
    void InitializeArrays();

    std::array<std::string, 7> NumbersArray;
    std::array<std::shared_ptr<Field>, 7> FieldsArray;

protected:
    // Field width from the content width and the worksheet's orientation
    // and layout mode as they are now (any mode but "compact" counts as
    // "normal"); the slot is the content width shared by `tasksPerRow`.
    void SizeSlot(int tasksPerRow, int tasksPerRowCompact, int tasksPerRowLandscape, int tasksPerRowLandscapeCompact);
    // Whether the worksheet lays out "compact" now.
    bool CompactNow() const;
    bool LandscapeNow() const;

    // A new task group holding the frame and the label.
    std::shared_ptr<Group2D> FrameAndLabel();
    // Gives each cell its font, and its value or nothing as its visibility
    // and the solution display say.
    void PrepareCellTexts();
    // Draws the first `count` cells side by side, the first `start` field
    // widths from the task's left edge.
    void AppendCells(Group2D& task, int count, double start);
};
