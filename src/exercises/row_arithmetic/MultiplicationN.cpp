/*
 * Multiplication tasks hand the multiplication kind below to the shared row-arithmetic draws.
 */
#include "exercises/row_arithmetic/MultiplicationN.h"

#include "exercises/row_arithmetic/RowArithmeticDraws.h"
#include "model/Debug.h"

namespace {
// Two factors are drawn and their product is the result, so 3 and 4 give 3 × 4 = 12 or 12 = 3 × 4.
constexpr RowArithmeticDraws::Kind Multiplications{
    .resultLast = "a \xC3\x97 b = c",
    .resultFirst = "a = b \xC3\x97 c",
    .sign = "\xC3\x97",
    .factors = true,
    .inverse = false,
};
}  // namespace

std::string MultiplicationN::GenerateNumbers()
{
    Debug::Log("MultiplicationN.GenerateNumbers");
    return RowArithmeticDraws::GenerateNumbers(*this, Multiplications);
}

std::string MultiplicationN::GenerateTasksWithNumbers()
{
    return RowArithmeticDraws::GenerateTasksWithNumbers(*this, Multiplications);
}
