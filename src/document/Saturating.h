#pragma once

#include <cstdint>
#include <limits>

// Arithmetic on counts of bytes and steps that stops at the largest number
// instead of wrapping: a bound reached so is still a bound passed.
namespace Saturating {

// a + b, or the largest number for a sum beyond it.
constexpr std::uint64_t Sum(std::uint64_t a, std::uint64_t b)
{
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// a * b, or the largest number for a product beyond it.
constexpr std::uint64_t Product(std::uint64_t a, std::uint64_t b)
{
    return b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b ? std::numeric_limits<std::uint64_t>::max()
                                                                       : a * b;
}

}  // namespace Saturating
