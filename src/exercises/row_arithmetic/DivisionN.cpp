/*
 * Division tasks hand the division kind below to the shared row-arithmetic draws.
 */
#include "exercises/row_arithmetic/DivisionN.h"

#include "exercises/row_arithmetic/RowArithmeticDraws.h"
#include "model/Debug.h"

namespace {
// Factors 3 and 4 give 12 : 3 = 4, so the product is the dividend and every quotient is whole.
constexpr RowArithmeticDraws::Kind Divisions{
    .resultLast = "a : b = c",
    .resultFirst = "a = b : c",
    .sign = ":",
    .factors = true,
    .inverse = true,
};
}  // namespace

std::string DivisionN::GenerateNumbers()
{
    Debug::Log("DivisionN.GenerateNumbers");
    return RowArithmeticDraws::GenerateNumbers(*this, Divisions);
}

std::string DivisionN::GenerateTasksWithNumbers()
{
    return RowArithmeticDraws::GenerateTasksWithNumbers(*this, Divisions);
}
