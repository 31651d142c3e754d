#include "exercises/pyramids_houses/PyramidContainer.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "exercises/pyramids_houses/FigureTexts.h"
#include "model/M_TextProcessing.h"
#include "model/ParsedKeys.h"
#include "model/Number.h"
#include "platform/Text.h"

namespace {

constexpr std::size_t SmallBricks = 6;
constexpr std::size_t LargeBricks = 10;

constexpr std::array<std::string_view, SmallBricks> SmallKeys = {"a", "b", "c", "ab", "bc", "abbc"};
constexpr std::array<std::string_view, LargeBricks> LargeKeys = {"a",  "b",  "c",    "d",    "ab",
                                                                 "bc", "cd", "abbc", "bccd", "abbbcccd"};

// Top-left corner of each brick in field widths and field heights.
struct Place {
    double x;
    double y;
};
constexpr std::array<Place, SmallBricks> SmallPlaces = {{{1.5, 3}, {2.5, 3}, {3.5, 3}, {2, 2}, {3, 2}, {2.5, 1}}};
constexpr std::array<Place, LargeBricks> LargePlaces = {{{1, 3.5},
                                                         {2, 3.5},
                                                         {3, 3.5},
                                                         {4, 3.5},
                                                         {1.5, 2.5},
                                                         {2.5, 2.5},
                                                         {3.5, 2.5},
                                                         {2, 1.5},
                                                         {3, 1.5},
                                                         {2.5, 0.5}}};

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

template <std::size_t N>
void CreateFields(std::array<std::shared_ptr<Field>, N>& fields, const MainWindowModel* window)
{
    for (auto& field : fields) {
        field = std::make_shared<Field>();
        field->Constructor(window);
    }
}

template <std::size_t N, std::size_t M>
void ReadNumbers(std::array<std::int64_t, M>& numbers, const std::array<std::string_view, N>& keys,
                 const std::string& content)
{
    const M_TextProcessing::ParsedKeys parsed(content);
    for (std::size_t i = 0; i < N; ++i)
        numbers[i] = WholeNumber(parsed.Value(std::string("field_") + std::string(keys[i]) + "_content"));
}

template <std::size_t N>
void ReadVisibility(std::array<std::shared_ptr<Field>, N>& fields, const std::array<std::string_view, N>& keys,
                    const std::string& visibility)
{
    const M_TextProcessing::ParsedKeys parsed(visibility);
    for (std::size_t i = 0; i < N; ++i) {
        if (!fields[i]) continue;
        fields[i]->ContentVisible =
            M_TextProcessing::IsVisible(parsed.Value(std::string("field_") + std::string(keys[i]) + "_contentvisible"));
    }
}

}  // namespace

void PyramidContainer::CalculateDimensions()
{
    FigureTexts::SizeFigure(*this, 5);
}

void PyramidContainer::InitializeArrays()
{
    const Variant variant = VariantOf(Type);
    if (variant == Variant::Small) CreateFields(FieldsArraySP, Window());
    if (variant == Variant::Large) CreateFields(PyramidFieldsArrayLP, Window());
}

void PyramidContainer::getNumbers(const std::string& content)
{
    const Variant variant = VariantOf(Type);
    if (variant == Variant::Small) ReadNumbers(NumbersArraySP, SmallKeys, content);
    if (variant == Variant::Large) ReadNumbers(PyramidNumbersArray_lp, LargeKeys, content);
}

void PyramidContainer::getVisibility(const std::string& visibility)
{
    const Variant variant = VariantOf(Type);
    if (variant == Variant::Small) ReadVisibility(FieldsArraySP, SmallKeys, visibility);
    if (variant == Variant::Large) ReadVisibility(PyramidFieldsArrayLP, LargeKeys, visibility);
}

namespace {
template <std::size_t N, std::size_t M>
void DrawBricks(Group2D& task, const PyramidContainer& renderer, std::array<std::shared_ptr<Field>, N>& fields,
                const std::array<std::int64_t, M>& numbers, const std::array<Place, N>& places)
{
    for (std::size_t i = 0; i < N; ++i)
        FigureTexts::SetCellText(*fields[i], Text::FromInt(numbers[i]), renderer);
    for (std::size_t i = 0; i < N; ++i) {
        Field& brick = *fields[i];
        brick.ContainerWidth = renderer.FieldWidth;
        brick.ContainerHeight = renderer.FieldHeight;
        brick.BorderColor = 0x000000;
        auto cell = brick.drawField();
        cell->X = places[i].x * renderer.FieldWidth;
        cell->Y = places[i].y * renderer.FieldHeight;
        task.Append(cell);
    }
}
}  // namespace

void PyramidContainer::DrawItem(const std::string& content, const std::string& visibility)
{
    auto task = std::make_shared<Group2D>();
    InitializeArrays();
    CalculateDimensions();
    getNumbers(content);
    getVisibility(visibility);

    task->Append(DrawContainer());

    Number label;
    label.Constructor(Window());
    label.ItemNumber = ItemNumber;
    task->Append(label.DrawItem());

    const Variant variant = VariantOf(Type);
    if (variant == Variant::Small) DrawBricks(*task, *this, FieldsArraySP, NumbersArraySP, SmallPlaces);
    if (variant == Variant::Large) DrawBricks(*task, *this, PyramidFieldsArrayLP, PyramidNumbersArray_lp, LargePlaces);

    AttachGraphics(task);
}
