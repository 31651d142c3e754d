/*
 * Checks Random::InRange, which returns a 64-bit integer between two bounds, both included. The
 * bounds may come in either order, ranges may span all of int64 without overflow, and equal seeds
 * repeat a sequence. The last test replays std::mt19937_64 with the same seed beside a Random. Any
 * change in how draws become numbers therefore fails it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>

#include "platform/Random.h"

TEST(Random, StaysWithinInclusiveBoundsAndReachesBoth)
{
    Random random(42);
    std::set<std::int64_t> seen;
    // 2000 draws over five values make missing one by chance negligible, so all five must appear.
    for (int i = 0; i < 2000; ++i) {
        auto value = random.InRange(3, 7);
        ASSERT_GE(value, 3);
        ASSERT_LE(value, 7);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<std::int64_t>{3, 4, 5, 6, 7}));
}

TEST(Random, ReversedBoundsAreSwappedAndEqualBoundsGiveTheBound)
{
    Random random(7);
    for (int i = 0; i < 200; ++i) {
        auto value = random.InRange(9, 2);
        ASSERT_GE(value, 2);
        ASSERT_LE(value, 9);
    }
    EXPECT_EQ(random.InRange(5, 5), 5);
}

TEST(Random, ExtremeBoundsDoNotOverflow)
{
    Random random(3);
    const auto lo = std::numeric_limits<std::int64_t>::min();
    const auto hi = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 100; ++i) {
        (void)random.InRange(lo, hi);
        auto v = random.InRange(hi - 1, hi);
        ASSERT_GE(v, hi - 1);
        auto w = random.InRange(lo, lo + 1);
        ASSERT_LE(w, lo + 1);
    }
}

TEST(Random, SameSeedSameSequenceAndUnseededSourcesDiffer)
{
    Random a(11), b(11);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.InRange(0, 1000000), b.InRange(0, 1000000));

    Random c, d;
    int equal = 0;
    // Two unseeded sources may agree by chance on a draw, so only agreement on all 20 fails.
    for (int i = 0; i < 20; ++i) equal += c.InRange(0, 1000000000) == d.InRange(0, 1000000000);
    EXPECT_LT(equal, 20);
}

// A seed's numbers are the engine's draws mapped by rejection and remainder,
// whatever the width of the range, so that a seed gives the same tasks on
// every machine and in every version.
TEST(Random, MapsTheEnginesDrawsByRejectionAndRemainder)
{
    const std::uint64_t widths[] = {1,
                                    2,
                                    3,
                                    7,
                                    10,
                                    64,
                                    100,
                                    1000003,
                                    1ull << 32,
                                    3ull << 40,
                                    1ull << 63,
                                    (1ull << 63) + 1,
                                    UINT64_MAX / 3,
                                    UINT64_MAX - 1};
    for (const std::uint64_t count : widths) {
        Random random(99);
        std::mt19937_64 engine(99);
        // limit is the largest multiple of count not above UINT64_MAX. Draws at or above it are
        // thrown away so that each remainder is equally likely. For count 3, UINT64_MAX % 3 is 0,
        // so only the single draw UINT64_MAX is rejected.
        const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % count);
        // The range must lie within the 64-bit integers.
        const std::int64_t low = count > (1ull << 62) ? std::numeric_limits<std::int64_t>::min() : -5;
        for (int i = 0; i < 2000; ++i) {
            std::uint64_t draw = engine();
            while (draw >= limit) draw = engine();
            // The sum is made in unsigned arithmetic, which wraps, then cast back, so starting
            // from the lowest int64 cannot overflow.
            const auto expected = static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + draw % count);
            const auto high = static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + (count - 1));
            ASSERT_EQ(random.InRange(low, high), expected) << "width " << count << ", draw " << i;
        }
    }
}
