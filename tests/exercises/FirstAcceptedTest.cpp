/*
 * Tests the retry helpers: FirstAccepted calls a draw until it yields a value, and UntilAccepted
 * calls a predicate until it is true. Both throw GenerationFailed once their limit of draws is
 * spent, and each test counts the calls its closure receives.
 */
#include <gtest/gtest.h>

#include <optional>

#include "exercises/GenerationFailed.h"

TEST(FirstAccepted, ReturnsTheFirstAcceptedDrawAndStopsThere)
{
    int calls = 0;
    const int value = FirstAccepted([&]() -> std::optional<int> {
        ++calls;
        // Draws one and two are refused, so the third draw returns 3 * 10 = 30 and no fourth draw
        // is made.
        if (calls < 3) return std::nullopt;
        return calls * 10;
    });
    EXPECT_EQ(value, 30);
    EXPECT_EQ(calls, 3);
}

TEST(FirstAccepted, GivesUpAfterExactlyTheLimit)
{
    int calls = 0;
    EXPECT_THROW(FirstAccepted([&]() -> std::optional<int> {
                     ++calls;
                     return std::nullopt;
                 }),
                 GenerationFailed);
    // Exactly AttemptLimit draws are made before the throw, and none after it.
    EXPECT_EQ(calls, GenerationFailed::AttemptLimit);

    calls = 0;
    EXPECT_THROW(UntilAccepted(
                     [&] {
                         ++calls;
                         return false;
                     },
                     7),
                 GenerationFailed);
    EXPECT_EQ(calls, 7);
    // The last attempt within the limit still counts.
    calls = 0;
    EXPECT_NO_THROW(UntilAccepted([&] { return ++calls == 7; }, 7));
}
