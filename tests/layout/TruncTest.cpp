/*
 * Checks that both conversions cut toward zero and clamp instead of overflowing. NaN gives 0, and
 * any value past either end of the type, infinities included, gives that end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "layout/Trunc.h"

namespace {

TEST(Trunc, CutsTowardZeroAndNeverOverflows)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::int32_t max32 = std::numeric_limits<std::int32_t>::max();
    const std::int32_t min32 = std::numeric_limits<std::int32_t>::min();
    struct Case {
        double value;
        std::int32_t expected;
    };
    // 3 x 841.89 is 2525.67, which cuts to 2525; -0.5 cuts to 0, not -1.
    const Case cases[] = {
        {3 * 841.89, 2525},
        {-363.03, -363},
        {78.93, 78},
        {-0.5, 0},
        {nan, 0},
        {inf, max32},
        {-inf, min32},
        {1e300, max32},
        {2147483647.9, max32},
        {-2147483648.5, min32},
    };
    for (const auto& c : cases) EXPECT_EQ(Trunc::ToInt32(c.value), c.expected) << c.value;

    EXPECT_EQ(Trunc::ToInt64(nan), 0);
    // 9.3e18 is past the int64 maximum of about 9.22e18, so it clamps to that maximum.
    EXPECT_EQ(Trunc::ToInt64(9.3e18), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Trunc::ToInt64(-inf), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Trunc::ToInt64(-1684.7), -1684);
}

}  // namespace
