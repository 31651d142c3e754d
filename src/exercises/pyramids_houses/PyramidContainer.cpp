#include "exercises/pyramids_houses/PyramidContainer.h"

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "model/CellKeys.h"
#include "platform/Text.h"

namespace {

constexpr std::size_t SmallBricks = 6;
constexpr std::size_t LargeBricks = 10;

// Bricks bottom row first, each named by the bottom bricks it stands on.
const CellKeys SmallKeys = {"a", "b", "c", "ab", "bc", "abbc"};
const CellKeys LargeKeys = {"a", "b", "c", "d", "ab", "bc", "cd", "abbc", "bccd", "abbbcccd"};

// Top-left corner of each brick in field widths and field heights.
struct Place {
    double x;
    double y;
};
constexpr std::array<Place, SmallBricks> SmallPlaces = {{{1.5, 3}, {2.5, 3}, {3.5, 3}, {2, 2}, {3, 2}, {2.5, 1}}};
constexpr std::array<Place, LargeBricks> LargePlaces = {
    {{1, 3.5}, {2, 3.5}, {3, 3.5}, {4, 3.5}, {1.5, 2.5}, {2.5, 2.5}, {3.5, 2.5}, {2, 1.5}, {3, 1.5}, {2.5, 0.5}}};

enum class Variant { None, Small, Large };

Variant VariantOf(const std::string& type)
{
    if (Text::EqualsIgnoreCase(type, "small")) return Variant::Small;
    if (Text::EqualsIgnoreCase(type, "large")) return Variant::Large;
    return Variant::None;
}

// A stored value as a whole number, its fraction cut off. Text that is no
// number counts as 0, and values beyond the integer range are held to it.
std::int64_t WholeNumber(std::string_view text)
{
    const std::optional<double> value = Text::ToDouble(text);
    if (!value) return 0;
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (*value >= limit) return std::numeric_limits<std::int64_t>::max();
    if (*value < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(*value));
}

void ReadNumbers(std::span<std::int64_t> numbers, const CellKeys& keys, const std::string& content)
{
    keys.ForEachValue(content, [&](std::size_t cell, std::string_view value) { numbers[cell] = WholeNumber(value); });
}

}  // namespace

void PyramidContainer::CalculateDimensions()
{
    // Both variants are as high.
    SizeRowTask();
    ContainerHeight = FieldHeight * 5;
}

TaskContainer::CellSet PyramidContainer::Cells()
{
    // The numbers are whole numbers, read by getNumbers.
    switch (VariantOf(Type)) {
    case Variant::Small: return {&SmallKeys, FieldsArraySP, {}};
    case Variant::Large: return {&LargeKeys, PyramidFieldsArrayLP, {}};
    case Variant::None: break;
    }
    return {};
}

void PyramidContainer::getNumbers(const std::string& content)
{
    const Variant variant = VariantOf(Type);
    if (variant == Variant::Small) ReadNumbers(NumbersArraySP, SmallKeys, content);
    if (variant == Variant::Large) ReadNumbers(PyramidNumbersArray_lp, LargeKeys, content);
}

void PyramidContainer::DrawFigure(Group2D& task)
{
    const CellSet cells = Cells();
    std::span<const std::int64_t> numbers;
    std::span<const Place> places;
    switch (VariantOf(Type)) {
    case Variant::Small:
        numbers = NumbersArraySP;
        places = SmallPlaces;
        break;
    case Variant::Large:
        numbers = PyramidNumbersArray_lp;
        places = LargePlaces;
        break;
    case Variant::None: return;
    }

    std::array<std::string, LargeBricks> texts;
    for (std::size_t i = 0; i < cells.Fields.size(); ++i) texts[i] = Text::FromInt(numbers[i]);
    ShowCellValues(cells.Fields, texts);

    for (std::size_t i = 0; i < cells.Fields.size(); ++i) {
        Field& brick = *cells.Fields[i];
        brick.BorderColor = 0x000000;
        AppendCell(task, brick, FieldWidth, FieldHeight, places[i].x * FieldWidth, places[i].y * FieldHeight);
    }
}
