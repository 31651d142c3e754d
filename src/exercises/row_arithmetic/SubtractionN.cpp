/*
 * Subtraction tasks hand the subtraction kind below to the shared row-arithmetic draws.
 */
#include "exercises/row_arithmetic/SubtractionN.h"

#include "exercises/row_arithmetic/RowArithmeticDraws.h"
#include "model/Debug.h"

namespace {
// The drawn sum becomes the minuend, so no difference is below zero: 5 and 3 give 8 — 5 = 3.
constexpr RowArithmeticDraws::Kind Subtractions{
    .resultLast = "a \xE2\x80\x94 b = c",
    .resultFirst = "a = b \xE2\x80\x94 c",
    .sign = "\xE2\x80\x94",
    .factors = false,
    .inverse = true,
};
}  // namespace

std::string SubtractionN::GenerateNumbers()
{
    Debug::Log("SubtractionN.GenerateNumbers");
    return RowArithmeticDraws::GenerateNumbers(*this, Subtractions);
}

std::string SubtractionN::GenerateTasksWithNumbers()
{
    return RowArithmeticDraws::GenerateTasksWithNumbers(*this, Subtractions);
}
