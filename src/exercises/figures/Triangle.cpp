#include "exercises/figures/Triangle.h"

#include <array>
#include <cstdint>

#include "exercises/GenerationFailed.h"
#include "model/Debug.h"
#include "model/Globals.h"
#include "model/TaskText.h"
#include "platform/Text.h"

namespace {
// floor(sqrt(2^63 - 1)): the product of two factors up to this fits an int64.
constexpr std::int64_t LargestFactor = 3037000499;

// Field keys in task text order; the first is the sign.
constexpr std::array<std::string_view, 7> Keys = {"op", "inner1", "inner2", "inner3", "outer1", "outer2", "outer3"};

// Shown numbers per pattern, in the order inner1, inner2, inner3, outer1,
// outer2, outer3. 0 shows the corners, 16 the sides; 1 to 15 are every mix
// of three from which the other three follow.
constexpr std::array<std::string_view, 17> Patterns = {
    "111000",  // 0
    "110010", "110001", "011001", "011100", "101100", "101010", "100101", "010101",
    "001101", "010110", "001110", "100110", "001011", "100011", "010011",
    "000111",  // 16
};

struct Corners {
    std::int64_t a = 0, b = 0, c = 0;
    bool Distinct() const { return a != b && b != c && c != a; }
};
}  // namespace

bool Triangle::KnowsOperation(std::string_view operation)
{
    return Text::EqualsIgnoreCase(operation, "addition") || Text::EqualsIgnoreCase(operation, "multiplication");
}

std::string Triangle::GenerateNumbers()
{
    Debug::Log("Triangle.GenerateNumbers");
    if (MaxNumber < 20) MaxNumber = 20;
    if (MaxFactor < 10) MaxFactor = 10;
    if (MaxFactor > LargestFactor) MaxFactor = LargestFactor;
    MinNumber = RemoveZero ? 1 : 0;
    MinFactor = RemoveOne ? 2 : 1;
    Random& random = Globals::TheRandom();

    const bool addition = Text::EqualsIgnoreCase(Operation, "addition");
    const bool multiplication = Text::EqualsIgnoreCase(Operation, "multiplication");
    Corners inner;
    std::array<std::int64_t, 3> outer = {0, 0, 0};
    std::string sign;

    if (addition) {
        // Sums are compared as differences so that huge ranges cannot overflow.
        auto fits = [&](std::int64_t x, std::int64_t y) { return x <= MaxNumber - y; };
        UntilAccepted([&] {
            inner.a = random.InRange(MinNumber, MaxNumber - MinNumber);
            inner.b = random.InRange(MinNumber, MaxNumber - MinNumber);
            inner.c = random.InRange(MinNumber, MaxNumber - MinNumber);
            if (inner.a < MinNumber || inner.b < MinNumber || inner.c < MinNumber) return false;
            return fits(inner.a, inner.b) && fits(inner.b, inner.c) && fits(inner.c, inner.a) && inner.Distinct();
        });
        outer = {inner.a + inner.b, inner.b + inner.c, inner.c + inner.a};
        sign = "[ + ]";
    } else if (multiplication) {
        auto allowed = [&](std::int64_t x) { return x >= MinFactor && x <= MaxFactor && !(RemoveTen && x == 10); };
        UntilAccepted([&] {
            inner.a = random.InRange(MinFactor, MaxFactor);
            inner.b = random.InRange(MinFactor, MaxFactor);
            inner.c = random.InRange(MinFactor, MaxFactor);
            return allowed(inner.a) && allowed(inner.b) && allowed(inner.c) && inner.Distinct();
        });
        outer = {inner.a * inner.b, inner.b * inner.c, inner.c * inner.a};
        sign = "[ \xC3\x97 ]";
    }

    std::string text;
    text.reserve(320);
    // An operation of neither kind writes no sign, only zeros.
    if (addition || multiplication) TaskText::AppendContent(text, Keys[0], sign);
    const std::array<std::int64_t, 6> numbers = {inner.a, inner.b, inner.c, outer[0], outer[1], outer[2]};
    for (std::size_t i = 0; i < numbers.size(); ++i) TaskText::AppendContent(text, Keys[i + 1], numbers[i]);
    return text;
}

std::string Triangle::GenerateTasksWithNumbers()
{
    std::int64_t pattern = 0;
    if (Mode == 2) pattern = Globals::TheRandom().InRange(1, 15);
    else if (Mode == 3) pattern = 16;
    // A source that answers outside the range must not index past the table.
    if (pattern < 0 || pattern >= static_cast<std::int64_t>(Patterns.size())) pattern = 0;

    const std::string_view shown = Patterns[static_cast<std::size_t>(pattern)];
    std::string text;
    text.reserve(420);
    TaskText::AppendVisibility(text, Keys[0], true);
    for (std::size_t i = 0; i < shown.size(); ++i) TaskText::AppendVisibility(text, Keys[i + 1], shown[i] == '1');
    return text;
}
