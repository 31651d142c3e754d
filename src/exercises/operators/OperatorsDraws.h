#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// What the generators of operator rings, missing operators and comparisons
// share: the bound of attempts of rings and missing operators, a draw that
// refuses an empty range, and the task texts of a row of terms.
namespace OperatorsDraws {

// Attempts of one draw-again loop. Some rules of these kinds are met only
// once in a hundred or more attempts, so the bound lies well above the
// common one.
inline constexpr int AttemptLimit = 100000;

// A number from low to high, both included, from the shared source. An
// empty range (low above high) can never be met: throws GenerationFailed.
std::int64_t Draw(std::int64_t low, std::int64_t high);

// The task texts of a row of four numbers and the three signs between them,
// the fields n1, op1, n2, op2, n3, op3 and n4 in that order, as missing
// operators and comparisons write them.
std::string TermsContent(const std::array<std::int64_t, 4>& numbers, const std::array<std::string_view, 3>& signs);
// `shown` in the same order as the fields.
std::string TermsVisibility(const std::array<bool, 7>& shown);

}  // namespace OperatorsDraws
