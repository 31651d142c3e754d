#include "exercises/column/WrittenMultiplicationN.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Debug.h"
#include "model/Globals.h"
#include "model/TaskText.h"
#include "platform/Text.h"

namespace {

constexpr std::string_view Times = "\xC3\x97";

struct Variant {
    std::string_view type;
    int firstDigits;
    int secondDigits;
};

constexpr std::array<Variant, 11> Variants = {{
    {"2 x 1", 2, 1},
    {"3 x 1", 3, 1},
    {"4 x 1", 4, 1},
    {"2 x 2", 2, 2},
    {"3 x 2", 3, 2},
    {"4 x 2", 4, 2},
    {"2 x 3", 2, 3},
    {"3 x 3", 3, 3},
    {"4 x 3", 4, 3},
    {"2 x 4", 2, 4},
    {"3 x 4", 3, 4},
}};

std::int64_t PowerOfTen(int exponent)
{
    std::int64_t value = 1;
    for (int i = 0; i < exponent; ++i) value *= 10;
    return value;
}

struct Range {
    std::int64_t low;
    std::int64_t high;
};

Range DigitRange(int digits)
{
    return {PowerOfTen(digits - 1), PowerOfTen(digits) - 1};
}

std::int64_t Draw(Range range)
{
    // A source that answers outside the range cannot push digits off the grid.
    return std::clamp(Globals::TheRandom().InRange(range.low, range.high), range.low, range.high);
}

// The value of every cell, row by row from the top, each row from the ones.
using Grid = std::array<std::string_view, WrittenMultiplicationN::Rows * WrittenMultiplicationN::Columns>;

std::string_view& CellOf(Grid& grid, int row, std::size_t column)
{
    return grid[static_cast<std::size_t>(row * WrittenMultiplicationN::Columns) + column];
}

// Writes digits right-aligned into `row`, its last character in column `first`.
void PlaceRightAligned(Grid& grid, int row, int first, std::string_view digits)
{
    static constexpr std::string_view Digits = "0123456789";
    for (std::size_t j = 0; j < digits.size(); ++j) {
        const std::size_t column = static_cast<std::size_t>(first) + j;
        if (column >= WrittenMultiplicationN::Columns) break;
        const char digit = digits[digits.size() - 1 - j];
        CellOf(grid, row, column) = Digits.substr(static_cast<std::size_t>(digit - '0'), 1);
    }
}

// The names of the cells, row by row, "R_C".
std::vector<std::string> CellNames()
{
    std::vector<std::string> names;
    names.reserve(WrittenMultiplicationN::Rows * WrittenMultiplicationN::Columns);
    for (int r = 0; r < WrittenMultiplicationN::Rows; ++r)
        for (int c = 0; c < WrittenMultiplicationN::Columns; ++c)
            names.push_back(std::string{static_cast<char>('0' + r), '_', static_cast<char>('0' + c)});
    return names;
}

// Every cell's element of `part`, with the line ending after it, made once.
const TaskText::Fields& CellFields(TaskText::Part part)
{
    static const TaskText::Fields content(TaskText::Part::Content, CellNames(), WrittenMultiplicationN::LineEnding);
    static const TaskText::Fields visibility(TaskText::Part::Visibility, CellNames(),
                                             WrittenMultiplicationN::LineEnding);
    return part == TaskText::Part::Content ? content : visibility;
}

}  // namespace

std::string WrittenMultiplicationN::GenerateNumbers()
{
    Debug::Log("WrittenMultiplicationN.GenerateNumbers");
    std::int64_t first = 0;
    std::int64_t second = 0;
    for (const Variant& variant : Variants) {
        if (!Text::EqualsIgnoreCase(Type, variant.type)) continue;
        first = Draw(DigitRange(variant.firstDigits));
        // A one-digit second factor leaves out 0 and 1.
        second = Draw(variant.secondDigits == 1 ? Range{2, 9} : DigitRange(variant.secondDigits));
        break;
    }

    Grid grid{};
    const std::string firstDigits = Text::FromInt(first);
    PlaceRightAligned(grid, 0, 0, firstDigits);
    PlaceRightAligned(grid, 1, 0, Text::FromInt(second));
    CellOf(grid, 1, 4) = Times;

    for (int k = 0; k < 4; ++k) {
        const std::string_view cell = CellOf(grid, 1, static_cast<std::size_t>(k));
        if (cell.empty()) continue;
        const int digit = cell[0] - '0';
        // A zero digit's row shows as many zeros as the first factor has digits.
        const std::string partial = digit == 0 ? std::string(firstDigits.size(), '0') : Text::FromInt(digit * first);
        PlaceRightAligned(grid, 2 + k, k, partial);
    }
    PlaceRightAligned(grid, 6, 0, Text::FromInt(first * second));
    return CellFields(TaskText::Part::Content).Write(grid);
}

std::string WrittenMultiplicationN::GenerateTasksWithNumbers(const std::string&)
{
    Debug::Log("WrittenMultiplicationN.GenerateTasksWithNumbers");
    // The same for every task: the factors are given, the rest is hidden.
    static const std::string text = [] {
        std::array<std::string_view, Rows * Columns> values;
        std::fill(values.begin(), values.end(), "FALSE");
        std::fill(values.begin(), values.begin() + 2 * Columns, "TRUE");
        return CellFields(TaskText::Part::Visibility).Write(values);
    }();
    return text;
}
