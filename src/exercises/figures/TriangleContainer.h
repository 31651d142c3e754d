#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskClass.h"

// Draws one calculation triangle: the corner numbers inside, a boxed number
// outside each side, the operation sign below, with frame and task label.
class TriangleContainer : public TaskClass {
public:
    // Sizes the cells and the frame from the content width and the
    // worksheet's orientation and layout mode as they are now.
    void CalculateDimensions();
    // The seven values of the content text, unparsed.
    void getNumbers(const std::string& content);
    // Which fields are given; InitializeArrays must have run.
    void getVisibility(const std::string& visibility);
    // Seven new fields.
    void InitializeArrays();
    // Draws the task and attaches it to the worksheet's last page.
    void DrawItem(const std::string& content, const std::string& visibility);

    // Sign, corners 1 to 3, sides 1 to 3.
    std::array<std::shared_ptr<Field>, 7> FieldsArray;
    std::array<std::string, 7> NumbersArray;
};
