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
constexpr std::array<std::string_view, Floors> LeftKeys = {"nrLeft_1", "nrLeft_2", "nrLeft_3", "nrLeft_4"};
constexpr std::array<std::string_view, Floors> MiddleKeys = {"nrMiddle_1", "nrMiddle_2", "nrMiddle_3",
                                                             "nrMiddle_4"};
constexpr std::array<std::string_view, Floors> RightKeys = {"nrRight_1", "nrRight_2", "nrRight_3", "nrRight_4"};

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

void AppendRooms(std::string& text, const std::array<std::string_view, Floors>& keys, const Rooms& rooms)
{
    for (int i = 0; i < Floors; ++i) TaskText::AppendContent(text, keys[i], rooms[i]);
}

void AppendRoomsShown(std::string& text, const std::array<std::string_view, Floors>& keys,
                      const std::array<bool, Floors>& shown)
{
    for (int i = 0; i < Floors; ++i) TaskText::AppendVisibility(text, keys[i], shown[i]);
}

// The room of each floor that is left blank, 0 (left) to `last`.
std::array<std::int64_t, Floors> DrawBlankRooms(std::int64_t last)
{
    std::array<std::int64_t, Floors> blank{};
    for (auto& room : blank) room = std::clamp(Globals::TheRandom().InRange(0, last), std::int64_t{0}, last);
    return blank;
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

    std::string text;
    text.reserve(9 * 56);
    TaskText::AppendContent(text, RoofKey, roof);
    AppendRooms(text, LeftKeys, left);
    AppendRooms(text, RightKeys, right);
    return text;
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

    std::string text;
    text.reserve(13 * 56);
    TaskText::AppendContent(text, RoofKey, roof);
    AppendRooms(text, LeftKeys, left);
    AppendRooms(text, MiddleKeys, middle);
    AppendRooms(text, RightKeys, right);
    return text;
}

std::string House::GenerateTasksWithNumbers2N()
{
    const auto blank = DrawBlankRooms(1);
    std::array<bool, Floors> left{};
    std::array<bool, Floors> right{};
    for (int i = 0; i < Floors; ++i) {
        left[i] = blank[i] != 0;
        right[i] = blank[i] != 1;
    }
    std::string text;
    text.reserve(9 * 72);
    TaskText::AppendVisibility(text, RoofKey, true);
    AppendRoomsShown(text, LeftKeys, left);
    AppendRoomsShown(text, RightKeys, right);
    return text;
}

std::string House::GenerateTasksWithNumbers3N()
{
    const auto blank = DrawBlankRooms(2);
    std::array<bool, Floors> left{};
    std::array<bool, Floors> middle{};
    std::array<bool, Floors> right{};
    for (int i = 0; i < Floors; ++i) {
        left[i] = blank[i] != 0;
        middle[i] = blank[i] != 1;
        right[i] = blank[i] != 2;
    }
    std::string text;
    text.reserve(13 * 72);
    TaskText::AppendVisibility(text, RoofKey, true);
    AppendRoomsShown(text, LeftKeys, left);
    AppendRoomsShown(text, MiddleKeys, middle);
    AppendRoomsShown(text, RightKeys, right);
    return text;
}
