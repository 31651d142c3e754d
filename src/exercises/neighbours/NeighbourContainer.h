#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskClass.h"

class MainWindowModel;
struct LB_WorksheetItems_Row;

// Draws one neighbour-numbers task: a frame, the task label and a 3 x 3 or
// 4 x 4 table of touching cells cut from the number chart. Type picks the
// window ("3 x 3 grid" or "4 x 4 grid", any letter case); any other Type
// draws no cells. Cells are indexed row by row from the top left.
class NeighbourContainer : public TaskClass {
public:
    // Sizes the cells and the frame from the content width and the
    // worksheet's orientation and layout mode as they are now. The height is
    // four cell heights for 3 x 3 and five for 4 x 4; another Type leaves it.
    void CalculateDimensions();
    // Draws the task and attaches it to the worksheet's last page.
    void DrawItem(const std::string& content, const std::string& visibility);
    // The window's number texts, unconverted.
    void getNumbers(const std::string& content);
    // Which cells are given; InitializeArrays must have run.
    void getVisibility(const std::string& visibility);
    // New cells for the window of Type.
    void InitializeArrays();

    // Height of a row of `row`'s item on the worksheet of `window`.
    static double Size(MainWindowModel& window, const LB_WorksheetItems_Row& row);

    std::array<std::shared_ptr<Field>, 16> FieldsArray4x4;
    std::array<std::string, 16> NumbersArray4x4;
    std::array<std::shared_ptr<Field>, 9> FieldsArray3x3;
    std::array<std::string, 9> NumbersArray3x3;
};
