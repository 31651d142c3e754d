#include "exercises/figures/Grid.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "exercises/figures/GridCircleDraws.h"
#include "model/Debug.h"
#include "model/TaskText.h"

using namespace GridCircleDraws;

namespace {

constexpr const char* Times = "\xC3\x97";

// The sixteen fields in the order of the task text, the table read row by row.
constexpr std::array<const char*, 16> Keys = {"op", "h1",    "h2",    "h3",    "v1", "h1_v1", "h2_v1", "h3_v1",
                                              "v2", "h1_v2", "h2_v2", "h3_v2", "v3", "h1_v3", "h2_v3", "h3_v3"};

// Shown number fields of each blank pattern, as bits of the key indices 1 to
// 15. Every pattern shows six numbers from which the other nine follow.
enum : std::uint16_t {
    H1 = 1 << 1,
    H2 = 1 << 2,
    H3 = 1 << 3,
    V1 = 1 << 4,
    H1V1 = 1 << 5,
    H2V1 = 1 << 6,
    H3V1 = 1 << 7,
    V2 = 1 << 8,
    H1V2 = 1 << 9,
    H2V2 = 1 << 10,
    H3V2 = 1 << 11,
    V3 = 1 << 12,
    H1V3 = 1 << 13,
    H2V3 = 1 << 14,
    H3V3 = 1 << 15
};

constexpr std::array<std::uint16_t, 33> Patterns = {
    H1 | H2 | H3 | V1 | V2 | V3,
    // Five heads and one result.
    H1 | H2 | H3 | V1 | V3 | H1V2,
    H1 | H3 | V1 | V2 | V3 | H2V1,
    H1 | H2 | H3 | V1 | V3 | H2V2,
    H1 | H3 | V1 | V2 | V3 | H2V2,
    H1 | H2 | H3 | V1 | V3 | H3V2,
    H1 | H3 | V1 | V2 | V3 | H2V3,
    H1 | H2 | V1 | V2 | V3 | H3V1,
    H1 | H2 | H3 | V1 | V2 | H1V3,
    H1 | H2 | V1 | V2 | V3 | H3V3,
    H1 | H2 | H3 | V1 | V2 | H3V3,
    H2 | H3 | V1 | V2 | V3 | H1V1,
    H1 | H2 | H3 | V2 | V3 | H1V1,
    H2 | H3 | V1 | V2 | V3 | H1V2,
    H1 | H2 | H3 | V2 | V3 | H2V1,
    H2 | H3 | V1 | V2 | V3 | H1V3,
    H1 | H2 | H3 | V2 | V3 | H3V1,
    // Four heads and two results, or three heads and three results.
    H1 | H3 | V1 | V3 | H2V2 | H3V2,
    H1 | H3 | V1 | V3 | H2V2 | H2V3,
    H1 | H3 | V1 | V3 | H1V2 | H2V2,
    H1 | H3 | V1 | V3 | H3V2 | H2V3,
    H1 | H2 | H3 | H1V1 | H2V2 | H3V3,
    H1 | H2 | H3 | H3V1 | H2V2 | H1V3,
    V1 | V2 | V3 | H1V1 | H2V2 | H3V3,
    V1 | V2 | V3 | H3V1 | H2V2 | H1V3,
    H1 | H2 | V1 | V2 | H3V2 | H2V3,
    H2 | H3 | V1 | V2 | H1V3 | H2V3,
    H1 | H2 | V1 | V2 | H2V3 | H3V3,
    H1 | H2 | V2 | V3 | H3V1 | H3V2,
    H1 | H3 | V1 | V2 | H2V3 | H3V3,
    H1 | H3 | V2 | V3 | H2V1 | H3V1,
    H1 | H2 | V1 | V3 | H3V2 | H3V3,
    H2 | H3 | V1 | V3 | H1V2 | H1V3,
};

struct Heads {
    std::array<std::int64_t, 3> h{};
    std::array<std::int64_t, 3> v{};
};

// Three different row heads below MaxNumber - MinNumber - 1, then three
// different column heads that keep every sum within MaxNumber. The column
// heads are drawn from the values that fit beside the largest row head (at
// least three), so the draw for a free one succeeds at once in most cases.
Heads DrawAddends(const TaskClass& grid)
{
    const std::int64_t low = grid.MinNumber;
    const std::int64_t high = grid.MaxNumber;
    Heads heads;
    auto& v = heads.v;
    v[0] = DrawUntil(low, high - low - 2, [](std::int64_t) { return false; });
    v[1] = DrawUntil(low, high - low - 2, [&](std::int64_t x) { return x == v[0]; });
    v[2] = DrawUntil(low, high - low - 2, [&](std::int64_t x) { return x == v[0] || x == v[1]; });

    const std::int64_t columnHigh = high - *std::max_element(v.begin(), v.end());
    // Written as differences so that huge ranges cannot overflow.
    auto tooLarge = [&](std::int64_t x) { return x > high - v[0] || x > high - v[1] || x > high - v[2]; };
    auto& h = heads.h;
    h[0] = DrawUntil(low, columnHigh, tooLarge);
    h[1] = DrawUntil(low, columnHigh, [&](std::int64_t x) { return x == h[0] || tooLarge(x); });
    h[2] = DrawUntil(low, columnHigh, [&](std::int64_t x) { return x == h[0] || x == h[1] || tooLarge(x); });
    return heads;
}

// Three different row heads and three different column heads from the
// factor range, none of them 10 with RemoveTen.
Heads DrawFactors(const TaskClass& grid)
{
    const std::int64_t low = grid.MinFactor;
    const std::int64_t high = grid.MaxFactor;
    auto ten = [&](std::int64_t x) { return grid.RemoveTen && x == 10; };
    auto drawThree = [&](std::array<std::int64_t, 3>& three) {
        three[0] = DrawUntil(low, high, ten);
        three[1] = DrawUntil(low, high, [&](std::int64_t x) { return x == three[0] || ten(x); });
        three[2] = DrawUntil(low, high, [&](std::int64_t x) { return x == three[0] || x == three[1] || ten(x); });
    };
    Heads heads;
    drawThree(heads.v);
    drawThree(heads.h);
    return heads;
}

}  // namespace

std::string Grid::GenerateNumbers()
{
    Debug::Log("Grid.GenerateNumbers");
    AdjustRanges(*this);

    const OperationKind operation = OperationOf(Operation);
    Heads heads;
    if (operation == OperationKind::Addition) heads = DrawAddends(*this);
    if (operation == OperationKind::Multiplication) heads = DrawFactors(*this);

    auto result = [&](int column, int row) -> std::int64_t {
        if (operation == OperationKind::Addition) return heads.h[column] + heads.v[row];
        if (operation == OperationKind::Multiplication) return heads.h[column] * heads.v[row];
        return 0;
    };

    std::string text;
    text.reserve(600);
    // An unknown operation writes no sign at all.
    if (operation == OperationKind::Addition) TaskText::AppendContent(text, Keys[0], "+");
    if (operation == OperationKind::Multiplication) TaskText::AppendContent(text, Keys[0], Times);
    for (int column = 0; column < 3; ++column) TaskText::AppendContent(text, Keys[1 + column], heads.h[column]);
    for (int row = 0; row < 3; ++row) {
        TaskText::AppendContent(text, Keys[4 + 4 * row], heads.v[row]);
        for (int column = 0; column < 3; ++column)
            TaskText::AppendContent(text, Keys[5 + 4 * row + column], result(column, row));
    }
    return text;
}

std::string Grid::GenerateTasksWithNumbers()
{
    std::int64_t pattern = 0;
    if (Mode == 2) pattern = Globals::TheRandom().InRange(1, 16);
    if (Mode == 3) pattern = Globals::TheRandom().InRange(17, 32);
    if (pattern < 0 || pattern >= static_cast<std::int64_t>(Patterns.size())) pattern = 0;

    const std::uint16_t shown = Patterns[static_cast<std::size_t>(pattern)];
    std::string text;
    text.reserve(900);
    TaskText::AppendVisibility(text, Keys[0], true);  // the sign is always given
    for (std::size_t i = 1; i < Keys.size(); ++i) TaskText::AppendVisibility(text, Keys[i], (shown >> i) & 1U);
    return text;
}
