#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the generators of operator rings, missing operators and comparisons
// share: bounded draws and the elements of their task texts.
namespace OperatorsDraws {

// Attempts of one draw-again loop. Some rules of these kinds are met only
// about once in 1,200 attempts, so the bound lies well above the common one.
inline constexpr int AttemptLimit = 100000;

// A number from low to high, both included, from the shared source. An
// empty range (low above high) can never be met: throws GenerationFailed.
std::int64_t Draw(std::int64_t low, std::int64_t high);

// Throws GenerationFailed once `attempt` has reached the limit.
void CountAttempt(int& attempt, int limit = AttemptLimit);

// "<field_key_content>value</field_key_content>"
void AppendContent(std::string& text, std::string_view key, std::string_view value);
// "<field_key_contentvisible>True</field_key_contentvisible>" (or False)
void AppendVisibility(std::string& text, std::string_view key, bool shown);

}  // namespace OperatorsDraws
