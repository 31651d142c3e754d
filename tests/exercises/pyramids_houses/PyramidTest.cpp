/*
 * Tests the pyramid generator directly, through scripted and seeded random sources installed with
 * GlobalRandomScope. GenerateNumbersSP and GenerateNumbersLP draw the bottom row and sum upward,
 * drawing again while the top exceeds MaxNumber, which is first raised to at least 20.
 * GenerateTasksWithNumbersSP and GenerateTasksWithNumbersLP choose which bricks are given, either
 * fixed or drawn from a range that depends on Mode. ScriptedRandom records every requested bound,
 * so the tests check both the texts and the exact sequence of draws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exercises/GenerationFailed.h"
#include "exercises/pyramids_houses/Pyramid.h"
#include "model/M_TextProcessing.h"
#include "platform/Text.h"
#include "support/DrawnSpan.h"
#include "support/GlobalRandomScope.h"
#include "support/ScriptedRandom.h"

namespace {

using Calls = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Keys follow the order of the content text: the bottom row first, then each brick named after the
// two it joins, up to the top.
const std::vector<std::string> SmallKeys = {"a", "b", "c", "ab", "bc", "abbc"};
const std::vector<std::string> LargeKeys = {"a", "b", "c", "d", "ab", "bc", "cd", "abbc", "bccd", "abbbcccd"};

// Constructor(nullptr) runs before the fields are set, so the values given here are the ones the
// draw sees.
Pyramid Generator(std::int64_t maxNumber, bool removeZero = false, std::int64_t mode = 1)
{
    Pyramid generator;
    generator.Constructor(nullptr);
    generator.MaxNumber = maxNumber;
    generator.RemoveZero = removeZero;
    generator.Mode = mode;
    return generator;
}

std::string Content(const std::vector<std::string>& keys, const std::vector<std::int64_t>& values)
{
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i)
        text += "<field_" + keys[i] + "_content>" + std::to_string(values[i]) + "</field_" + keys[i] + "_content>";
    return text;
}

// A missing or non-numeric value fails the check and becomes -1, so later sums fail visibly
// instead of the helper throwing.
std::vector<std::int64_t> Values(const std::string& content, const std::vector<std::string>& keys)
{
    std::vector<std::int64_t> values;
    for (const auto& key : keys) {
        auto value = Text::ToInt(M_TextProcessing::ParseXMLKey("field_" + key + "_content", content));
        EXPECT_TRUE(value.has_value()) << key;
        values.push_back(value.value_or(-1));
    }
    return values;
}

// The bricks a visibility text gives, by key, in text order.
std::vector<std::string> Given(const std::string& visibility, const std::vector<std::string>& keys)
{
    std::vector<std::string> given;
    for (const auto& key : keys) {
        const std::string value = M_TextProcessing::ParseXMLKey("field_" + key + "_contentvisible", visibility);
        // Every brick must carry exactly True or False; anything else is reported together with
        // its key.
        EXPECT_TRUE(value == "True" || value == "False") << key << ": " << value;
        if (value == "True") given.push_back(key);
    }
    return given;
}

}  // namespace

TEST(Pyramid, SmallPyramidOfTheWorkedExample)
{
    auto random = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{3, 5, 2});
    ScriptedRandom& script = *random;
    GlobalRandomScope scope(std::move(random));
    Pyramid generator = Generator(20);
    EXPECT_EQ(generator.GenerateNumbersSP(),
              "<field_a_content>3</field_a_content><field_b_content>5</field_b_content>"
              "<field_c_content>2</field_c_content><field_ab_content>8</field_ab_content>"
              "<field_bc_content>7</field_bc_content><field_abbc_content>15</field_abbc_content>");
    // a and c are drawn from 0 to 20, but b only up to 20 / 2 = 10, because b counts twice toward
    // the top: 3 + 2*5 + 2 = 15.
    EXPECT_EQ(script.calls, (Calls{{0, 20}, {0, 10}, {0, 20}}));
}

TEST(Pyramid, LargePyramidDrawsAgainUntilTheTopFits)
{
    // 30 + 3*16 + ... is far too big; then 1, 2, 3, 4 gives the top 1 + 6 + 9 + 4 = 20.
    auto random = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{30, 16, 16, 30, 1, 2, 3, 4});
    ScriptedRandom& script = *random;
    GlobalRandomScope scope(std::move(random));
    Pyramid generator = Generator(50, true);
    EXPECT_EQ(generator.GenerateNumbersLP(), Content(LargeKeys, {1, 2, 3, 4, 3, 5, 7, 8, 12, 20}));
    // Each attempt draws four bottom bricks, so two attempts make eight calls. The middle two are
    // held to 50 / 3 = 16 because each counts three times toward the top.
    EXPECT_EQ(script.calls, (Calls{{1, 50}, {1, 16}, {1, 16}, {1, 50}, {1, 50}, {1, 16}, {1, 16}, {1, 50}}));
}

TEST(Pyramid, MaximumBelowTwentyCountsAsTwenty)
{
    for (std::int64_t max : {10, 0, -5}) {
        SCOPED_TRACE(max);
        auto random = std::make_unique<ScriptedRandom>();
        ScriptedRandom& script = *random;
        GlobalRandomScope scope(std::move(random));
        Pyramid generator = Generator(max, true);
        // The lowest draws: all ones.
        EXPECT_EQ(generator.GenerateNumbersSP(), Content(SmallKeys, {1, 1, 1, 2, 2, 4}));
        // The raise is written back into MaxNumber, so later draws on this generator use 20 as
        // well; for the large pyramid the middle bricks then get 20 / 3 = 6.
        EXPECT_EQ(generator.MaxNumber, 20);
        EXPECT_EQ(script.calls, (Calls{{1, 20}, {1, 10}, {1, 20}}));
        script.calls.clear();
        generator.GenerateNumbersLP();
        EXPECT_EQ(script.calls, (Calls{{1, 20}, {1, 6}, {1, 6}, {1, 20}}));
    }
}

TEST(Pyramid, EveryBrickIsTheSumOfTheTwoBelowAndFitsTheMaximum)
{
    struct Case {
        std::int64_t max;
        bool removeZero;
    };
    const Case cases[] = {
        {20, true}, {20, false}, {50, false}, {1000, true}, {std::numeric_limits<std::int64_t>::max(), false}};
    GlobalRandomScope scope(std::make_unique<Random>(20261212));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        const std::int64_t low = c.removeZero ? 1 : 0;
        Pyramid generator = Generator(c.max, c.removeZero);
        for (int draw = 0; draw < 300; ++draw) {
            const auto s = Values(generator.GenerateNumbersSP(), SmallKeys);
            ASSERT_EQ(s.size(), 6u);
            EXPECT_EQ(s[3], s[0] + s[1]);
            EXPECT_EQ(s[4], s[1] + s[2]);
            EXPECT_EQ(s[5], s[3] + s[4]);
            // Integer division gives the caps: for 50, the small middle brick stops at 25 and the
            // large middle bricks at 16.
            EXPECT_LE(s[1], c.max / 2);
            EXPECT_LE(s[5], c.max);
            for (auto v : s) EXPECT_GE(v, low);

            const auto l = Values(generator.GenerateNumbersLP(), LargeKeys);
            ASSERT_EQ(l.size(), 10u);
            EXPECT_EQ(l[4], l[0] + l[1]);
            EXPECT_EQ(l[5], l[1] + l[2]);
            EXPECT_EQ(l[6], l[2] + l[3]);
            EXPECT_EQ(l[7], l[4] + l[5]);
            EXPECT_EQ(l[8], l[5] + l[6]);
            EXPECT_EQ(l[9], l[7] + l[8]);
            EXPECT_LE(l[1], c.max / 3);
            EXPECT_LE(l[2], c.max / 3);
            EXPECT_LE(l[9], c.max);
            for (auto v : l) EXPECT_GE(v, low);
        }
    }
}

TEST(Pyramid, TheTopReachesTheMaximumAndABrickTheLeastOverManySeededDraws)
{
    struct Case {
        bool large;
        bool removeZero;
    };
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    GlobalRandomScope scope(std::make_unique<Random>(404));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.large ? "large" : "small") << " removeZero " << c.removeZero);
        Pyramid generator = Generator(20, c.removeZero);
        // DrawnSpan keeps the lowest and highest values added. Across 2000 seeded draws, the top
        // must reach 20 and some brick must reach the lower bound, which is 0, or 1 with
        // RemoveZero.
        DrawnSpan tops, bricks;
        for (int draw = 0; draw < 2000; ++draw) {
            const auto values = c.large ? Values(generator.GenerateNumbersLP(), LargeKeys)
                                        : Values(generator.GenerateNumbersSP(), SmallKeys);
            tops.Add(values.back());
            for (std::int64_t value : values) bricks.Add(value);
        }
        EXPECT_EQ(tops.high, 20);
        EXPECT_EQ(bricks.low, c.removeZero ? 1 : 0);
    }
}

TEST(Pyramid, DrawingGivesUpAtTheAttemptLimit)
{
    auto random = std::make_unique<HighRandom>();
    HighRandom& high = *random;
    GlobalRandomScope scope(std::move(random));
    Pyramid generator = Generator(20);
    // HighRandom answers the upper bound, so every small attempt overshoots: 20 + 2*10 + 20 = 60 >
    // 20. The generator throws after AttemptLimit attempts of three draws each, or four each for
    // the large pyramid.
    EXPECT_THROW(generator.GenerateNumbersSP(), GenerationFailed);
    EXPECT_EQ(high.calls, 3 * GenerationFailed::AttemptLimit);
    high.calls = 0;
    EXPECT_THROW(generator.GenerateNumbersLP(), GenerationFailed);
    EXPECT_EQ(high.calls, 4 * GenerationFailed::AttemptLimit);
}

TEST(Pyramid, SmallPatternsByMode)
{
    using Keys = std::vector<std::string>;
    struct Case {
        std::int64_t mode;
        std::vector<std::int64_t> script;
        Calls calls;
        Keys given;
    };
    // Mode 2 draws one of two patterns from 1 to 2, and mode 3 one of six from 3 to 8. Modes 1 and
    // 4 are fixed and draw nothing, and any other mode falls back to mode 1's bottom row.
    const Case cases[] = {
        {1, {}, {}, {"a", "b", "c"}},
        {2, {1}, {{1, 2}}, {"a", "ab", "abbc"}},
        {2, {2}, {{1, 2}}, {"c", "bc", "abbc"}},
        {3, {3}, {{3, 8}}, {"a", "b", "abbc"}},
        {3, {4}, {{3, 8}}, {"b", "c", "abbc"}},
        {3, {5}, {{3, 8}}, {"a", "bc", "abbc"}},
        {3, {6}, {{3, 8}}, {"c", "ab", "abbc"}},
        {3, {7}, {{3, 8}}, {"b", "ab", "abbc"}},
        {3, {8}, {{3, 8}}, {"b", "bc", "abbc"}},
        {4, {}, {}, {"a", "c", "abbc"}},
        {0, {}, {}, {"a", "b", "c"}},
        {5, {}, {}, {"a", "b", "c"}},
        {-1, {}, {}, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        auto random = std::make_unique<ScriptedRandom>(c.script);
        ScriptedRandom& script = *random;
        GlobalRandomScope scope(std::move(random));
        Pyramid generator = Generator(20, false, c.mode);
        EXPECT_EQ(Given(generator.GenerateTasksWithNumbersSP(), SmallKeys), c.given);
        EXPECT_EQ(script.calls, c.calls);
    }
}

TEST(Pyramid, LargePatternsByMode)
{
    using Keys = std::vector<std::string>;
    // Pattern number to its given bricks; 5 and 7 give the same ones.
    const std::vector<Keys> patterns = {
        {"a", "b", "c", "d"},
        {"a", "ab", "abbc", "abbbcccd"},
        {"d", "cd", "bccd", "abbbcccd"},
        {"d", "ab", "bccd", "abbbcccd"},
        {"a", "cd", "abbc", "abbbcccd"},
        {"b", "bc", "abbc", "abbbcccd"},
        {"c", "bc", "abbc", "abbbcccd"},
        {"b", "bc", "abbc", "abbbcccd"},
        {"c", "bc", "bccd", "abbbcccd"},
        {"d", "bc", "abbc", "abbbcccd"},
        {"a", "bc", "bccd", "abbbcccd"},
        {"a", "b", "bc", "abbbcccd"},
        {"c", "d", "bc", "abbbcccd"},
        {"a", "ab", "cd", "abbbcccd"},
        {"d", "ab", "cd", "abbbcccd"},
        {"b", "ab", "cd", "abbbcccd"},
        {"c", "ab", "cd", "abbbcccd"},
        {"a", "c", "abbc", "abbbcccd"},
        {"b", "d", "bccd", "abbbcccd"},
        {"a", "c", "bccd", "abbbcccd"},
        {"b", "d", "abbc", "abbbcccd"},
    };
    // Patterns 0, 1–2, 3–12 and 13–20 belong to modes 1 to 4. Each mode above 1 draws once from
    // its own range, which ranges[mode - 1] gives.
    auto modeOf = [](int pattern) -> std::int64_t {
        return pattern == 0 ? 1 : pattern <= 2 ? 2 : pattern <= 12 ? 3 : 4;
    };
    const std::pair<std::int64_t, std::int64_t> ranges[] = {{0, 0}, {1, 2}, {3, 12}, {13, 20}};
    for (int pattern = 0; pattern < 21; ++pattern) {
        SCOPED_TRACE("pattern " + std::to_string(pattern));
        const std::int64_t mode = modeOf(pattern);
        auto random = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{pattern});
        ScriptedRandom& script = *random;
        GlobalRandomScope scope(std::move(random));
        Pyramid generator = Generator(20, false, mode);
        EXPECT_EQ(Given(generator.GenerateTasksWithNumbersLP(), LargeKeys), patterns[pattern]);
        if (mode == 1) {
            EXPECT_TRUE(script.calls.empty());
        } else {
            EXPECT_EQ(script.calls, (Calls{ranges[mode - 1]}));
        }
    }
    // Modes outside 1 to 4 give pattern 0, the whole bottom row.
    for (std::int64_t mode : {0, 5, -1}) {
        Pyramid generator = Generator(20, false, mode);
        EXPECT_EQ(Given(generator.GenerateTasksWithNumbersLP(), LargeKeys), patterns[0]);
    }
}

TEST(Pyramid, VisibilityTextIsExactToTheByte)
{
    // Small mode 4 takes no draw, so this exact text does not depend on the source; the bricks
    // come in SmallKeys order.
    Pyramid generator = Generator(20, false, 4);
    EXPECT_EQ(generator.GenerateTasksWithNumbersSP(),
              "<field_a_contentvisible>True</field_a_contentvisible>"
              "<field_b_contentvisible>False</field_b_contentvisible>"
              "<field_c_contentvisible>True</field_c_contentvisible>"
              "<field_ab_contentvisible>False</field_ab_contentvisible>"
              "<field_bc_contentvisible>False</field_bc_contentvisible>"
              "<field_abbc_contentvisible>True</field_abbc_contentvisible>");
}

TEST(Pyramid, ASourceOutsideThePatternRangeStillGivesAPattern)
{
    GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{99, -7}));
    Pyramid generator = Generator(20, false, 3);
    // Mode 3 covers 3 to 8. An answer of 99 gives the pattern for 8 and -7 gives the pattern for
    // 3, so answers outside the range land on its nearest end.
    EXPECT_EQ(Given(generator.GenerateTasksWithNumbersSP(), SmallKeys), (std::vector<std::string>{"b", "bc", "abbc"}));
    EXPECT_EQ(Given(generator.GenerateTasksWithNumbersSP(), SmallKeys), (std::vector<std::string>{"a", "b", "abbc"}));
}
