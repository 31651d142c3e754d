/*
 * Draws a rising chain of seven terms and writes its content text, then picks which terms are
 * given according to Mode. Both methods walk the same keys n1 to n7 in order, so the content and
 * visibility texts line up key by key.
 */
#include "exercises/figures/Chain.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "model/Debug.h"
#include "model/Globals.h"
#include "model/TaskText.h"

namespace {
constexpr int Terms = 7;
constexpr std::array<std::string_view, Terms> Keys = {"n1", "n2", "n3", "n4", "n5", "n6", "n7"};
}  // namespace

std::string Chain::GenerateNumbers()
{
    Debug::Log("Chain.GenerateNumbers");
    // With the floor of 50, the step can still range from 1 to (50 - 1) / 7 = 7.
    if (MaxNumber < 50) MaxNumber = 50;
    Random& random = Globals::TheRandom();
    // The last term, start + 6 steps, stays below MaxNumber; no sum can overflow.
    const std::int64_t step = random.InRange(1, (MaxNumber - 1) / Terms);
    // For example, with MaxNumber 50 and step 7, start is drawn from 1 to 49 - 42 = 7, so the last
    // term is at most 7 + 42 = 49.
    const std::int64_t start = random.InRange(1, MaxNumber - 1 - (Terms - 1) * step);

    std::string text;
    text.reserve(300);
    for (std::size_t k = 0; k < Keys.size(); ++k)
        TaskText::AppendContent(text, Keys[k], start + static_cast<std::int64_t>(k) * step);
    return text;
}

std::string Chain::GenerateTasksWithNumbers()
{
    // Every term starts hidden, and an unknown Mode leaves them so.
    std::array<bool, Terms> given{};
    auto give = [&](std::int64_t position) {
        // Positions outside 1 to 7 are ignored, so no index leaves the array.
        if (position >= 1 && position <= Terms) given[static_cast<std::size_t>(position - 1)] = true;
    };
    if (Mode == 1) {
        give(1);
        give(2);
    } else if (Mode == 2) {
        give(6);
        give(7);
    } else if (Mode == 3) {
        // Drawing a from 1 to 4 gives the pairs (2,3) through (5,6), never an end of the chain.
        const std::int64_t a = Globals::TheRandom().InRange(1, 4);
        give(a + 1);
        give(a + 2);
    } else if (Mode == 4) {
        const std::int64_t f = Globals::TheRandom().InRange(0, 4);
        // Drawing g from f + 2 keeps the two 1-based positions at least two apart; for example, f
        // = 4 forces g = 6, which gives positions 5 and 7.
        const std::int64_t g = Globals::TheRandom().InRange(f + 2, 6);
        give(f + 1);
        give(g + 1);
    }

    std::string text;
    text.reserve(400);
    for (std::size_t k = 0; k < Keys.size(); ++k) TaskText::AppendVisibility(text, Keys[k], given[k]);
    return text;
}
