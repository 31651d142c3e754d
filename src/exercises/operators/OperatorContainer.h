#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskClass.h"

// Draws one operator ring: four number boxes at the corners of a square,
// four operation ovals on its sides and four arrows leading clockwise from
// each number to the next.
class OperatorContainer : public TaskClass {
public:
    // Sizes the fields and the task from the content width and the
    // worksheet's orientation and layout mode as they are now.
    void CalculateDimensions();
    // Draws the task and attaches it to the worksheet's last page.
    void DrawItem(const std::string& content, const std::string& visibility);
    // The eight values of the content text (n1 to n4, op1 to op4), unparsed.
    void getNumbers(const std::string& content);
    // Which fields are given; InitializeArrays must have run.
    void getVisibility(const std::string& visibility);
    // Eight new fields.
    void InitializeArrays();

    std::array<std::shared_ptr<Field>, 8> FieldsArray;
    std::array<std::string, 8> NumbersAndOperatorsArray;
};
