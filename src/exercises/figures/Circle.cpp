/*
 * Builds a calculation circle: a centre and six different inner numbers drawn from the item's
 * ranges, with each outer number the centre's sum or product with the inner number in that sector,
 * then chooses which ring is given. GenerateNumbers first normalizes this generator's ranges in
 * place, then writes the sign, the centre, m1 to m6 and p1 to p6 in that order.
 * GenerateTasksWithNumbers writes visibility for the same keys and always shows the sign and the
 * centre.
 */
#include "exercises/figures/Circle.h"

#include <array>
#include <cstdint>

#include "exercises/figures/GridCircleDraws.h"
#include "model/Debug.h"
#include "model/TaskText.h"

using namespace GridCircleDraws;

namespace {

constexpr std::array<const char*, 6> InnerKeys = {"m1", "m2", "m3", "m4", "m5", "m6"};
constexpr std::array<const char*, 6> OuterKeys = {"p1", "p2", "p3", "p4", "p5", "p6"};

// The values of one circle; they start at zero, so an unknown operation writes zeros.
struct Numbers {
    std::int64_t centre = 0;
    std::array<std::int64_t, 6> inner{};
};

// Draws inner[k] for k = 0..5 from low to high, each different from those
// before it and not rejected by `extra`.
template <class Extra>
void DrawInner(Numbers& numbers, std::int64_t low, std::int64_t high, Extra&& extra)
{
    auto& inner = numbers.inner;
    for (std::size_t k = 0; k < inner.size(); ++k) {
        inner[k] = DrawUntil(low, high, [&](std::int64_t x) {
            // A repeat of an earlier inner value counts as rejected, which needs at least six
            // acceptable values in the range.
            for (std::size_t earlier = 0; earlier < k; ++earlier)
                if (x == inner[earlier]) return true;
            return extra(x);
        });
    }
}

// The centre leaves at least seven candidates for the inner numbers, so
// every outer number stays within MaxNumber.
Numbers DrawAddends(const TaskClass& circle)
{
    const std::int64_t low = circle.MinNumber;
    const std::int64_t high = circle.MaxNumber;
    Numbers numbers;
    // For example, with MinNumber 1 and MaxNumber 20 the centre is at most 13; the inner numbers
    // then come from 1 to 7, seven values, and no sum exceeds 20.
    numbers.centre = DrawUntil(low, high - low - 6, [](std::int64_t) { return false; });
    // The upper bound MaxNumber minus centre keeps every outer sum within MaxNumber.
    DrawInner(numbers, low, high - numbers.centre, [](std::int64_t) { return false; });
    return numbers;
}

Numbers DrawFactors(const TaskClass& circle)
{
    // With RemoveTen, 10 is rejected for the centre and the inner numbers alike.
    auto ten = [&](std::int64_t x) { return circle.RemoveTen && x == 10; };
    Numbers numbers;
    // AdjustRanges has capped MaxFactor, so any product of two factors fits an int64.
    numbers.centre = DrawUntil(circle.MinFactor, circle.MaxFactor, ten);
    DrawInner(numbers, circle.MinFactor, circle.MaxFactor, ten);
    return numbers;
}

}  // namespace

std::string Circle::GenerateNumbers()
{
    Debug::Log("Circle.GenerateNumbers");
    // Must precede every draw: it raises small maxima and resets MinNumber and MinFactor from the
    // flags, overwriting this generator's values.
    AdjustRanges(*this);

    const OperationKind operation = OperationOf(Operation);
    // An unknown operation draws nothing.
    Numbers numbers;
    if (operation == OperationKind::Addition) numbers = DrawAddends(*this);
    if (operation == OperationKind::Multiplication) numbers = DrawFactors(*this);

    std::string text;
    text.reserve(500);
    // An unknown operation writes no sign at all.
    if (operation == OperationKind::Addition) TaskText::AppendContent(text, "op", "[ + ]");
    if (operation == OperationKind::Multiplication) TaskText::AppendContent(text, "op", "[ \xC3\x97 ]");
    TaskText::AppendContent(text, "c", numbers.centre);
    for (std::size_t k = 0; k < InnerKeys.size(); ++k) TaskText::AppendContent(text, InnerKeys[k], numbers.inner[k]);
    for (std::size_t k = 0; k < OuterKeys.size(); ++k) {
        std::int64_t outer = 0;
        if (operation == OperationKind::Addition) outer = numbers.centre + numbers.inner[k];
        if (operation == OperationKind::Multiplication) outer = numbers.centre * numbers.inner[k];
        TaskText::AppendContent(text, OuterKeys[k], outer);
    }
    return text;
}

std::string Circle::GenerateTasksWithNumbers()
{
    // Any Mode but 1 to 3 hides both rings.
    std::array<bool, 6> innerShown{};
    std::array<bool, 6> outerShown{};
    if (Mode == 1) innerShown.fill(true);
    if (Mode == 2) outerShown.fill(true);
    if (Mode == 3) {
        for (std::size_t k = 0; k < innerShown.size(); ++k) {
            // Mode 3 shows exactly one of the two numbers in each sector, chosen by a coin flip.
            innerShown[k] = Globals::TheRandom().InRange(0, 1) == 1;
            outerShown[k] = !innerShown[k];
        }
    }

    std::string text;
    text.reserve(700);
    TaskText::AppendVisibility(text, "op", true);
    TaskText::AppendVisibility(text, "c", true);
    for (std::size_t k = 0; k < InnerKeys.size(); ++k) TaskText::AppendVisibility(text, InnerKeys[k], innerShown[k]);
    for (std::size_t k = 0; k < OuterKeys.size(); ++k) TaskText::AppendVisibility(text, OuterKeys[k], outerShown[k]);
    return text;
}
