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
    {3, 4, 8, 9},
    {0, 6, 7, 9},
    {1, 5, 7, 9},
    {2, 5, 7, 9},
    {1, 5, 7, 9},
    {2, 5, 8, 9},
    {3, 5, 7, 9},
    {0, 5, 8, 9},
    {0, 1, 5, 9},
    {2, 3, 5, 9},
    {0, 4, 6, 9},
    {3, 4, 6, 9},
    {1, 4, 6, 9},
    {2, 4, 6, 9},
    {0, 2, 7, 9},
    {1, 3, 8, 9},
    {0, 2, 8, 9},
    {1, 3, 7, 9},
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
    const std::int64_t m = MaxNumber;
    const std::int64_t low = RemoveZero ? 1 : 0;
    Random& random = Globals::TheRandom();
    return FirstAccepted([&]() -> std::optional<std::string> {
        const std::int64_t a = random.InRange(low, m);
        const std::int64_t b = random.InRange(low, m / 2);
        const std::int64_t c = random.InRange(low, m);
        // a + 2b + c <= m, written as differences so that huge ranges cannot overflow.
        if (a <= m - c && b <= (m - c - a) / 2) return ContentText(SmallKeys, {a, b, c, a + b, b + c, a + 2 * b + c});
        return std::nullopt;
    });
}

std::string Pyramid::GenerateNumbersLP()
{
    Debug::Log("Pyramid.GenerateNumbersLP");
    RaiseMaximum(*this);
    const std::int64_t m = MaxNumber;
    const std::int64_t low = RemoveZero ? 1 : 0;
    Random& random = Globals::TheRandom();
    return FirstAccepted([&]() -> std::optional<std::string> {
        const std::int64_t a = random.InRange(low, m);
        const std::int64_t b = random.InRange(low, m / 3);
        const std::int64_t c = random.InRange(low, m / 3);
        const std::int64_t d = random.InRange(low, m);
        // a + 3b + 3c + d <= m, without overflow.
        if (a <= m - d && b + c <= (m - a - d) / 3)
            return ContentText(LargeKeys, {a, b, c, d, a + b, b + c, c + d, a + 2 * b + c, b + 2 * c + d,
                                           a + 3 * b + 3 * c + d});
        return std::nullopt;
    });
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
