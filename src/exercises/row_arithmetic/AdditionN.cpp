/*
 * Addition tasks hand the addition kind below to the shared row-arithmetic draws.
 */
#include "exercises/row_arithmetic/AdditionN.h"

#include "exercises/row_arithmetic/RowArithmeticDraws.h"
#include "model/Debug.h"

namespace {
// Two numbers are drawn, and their sum c is the result, written last or first.
constexpr RowArithmeticDraws::Kind Additions{
    .resultLast = "a + b = c",
    .resultFirst = "a = b + c",
    .sign = "+",
    .factors = false,
    .inverse = false,
};
}  // namespace

std::string AdditionN::GenerateNumbers()
{
    Debug::Log("AdditionN.GenerateNumbers");
    return RowArithmeticDraws::GenerateNumbers(*this, Additions);
}

std::string AdditionN::GenerateTasksWithNumbers()
{
    return RowArithmeticDraws::GenerateTasksWithNumbers(*this, Additions);
}
