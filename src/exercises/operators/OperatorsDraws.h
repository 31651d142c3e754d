#pragma once

#include <cstdint>

// What the generators of operator rings, missing operators and comparisons
// share: the bound of attempts of rings and missing operators, and a draw
// that refuses an empty range.
namespace OperatorsDraws {

// Attempts of one draw-again loop. Some rules of these kinds are met only
// once in a hundred or more attempts, so the bound lies well above the
// common one.
inline constexpr int AttemptLimit = 100000;

// A number from low to high, both included, from the shared source. An
// empty range (low above high) can never be met: throws GenerationFailed.
std::int64_t Draw(std::int64_t low, std::int64_t high);

}  // namespace OperatorsDraws
