#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskClass.h"

// Draws one operation table: a frame, the task label and sixteen boxed
// cells, four rows of four, with the sign in the top-left corner.
class GridContainer : public TaskClass {
public:
    // Sizes the cells and the frame from the content width and the
    // worksheet's orientation and layout mode as they are now.
    void CalculateDimensions();
    // Draws the task and attaches it to the worksheet's last page.
    void DrawItem(const std::string& content, const std::string& visibility);
    // The sixteen values of the content text, unparsed.
    void getNumbers(const std::string& content);
    // Which cells are given; InitializeArrays must have run.
    void getVisibility(const std::string& visibility);
    // Sixteen new cells.
    void InitializeArrays();

    std::array<std::shared_ptr<Field>, 16> FieldsArray;
    std::array<std::string, 16> NumbersArray;
};
