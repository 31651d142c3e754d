#pragma once

#include <cstdint>

// Page arithmetic is done in doubles and stored in integers, truncated toward
// zero. A value that is not a number becomes 0 and one out of range the
// nearest limit, so no conversion is ever undefined.
namespace Trunc {
std::int32_t ToInt32(double value);
std::int64_t ToInt64(double value);
}  // namespace Trunc
