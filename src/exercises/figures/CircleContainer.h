#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskClass.h"

// Draws one calculation circle: three rings cut into six sectors by six
// spokes, the centre, six inner and six outer numbers, and the sign in the
// bottom-left corner, with the frame and the task label.
class CircleContainer : public TaskClass {
public:
    // Sizes the fields and the frame from the content width and the
    // worksheet's orientation and layout mode as they are now.
    void CalculateDimensions();
    // The fourteen values of the content text, unparsed.
    void getNumbers(const std::string& content);
    // Which numbers are given; InitializeArrays must have run.
    void getVisibility(const std::string& visibility);
    // Fourteen new fields.
    void InitializeArrays();
    // Draws the task and attaches it to the worksheet's last page.
    void DrawItem(const std::string& content, const std::string& visibility);

    std::array<std::shared_ptr<Field>, 14> FieldsArray;
    std::array<std::string, 14> NumbersArray;
};
