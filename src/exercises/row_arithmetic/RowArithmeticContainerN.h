#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskClass.h"

// Draws one equation written in a row: a frame, the task label and five
// equal boxes (number, sign, number, sign, number). The four row arithmetic
// renderers differ only in their names; the signs come from the task text.
class RowArithmeticContainerN : public TaskClass {
public:
    // Sizes the boxes and the frame from the content width and the
    // worksheet's orientation and layout mode as they are now.
    void CalculateDimensions();
    // The five values of the content text, unparsed.
    void getNumbers(const std::string& content);
    // Which boxes are given; InitializeArrays must have run.
    void getVisibility(const std::string& visibility);
    // Five new boxes.
    void InitializeArrays();
    // Draws the task and attaches it to the worksheet's last page.
    void DrawItem(const std::string& content, const std::string& visibility);

    std::array<std::string, 5> NumbersArray;
    std::array<std::shared_ptr<Field>, 5> FieldsArray;
};
