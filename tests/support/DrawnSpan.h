#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <ostream>

#include "platform/Random.h"

// The smallest and the largest of the values seen; none seen is the empty
// span. Tests of generators compare what many seeded draws reach with the
// edges their rules allow.
struct DrawnSpan {
    std::int64_t low = std::numeric_limits<std::int64_t>::max();
    std::int64_t high = std::numeric_limits<std::int64_t>::min();

    void Add(std::int64_t value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    bool operator==(const DrawnSpan&) const = default;
};

inline DrawnSpan Span(std::int64_t low, std::int64_t high)
{
    return {low, high};
}

inline void PrintTo(const DrawnSpan& span, std::ostream* out)
{
    if (span.low > span.high) *out << "none";
    else *out << span.low << ".." << span.high;
}

// A seeded random source that answers the low or the high end of a range
// half of the time, and any value of it otherwise: every answer is one the
// program's own source may give, and draws that must meet at an edge of a
// rule (a result of 0, a sum that is the largest number) meet often.
class EdgeLeaningRandom : public Random {
public:
    explicit EdgeLeaningRandom(std::uint64_t seed) : Random(seed) {}

    std::int64_t InRange(std::int64_t low, std::int64_t high) override
    {
        switch (Random::InRange(0, 3)) {
        case 0: return std::min(low, high);
        case 1: return std::max(low, high);
        default: return Random::InRange(low, high);
        }
    }
};
