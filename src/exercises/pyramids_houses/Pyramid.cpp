#include "exercises/pyramids_houses/Pyramid.h"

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

// Bricks in text order: bottom row first, left to right, the top last.
constexpr std::array<std::string_view, 6> SmallKeys = {"a", "b", "c", "ab", "bc", "abbc"};
constexpr std::array<std::string_view, 10> LargeKeys = {"a",  "b",  "c",    "d",    "ab",
                                                        "bc", "cd", "abbc", "bccd", "abbbcccd"};

// The given bricks of each pattern, by their place in the text. Each set
// fixes every other brick, so a task has exactly one solution.
constexpr std::array<std::array<int, 3>, 10> SmallPatterns = {{
    {0, 1, 2},  // the bottom row
    {0, 3, 5},  // the edge above a
    {2, 4, 5},  // the edge above c
    {0, 1, 5},
    {1, 2, 5},
    {0, 4, 5},
    {2, 3, 5},
    {1, 3, 5},
    {1, 4, 5},
    {0, 2, 5},
}};

constexpr std::array<std::array<int, 4>, 21> LargePatterns = {{
    {0, 1, 2, 3},  // the bottom row
    {0, 4, 7, 9},  // the edge above a
    {3, 6, 8, 9},  // the edge above d
    {3, 4, 8, 9}, {0, 6, 7, 9}, {1, 5, 7, 9}, {2, 5, 7, 9}, {1, 5, 7, 9}, {2, 5, 8, 9},
    {3, 5, 7, 9}, {0, 5, 8, 9}, {0, 1, 5, 9}, {2, 3, 5, 9}, {0, 4, 6, 9}, {3, 4, 6, 9},
    {1, 4, 6, 9}, {2, 4, 6, 9}, {0, 2, 7, 9}, {1, 3, 8, 9}, {0, 2, 8, 9}, {1, 3, 7, 9},
}};

// A smaller largest number counts as this one, so that every range holds values.
constexpr std::int64_t SmallestMaximum = 20;

void RaiseMaximum(TaskClass& generator)
{
    if (generator.MaxNumber < SmallestMaximum) generator.MaxNumber = SmallestMaximum;
}

int DrawPattern(std::int64_t low, std::int64_t high)
{
    return static_cast<int>(std::clamp(Globals::TheRandom().InRange(low, high), low, high));
}

// A pyramid of Bottom bricks at the bottom, every brick above the sum of
// the two below it, in text order: the bottom row first, the top last.
// Brick i of the bottom counts C(Bottom - 1, i) times in the top (1 2 1,
// 1 3 3 1), so it is drawn up to MaxNumber divided by that, and the bottom
// row is drawn again until the top stays within MaxNumber.
template <std::size_t Bottom>
std::array<std::int64_t, Bottom*(Bottom + 1) / 2> DrawPyramid(const TaskClass& generator)
{
    std::array<std::int64_t, Bottom> weights{};
    weights[0] = 1;
    for (std::size_t i = 1; i < Bottom; ++i) weights[i] = weights[i - 1] * static_cast<std::int64_t>(Bottom - i) / i;

    const std::int64_t m = generator.MaxNumber;
    const std::int64_t low = generator.RemoveZero ? 1 : 0;
    Random& random = Globals::TheRandom();
    const auto bottom = FirstAccepted([&]() -> std::optional<std::array<std::int64_t, Bottom>> {
        std::array<std::int64_t, Bottom> row{};
        for (std::size_t i = 0; i < Bottom; ++i) row[i] = random.InRange(low, m / weights[i]);
        // What is left of m once each brick is counted, so that huge ranges cannot overflow.
        std::int64_t left = m;
        for (std::size_t i = 0; i < Bottom; ++i) {
            if (row[i] > left / weights[i]) return std::nullopt;
            left -= weights[i] * row[i];
        }
        return row;
    });

    std::array<std::int64_t, Bottom*(Bottom + 1) / 2> bricks{};
    std::copy(bottom.begin(), bottom.end(), bricks.begin());
    std::size_t below = 0;
    for (std::size_t at = Bottom, width = Bottom - 1; width > 0; --width, ++below)
        for (std::size_t j = 0; j < width; ++j, ++at, ++below) bricks[at] = bricks[below] + bricks[below + 1];
    return bricks;
}

template <std::size_t N>
std::string ContentText(const std::array<std::string_view, N>& keys, const std::array<std::int64_t, N>& values)
{
    std::string text;
    text.reserve(N * 48);
    for (std::size_t i = 0; i < N; ++i) TaskText::AppendContent(text, keys[i], values[i]);
    return text;
}

template <std::size_t N, std::size_t Given>
std::string VisibilityText(const std::array<std::string_view, N>& keys, const std::array<int, Given>& given)
{
    std::string text;
    text.reserve(N * 64);
    for (std::size_t i = 0; i < N; ++i) {
        const bool shown = std::find(given.begin(), given.end(), static_cast<int>(i)) != given.end();
        TaskText::AppendVisibility(text, keys[i], shown);
    }
    return text;
}

}  // namespace

std::string Pyramid::GenerateNumbersSP()
{
    Debug::Log("Pyramid.GenerateNumbersSP");
    RaiseMaximum(*this);
    return ContentText(SmallKeys, DrawPyramid<3>(*this));
}

std::string Pyramid::GenerateNumbersLP()
{
    Debug::Log("Pyramid.GenerateNumbersLP");
    RaiseMaximum(*this);
    return ContentText(LargeKeys, DrawPyramid<4>(*this));
}

std::string Pyramid::GenerateTasksWithNumbersSP()
{
    int pattern = 0;
    if (Mode == 2) pattern = DrawPattern(1, 2);
    else if (Mode == 3) pattern = DrawPattern(3, 8);
    else if (Mode == 4) pattern = 9;
    return VisibilityText(SmallKeys, SmallPatterns[static_cast<std::size_t>(pattern)]);
}

std::string Pyramid::GenerateTasksWithNumbersLP()
{
    int pattern = 0;
    if (Mode == 2) pattern = DrawPattern(1, 2);
    else if (Mode == 3) pattern = DrawPattern(3, 12);
    else if (Mode == 4) pattern = DrawPattern(13, 20);
    return VisibilityText(LargeKeys, LargePatterns[static_cast<std::size_t>(pattern)]);
}
