#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/Field.h"
#include "model/TaskClass.h"

// Draws one number house: the frame, the task label, the roof with its
// number and four floors of two rooms (Type "2 numbers") or three rooms
// ("3 numbers"). Any other Type draws no house.
class HouseContainer : public TaskClass {
public:
    // Sizes cells and frame from the content width and the worksheet's
    // orientation and layout mode as they are now.
    void CalculateDimensions();
    // Draws the task and attaches it to the worksheet's last page.
    void DrawItem(const std::string& content, const std::string& visibility);
    // The values of the content text, as they are stored.
    void getNumbers(const std::string& content);
    // Which cells are given; InitializeArrays must have run.
    void getVisibility(const std::string& visibility);
    // New cells of the current variant.
    void InitializeArrays();

    // Roof number, then the left rooms of floors 1 to 4 (top down), then the
    // middle rooms (three rooms only), then the right rooms.
    std::array<std::shared_ptr<Field>, 9> FieldsArray2N;
    std::array<std::string, 9> NumbersArray2N;
    std::array<std::shared_ptr<Field>, 13> FieldsArray3N;
    std::array<std::string, 13> NumbersArray3N;
};
