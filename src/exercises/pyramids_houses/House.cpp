#include "exercises/pyramids_houses/House.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "exercises/GenerationFailed.h"
#include "model/Debug.h"
#include "model/Globals.h"
#include "model/TaskText.h"

namespace {

constexpr int Floors = 4;
using Rooms = std::array<std::int64_t, Floors>;

constexpr std::string_view RoofKey = "nrRoof";
using ColumnKeys = std::array<std::string_view, Floors>;
constexpr ColumnKeys LeftKeys = {"nrLeft_1", "nrLeft_2", "nrLeft_3", "nrLeft_4"};
constexpr ColumnKeys MiddleKeys = {"nrMiddle_1", "nrMiddle_2", "nrMiddle_3", "nrMiddle_4"};
constexpr ColumnKeys RightKeys = {"nrRight_1", "nrRight_2", "nrRight_3", "nrRight_4"};

// The columns of rooms, left to right, of a house of two or three rooms a floor.
constexpr std::array<ColumnKeys, 2> TwoColumns = {LeftKeys, RightKeys};
constexpr std::array<ColumnKeys, 3> ThreeColumns = {LeftKeys, MiddleKeys, RightKeys};

// A smaller largest roof number counts as this one.
constexpr std::int64_t SmallestMaximum = 20;

// Raises MaxNumber to 20 when below and sets MinNumber, the smallest room,
// from RemoveZero; returns it.
std::int64_t AdjustRange(TaskClass& generator)
{
    if (generator.MaxNumber < SmallestMaximum) generator.MaxNumber = SmallestMaximum;
    generator.MinNumber = generator.RemoveZero ? 1 : 0;
    return generator.MinNumber;
}

// Four pairwise different left rooms from low to high.
Rooms DrawLeftRooms(std::int64_t low, std::int64_t high)
{
    Random& random = Globals::TheRandom();
    return FirstAccepted([&]() -> std::optional<Rooms> {
        Rooms rooms;
        for (auto& room : rooms) room = random.InRange(low, high);
        for (int i = 0; i < Floors; ++i)
            for (int j = i + 1; j < Floors; ++j)
                if (rooms[i] == rooms[j]) return std::nullopt;
        return rooms;
    });
}

// The roof, then the rooms column by column, floor 1 to 4 in each.
template <std::size_t Columns>
std::string ContentText(std::int64_t roof, const std::array<ColumnKeys, Columns>& keys,
                        const std::array<Rooms, Columns>& rooms)
{
    std::string text;
    text.reserve((1 + Columns * Floors) * 56);
    TaskText::AppendContent(text, RoofKey, roof);
    for (std::size_t c = 0; c < Columns; ++c)
        for (int i = 0; i < Floors; ++i) TaskText::AppendContent(text, keys[c][i], rooms[c][i]);
    return text;
}

// The room of each floor that is left blank, 0 (left) to `last`.
std::array<std::int64_t, Floors> DrawBlankRooms(std::int64_t last)
{
    std::array<std::int64_t, Floors> blank{};
    for (auto& room : blank) room = std::clamp(Globals::TheRandom().InRange(0, last), std::int64_t{0}, last);
    return blank;
}

// On every floor one room drawn at random is left blank; the roof is given.
template <std::size_t Columns>
std::string VisibilityText(const std::array<ColumnKeys, Columns>& keys)
{
    const auto blank = DrawBlankRooms(static_cast<std::int64_t>(Columns) - 1);
    std::string text;
    text.reserve((1 + Columns * Floors) * 72);
    TaskText::AppendVisibility(text, RoofKey, true);
    for (std::size_t c = 0; c < Columns; ++c)
        for (int i = 0; i < Floors; ++i)
            TaskText::AppendVisibility(text, keys[c][i], blank[i] != static_cast<std::int64_t>(c));
    return text;
}

}  // namespace

std::string House::GenerateNumbers2N()
{
    Debug::Log("House.GenerateNumbers2N");
    const std::int64_t m = AdjustRange(*this);
    const std::int64_t roof = Globals::TheRandom().InRange(2 * m + 3, MaxNumber);
    const Rooms left = DrawLeftRooms(m, roof - m);
    Rooms right;
    for (int i = 0; i < Floors; ++i) right[i] = roof - left[i];
    return ContentText(roof, TwoColumns, {left, right});
}

std::string House::GenerateNumbers3N()
{
    Debug::Log("House.GenerateNumbers3N");
    const std::int64_t m = AdjustRange(*this);
    Random& random = Globals::TheRandom();
    const std::int64_t roof = random.InRange(3 * m + 3, MaxNumber);
    const Rooms left = DrawLeftRooms(m, roof - 2 * m);
    Rooms middle;
    Rooms right;
    for (int i = 0; i < Floors; ++i) middle[i] = random.InRange(m, roof - left[i] - m);
    for (int i = 0; i < Floors; ++i) right[i] = roof - left[i] - middle[i];
    return ContentText(roof, ThreeColumns, {left, middle, right});
}

std::string House::GenerateTasksWithNumbers2N()
{
    return VisibilityText(TwoColumns);
}

std::string House::GenerateTasksWithNumbers3N()
{
    return VisibilityText(ThreeColumns);
}
