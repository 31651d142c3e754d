#include "layout/Trunc.h"

#include <cmath>
#include <limits>

namespace {
template <class Int>
Int Truncate(double value)
{
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    // The limits of a 64-bit integer are not exact doubles: compare against
    // 2^63 itself, which is.
    constexpr double upper = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    constexpr double lower = static_cast<double>(std::numeric_limits<Int>::min());
    if (t >= upper) return std::numeric_limits<Int>::max();
    if (t < lower) return std::numeric_limits<Int>::min();
    return static_cast<Int>(t);
}
}  // namespace

namespace Trunc {
std::int32_t ToInt32(double value)
{
    return Truncate<std::int32_t>(value);
}

std::int64_t ToInt64(double value)
{
    return Truncate<std::int64_t>(value);
}
}  // namespace Trunc
