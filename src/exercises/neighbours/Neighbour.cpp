#include "exercises/neighbours/Neighbour.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/Debug.h"
#include "model/Globals.h"
#include "model/TaskText.h"

namespace {

constexpr std::int64_t LowestMaxNumber = 50;
// The windows an item needs: one for each of its four different tasks.
constexpr std::int64_t WindowsAtLeast = 4;
// Mode 10 gives one cell drawn at random; the modes below it use these.
constexpr std::int64_t RandomCellMode = 10;

// Given cells of Modes 1 to 9, by cell index (row by row from the top left).
const std::array<std::vector<int>, 9> Given3x3 = {{
    {0, 1, 2, 3, 6},  // top row and left column
    {2, 5, 6, 7, 8},  // right column and bottom row
    {0, 3, 6},        // left column
    {1, 4, 7},        // middle column
    {2, 5, 8},        // right column
    {0, 2, 4, 6, 8},  // both diagonals
    {0, 4, 8},        // diagonal from top left
    {2, 4, 6},        // diagonal from top right
    {0, 8},           // two corners
}};

const std::array<std::vector<int>, 9> Given4x4 = {{
    {0, 1, 2, 3, 4, 8, 12},
    {3, 7, 11, 12, 13, 14, 15},
    {0, 4, 8, 12},
    {1, 5, 9, 13},
    {3, 7, 11, 15},
    {0, 3, 5, 6, 9, 10, 12, 15},
    {0, 5, 10, 15},
    {3, 6, 9, 12},
    {0, 15},
}};

// "h<row>_v<column>" with rows and columns from 1.
std::string CellKey(int size, int index)
{
    std::string key = "h";
    key += static_cast<char>('1' + index / size);
    key += "_v";
    key += static_cast<char>('1' + index % size);
    return key;
}

std::string WindowContent(TaskClass& generator, int size)
{
    if (generator.MaxNumber < LowestMaxNumber) generator.MaxNumber = LowestMaxNumber;
    // The bottom-right cell is this much above the top-left one.
    const std::int64_t span = 11 * (size - 1);
    const std::int64_t highestStart = generator.MaxNumber - span;
    // A smallest start read from a document may leave fewer windows than an
    // item has tasks, or none: the draw then takes the highest starts.
    const std::int64_t lowestStart = std::min(generator.MinNumber, highestStart - (WindowsAtLeast - 1));
    const std::int64_t start = Globals::TheRandom().InRange(lowestStart, highestStart);

    std::string text;
    for (int index = 0; index < size * size; ++index) {
        const std::int64_t value = start + 10 * (index / size) + index % size;
        TaskText::AppendContent(text, CellKey(size, index), value);
    }
    return text;
}

std::string WindowVisibility(std::int64_t mode, int size, const std::array<std::vector<int>, 9>& patterns)
{
    std::vector<bool> given(static_cast<std::size_t>(size * size), false);
    if (mode >= 1 && mode < RandomCellMode) {
        for (int index : patterns[static_cast<std::size_t>(mode - 1)]) given[static_cast<std::size_t>(index)] = true;
    } else if (mode == RandomCellMode) {
        const std::int64_t cell = Globals::TheRandom().InRange(0, size * size - 1);
        if (cell >= 0 && cell < size * size) given[static_cast<std::size_t>(cell)] = true;
    }

    std::string text;
    for (int index = 0; index < size * size; ++index)
        TaskText::AppendVisibility(text, CellKey(size, index), given[static_cast<std::size_t>(index)]);
    return text;
}

}  // namespace

std::string Neighbour::GenerateNumbers_3x3()
{
    Debug::Log("Neighbour.GenerateNumbers_3x3");
    return WindowContent(*this, 3);
}

std::string Neighbour::GenerateTasksWithNumbers_3x3()
{
    Debug::Log("Neighbour.GenerateTasksWithNumbers_3x3");
    return WindowVisibility(Mode, 3, Given3x3);
}

std::string Neighbour::GenerateNumbers_4x4()
{
    Debug::Log("Neighbour.GenerateNumbers_4x4");
    return WindowContent(*this, 4);
}

std::string Neighbour::GenerateTasksWithNumbers_4x4()
{
    Debug::Log("Neighbour.GenerateTasksWithNumbers_4x4");
    return WindowVisibility(Mode, 4, Given4x4);
}
