#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskClass.h"

// Draws one number chain: seven touching circles in a row, with frame and
// task label.
class ChainContainer : public TaskClass {
public:
    // Sizes the circles and the frame from the content width and the
    // worksheet's orientation and layout mode as they are now.
    void CalculateDimensions();
    // The seven terms of the content text, unparsed.
    void getNumbers(const std::string& content);
    // Which terms are given; InitializeArrays must have run.
    void getVisibility(const std::string& visibility);
    // Seven new fields.
    void InitializeArrays();
    // Draws the task and attaches it to the worksheet's last page.
    void DrawItem(const std::string& content, const std::string& visibility);

    std::array<std::string, 7> NumbersArray;
    std::array<std::shared_ptr<Field>, 7> FieldsArray;
};
