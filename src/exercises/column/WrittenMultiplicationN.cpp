#include "exercises/column/WrittenMultiplicationN.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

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

using Grid = std::array<std::array<std::string, WrittenMultiplicationN::Columns>, WrittenMultiplicationN::Rows>;

// Writes digits right-aligned into `row`, its last character in column `first`.
void PlaceRightAligned(Grid& grid, int row, int first, std::string_view digits)
{
    for (std::size_t j = 0; j < digits.size(); ++j) {
        const std::size_t column = static_cast<std::size_t>(first) + j;
        if (column >= WrittenMultiplicationN::Columns) break;
        grid[static_cast<std::size_t>(row)][column] = std::string(1, digits[digits.size() - 1 - j]);
    }
}

// A cell's element, "<field_R_C_content>" ..., with the line ending after it.
void AppendCell(std::string& text, TaskText::Part part, int row, int column, std::string_view value)
{
    const char key[] = {static_cast<char>('0' + row), '_', static_cast<char>('0' + column)};
    TaskText::Append(text, part, std::string_view(key, sizeof key), value, WrittenMultiplicationN::LineEnding);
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

    Grid grid;
    const std::string firstDigits = Text::FromInt(first);
    const std::string secondDigits = Text::FromInt(second);
    PlaceRightAligned(grid, 0, 0, firstDigits);
    PlaceRightAligned(grid, 1, 0, secondDigits);
    grid[1][4] = std::string(Times);

    for (int k = 0; k < 4; ++k) {
        const std::string& cell = grid[1][static_cast<std::size_t>(k)];
        if (cell.empty()) continue;
        const int digit = cell[0] - '0';
        // A zero digit's row shows as many zeros as the first factor has digits.
        const std::string partial =
            digit == 0 ? std::string(firstDigits.size(), '0') : Text::FromInt(digit * first);
        PlaceRightAligned(grid, 2 + k, k, partial);
    }
    PlaceRightAligned(grid, 6, 0, Text::FromInt(first * second));

    std::string text;
    text.reserve(Rows * Columns * 48);
    for (int r = 0; r < Rows; ++r) {
        const auto& row = grid[static_cast<std::size_t>(r)];
        for (int c = 0; c < Columns; ++c) AppendCell(text, TaskText::Part::Content, r, c, row[static_cast<std::size_t>(c)]);
    }
    return text;
}

std::string WrittenMultiplicationN::GenerateTasksWithNumbers(const std::string&)
{
    Debug::Log("WrittenMultiplicationN.GenerateTasksWithNumbers");
    // The same for every task: the factors are given, the rest is hidden.
    static const std::string text = [] {
        std::string made;
        made.reserve(Rows * Columns * 64);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c)
                AppendCell(made, TaskText::Part::Visibility, r, c, r <= 1 ? "TRUE" : "FALSE");
        return made;
    }();
    return text;
}
