#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exercises/GenerationFailed.h"
#include "exercises/operators/Operator.h"
#include "model/M_TextProcessing.h"
#include "platform/Text.h"
#include "support/GlobalRandomScope.h"
#include "support/ScriptedRandom.h"

namespace {

const std::string EnDash = "\xE2\x80\x93";
const std::string Times = "\xC3\x97";
const char* Keys[] = {"n1", "n2", "n3", "n4", "op1", "op2", "op3", "op4"};

std::string Content(const std::vector<std::string>& values)
{
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += "<field_" + std::string(Keys[i]) + "_content>" + values[i] + "</field_" + Keys[i] + "_content>";
    return text;
}

std::string Visibility(const std::array<bool, 8>& shown)
{
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += "<field_" + std::string(Keys[i]) + "_contentvisible>" + (shown[i] ? "True" : "False") + "</field_" +
                Keys[i] + "_contentvisible>";
    return text;
}

Operator Make(const std::string& operation, std::int64_t maxNumber = 100, std::int64_t minFactor = 2,
              std::int64_t maxFactor = 10, std::int64_t mode = 1)
{
    Operator generator;
    generator.Constructor(nullptr);
    generator.Operation = operation;
    generator.Mode = mode;
    generator.MinNumber = 1;
    generator.MaxNumber = maxNumber;
    generator.MinFactor = minFactor;
    generator.MaxFactor = maxFactor;
    return generator;
}

struct Ring {
    std::int64_t n[4];
    std::string sign[4];
    std::int64_t amount[4];
};

Ring Read(const std::string& content)
{
    Ring ring;
    for (int k = 0; k < 4; ++k) {
        ring.n[k] = *Text::ToInt(M_TextProcessing::ParseXMLKey("field_" + std::string(Keys[k]) + "_content", content));
        const std::string op = M_TextProcessing::ParseXMLKey("field_" + std::string(Keys[4 + k]) + "_content", content);
        for (const std::string& sign : {std::string("+"), EnDash, Times, std::string(":")}) {
            if (op.rfind(sign, 0) == 0) {
                ring.sign[k] = sign;
                ring.amount[k] = *Text::ToInt(op.substr(sign.size()));
            }
        }
    }
    return ring;
}

// Each operation leads exactly from its number to the next, op4 back to n1.
void ExpectCloses(const Ring& ring)
{
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const std::int64_t from = ring.n[k];
        const std::int64_t to = ring.n[(k + 1) % 4];
        const std::int64_t a = ring.amount[k];
        ASSERT_FALSE(ring.sign[k].empty());
        EXPECT_GE(a, 0);
        if (ring.sign[k] == "+") {
            EXPECT_EQ(from + a, to);
        }
        if (ring.sign[k] == EnDash) {
            EXPECT_EQ(from - a, to);
        }
        if (ring.sign[k] == Times) {
            EXPECT_EQ(from * a, to);
        }
        if (ring.sign[k] == ":") {
            ASSERT_GT(a, 0);
            EXPECT_EQ(from % a, 0);
            EXPECT_EQ(from / a, to);
        }
    }
}

}  // namespace

TEST(Operator, WorkedExampleAndItsTurns)
{
    // Pattern 1 of multiplication/division: 3, x4, 12, x2, 24, :4, 6, :2.
    struct Case {
        std::int64_t turn;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {0, {"3", "12", "24", "6", Times + "4", Times + "2", ":4", ":2"}},
        {1, {"12", "24", "6", "3", Times + "2", ":4", ":2", Times + "4"}},
        {3, {"6", "3", "12", "24", ":2", Times + "4", Times + "2", ":4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{1, 4, 2, 4, 2, 3, c.turn});
        ScriptedRandom& script = *source;
        GlobalRandomScope scope(std::move(source));
        auto generator = Make("multiplication/division");
        EXPECT_EQ(generator.GenerateNumbers(), Content(c.values));
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_EQ(script.calls.front(), std::make_pair(std::int64_t{0}, std::int64_t{3}));
        EXPECT_EQ(script.calls.back(), std::make_pair(std::int64_t{0}, std::int64_t{3}));
    }
}

TEST(Operator, AttemptsDrawEveryValueInOrder)
{
    // Each attempt draws all its values before the rules are checked, also
    // the factor that an equation fixes and the rest of a chain already too
    // large; a rejected attempt is drawn again whole.
    struct Case {
        const char* operation;
        std::vector<std::int64_t> script;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        // Pattern 2: f1 2, f2 3, f3 6, f4 4, n1 3 give the ring 3, 6, 2, 12.
        {"multiplication/division", {2, 2, 3, 6, 4, 3, 0}, {"3", "6", "2", "12", Times + "2", ":3", Times + "6", ":4"}},
        // Pattern 2: f4 5 breaks f1·f3 = f2·f4; the next attempt holds.
        {"multiplication/division",
         {2, 2, 3, 6, 5, 3, 2, 3, 6, 4, 3, 0},
         {"3", "6", "2", "12", Times + "2", ":3", Times + "6", ":4"}},
        // Pattern 0: 10 and 10 pass 100 at once, yet f3 and n1 are drawn too.
        {"multiplication/division",
         {0, 10, 10, 2, 2, 2, 2, 2, 2, 0},
         {"2", "4", "8", "16", Times + "2", Times + "2", Times + "2", ":8"}},
        // Pattern 3, the same: f1 10, f2 10, f3 2, n4 2 are one attempt.
        {"multiplication/division",
         {3, 10, 10, 2, 2, 2, 3, 2, 2, 0},
         {"24", "12", "4", "2", ":2", ":3", ":2", Times + "12"}},
        // Mixed pattern 4: n1 10, f1 10 pass 100; f2 and n4 are still drawn.
        {"mixed",
         {4, 10, 10, 2, 50, 2, 3, 2, 12, 0},
         {"2", "6", "12", "12", Times + "3", Times + "2", EnDash + "0", EnDash + "10"}},
        // Mixed pattern 5: n3 10, n4 5, f1 10, f2 10 are one attempt; then
        // n3 2, n4 7, f1 2, f2 3: 12, :2, 6, :3, 2, +5, 7, +5.
        {"mixed", {5, 10, 5, 10, 10, 2, 7, 2, 3, 0}, {"12", "6", "2", "7", ":2", ":3", "+5", "+5"}},
        // Mixed pattern 2: 10, 10 pass 100; f3 and n1 are still drawn.
        {"mixed",
         {2, 10, 10, 2, 2, 2, 2, 2, 2, 0},
         {"2", "4", "8", "16", Times + "2", Times + "2", Times + "2", EnDash + "14"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " pattern " + std::to_string(c.script.front()));
        auto source = std::make_unique<ScriptedRandom>(c.script);
        ScriptedRandom& script = *source;
        GlobalRandomScope scope(std::move(source));
        auto generator = Make(c.operation);
        EXPECT_EQ(generator.GenerateNumbers(), Content(c.values));
        EXPECT_EQ(script.Remaining(), 0u);
    }
}

// A seeded source that answers the pattern draw, the first of a ring, itself.
class PatternFirst : public Random {
public:
    explicit PatternFirst(std::uint64_t seed) : Random(seed) {}
    std::int64_t InRange(std::int64_t low, std::int64_t high) override
    {
        if (!patternDrawn) {
            patternDrawn = true;
            return pattern;
        }
        return Random::InRange(low, high);
    }
    std::int64_t pattern = 0;
    bool patternDrawn = false;
};

TEST(Operator, MultiplicationDivisionRingsAreEquallyLikely)
{
    // Every ring the rules allow, turned every way, from all the values an
    // attempt draws: each must come out about as often as when every value
    // of an attempt is drawn before the rules are checked. Two draws may
    // give the same text (a ring of pattern 2 and that ring turned by two),
    // and such a text is that much more likely.
    const std::int64_t max = 100;
    std::vector<std::int64_t> factors;
    for (std::int64_t f = 2; f <= 10; ++f) factors.push_back(f);
    for (std::int64_t pattern = 0; pattern < 4; ++pattern) {
        SCOPED_TRACE(pattern);
        std::map<std::string, int> expected;
        auto add = [&](std::array<std::int64_t, 4> n, std::array<std::string, 4> op) {
            for (int turn = 0; turn < 4; ++turn) {
                std::vector<std::string> values(8);
                for (int k = 0; k < 4; ++k) {
                    values[k] = std::to_string(n[(k + turn) % 4]);
                    values[4 + k] = op[(k + turn) % 4];
                }
                ++expected[Content(values)];
            }
        };
        auto times = [&](std::int64_t f) { return Times + std::to_string(f); };
        auto by = [&](std::int64_t f) { return ":" + std::to_string(f); };
        for (std::int64_t f1 : factors)
            for (std::int64_t f2 : factors)
                for (std::int64_t f3 : factors)
                    for (std::int64_t f4 : factors)
                        for (std::int64_t x : factors) {
                            // x is n1 in patterns 0 to 2 and n4 in pattern 3;
                            // patterns 0 and 3 draw no f4.
                            if (pattern == 0 && f4 == 2 && x * f1 * f2 * f3 <= max)
                                add({x, x * f1, x * f1 * f2, x * f1 * f2 * f3},
                                    {times(f1), times(f2), times(f3), by(f1 * f2 * f3)});
                            if (pattern == 1 && f1 * f2 == f3 * f4 && f2 != f3 && x * f1 * f2 <= max)
                                add({x, x * f1, x * f1 * f2, x * f1 * f2 / f3}, {times(f1), times(f2), by(f3), by(f4)});
                            if (pattern == 2 && f1 * f3 == f2 * f4 && f1 != f2 && f2 != f3 && f3 != f4 && f1 != f4 &&
                                x * f1 % f2 == 0 && x * f1 <= max && x * f4 <= max)
                                add({x, x * f1, x * f1 / f2, x * f4}, {times(f1), by(f2), times(f3), by(f4)});
                            if (pattern == 3 && f4 == 2 && x * f1 * f2 * f3 <= max)
                                add({x * f3 * f2 * f1, x * f3 * f2, x * f3, x},
                                    {by(f1), by(f2), by(f3), times(f1 * f2 * f3)});
                        }

        auto source = std::make_unique<PatternFirst>(static_cast<std::uint64_t>(40 + pattern));
        PatternFirst& random = *source;
        random.pattern = pattern;
        GlobalRandomScope scope(std::move(source));
        auto generator = Make("multiplication/division");
        const int perRing = 25;
        int ways = 0;
        for (const auto& entry : expected) ways += entry.second;
        const auto draws = static_cast<int>(expected.size()) * perRing;
        std::map<std::string, int> counts;
        for (int i = 0; i < draws; ++i) {
            random.patternDrawn = false;
            ++counts[generator.GenerateNumbers()];
        }
        ASSERT_EQ(counts.size(), expected.size());
        double chiSquare = 0;
        for (const auto& [content, count] : counts) {
            ASSERT_TRUE(expected.count(content)) << content;
            const double mean = static_cast<double>(draws) * expected[content] / ways;
            chiSquare += (count - mean) * (count - mean) / mean;
        }
        // Far beyond chance for equal odds; a ring twice as likely as
        // another would pass it many times over.
        const double freedom = static_cast<double>(expected.size() - 1);
        EXPECT_LT(chiSquare, freedom + 6 * std::sqrt(2 * freedom));
    }
}

TEST(Operator, AdditionSubtractionRedrawsEqualNeighbours)
{
    // 5, 5 are neighbours and drawn again; 5, 9 (n1 and n3 equal) is fine.
    auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{5, 5, 7, 8, 5, 9, 5, 9, 0});
    ScriptedRandom& script = *source;
    GlobalRandomScope scope(std::move(source));
    auto generator = Make("ADDITION/subtraction");
    EXPECT_EQ(generator.GenerateNumbers(), Content({"5", "9", "5", "9", "+4", EnDash + "4", "+4", EnDash + "4"}));
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.calls[0], std::make_pair(std::int64_t{1}, std::int64_t{100}));
}

TEST(Operator, MixedPatternsFromAScript)
{
    struct Case {
        std::vector<std::int64_t> script;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        // Pattern 0: f 3, n1 4, n2 10, n3 1, n4 = 12.
        {{0, 3, 4, 10, 1, 0}, {"4", "10", "1", "12", "+6", EnDash + "9", "+11", ":3"}},
        // Pattern 4: n1 2, x3, x2, n4 12: a "–0" step from 12 to 12.
        {{4, 2, 3, 2, 12, 0}, {"2", "6", "12", "12", Times + "3", Times + "2", EnDash + "0", EnDash + "10"}},
        // Pattern 7: f1 2, n2 5, f3 3, n4 4: 10, :2, 5, +7, 12, :3, 4, +6.
        {{7, 2, 5, 3, 4, 0}, {"10", "5", "12", "4", ":2", "+7", ":3", "+6"}},
    };
    for (const Case& c : cases) {
        auto source = std::make_unique<ScriptedRandom>(c.script);
        GlobalRandomScope scope(std::move(source));
        auto generator = Make("Mixed");
        EXPECT_EQ(generator.GenerateNumbers(), Content(c.values));
    }
}

TEST(Operator, SettingsAreAdjustedOnTheGenerator)
{
    struct Case {
        std::int64_t maxNumber, minFactor, maxFactor;
        std::int64_t expectMax, expectMinFactor, expectMaxFactor;
    };
    const Case cases[] = {
        {40, 7, 3, 100, 2, 10},   {150, 2, 5, 150, 2, 10},   {200, 9, 3, 200, 2, 20},
        {500, 2, 10, 500, 2, 25}, {1000, 0, 0, 1000, 2, 30}, {300, 3, 12, 300, 3, 12},
    };
    GlobalRandomScope scope(std::make_unique<Random>(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxNumber);
        auto generator = Make("multiplication/division", c.maxNumber, c.minFactor, c.maxFactor);
        ExpectCloses(Read(generator.GenerateNumbers()));
        EXPECT_EQ(generator.MaxNumber, c.expectMax);
        EXPECT_EQ(generator.MinFactor, c.expectMinFactor);
        EXPECT_EQ(generator.MaxFactor, c.expectMaxFactor);
    }
}

// How a pattern builds its ring, from the drawn n1 on, before the ring is
// turned. Operations: 'x' times and ':' divided by a factor drawn from the
// factor range, 'X' and '/' the same by a product of factors, 'd' plus or
// minus a difference that is never 0, '~' one that may be 0. Numbers: 'F'
// drawn from the factor range, 'N' from the number range, 'M' a product or
// quotient within the largest number, 'P' a product of two factor draws with
// no bound but theirs.
struct Shape {
    const char* operations;
    const char* numbers;
};

char SignClass(const std::string& sign)
{
    if (sign == Times) return 'x';
    if (sign == ":") return ':';
    return '~';
}

char SignClassOf(char operation)
{
    if (operation == 'X') return 'x';
    if (operation == '/') return ':';
    if (operation == 'd') return '~';
    return operation;
}

// What breaks the shape when the ring was turned by `turn` (field k holds
// ring value (k + turn) mod 4), or nothing. Sets `passedLargest` when a 'P'
// number lies above `max`.
std::string Breaks(const Shape& shape, const Ring& ring, int turn, std::int64_t max, std::int64_t fHigh,
                   bool& passedLargest)
{
    for (int j = 0; j < 4; ++j) {
        const int field = (j - turn + 4) % 4;
        const std::string where = " of ring value " + std::to_string(j + 1);
        if (SignClass(ring.sign[field]) != SignClassOf(shape.operations[j])) return "sign" + where;
        const std::int64_t n = ring.n[field];
        const std::int64_t amount = ring.amount[field];
        switch (shape.numbers[j]) {
        case 'F':
            if (n < 2 || n > fHigh) return "factor-range number" + where;
            break;
        case 'N':
        case 'M':
            if (n < 1 || n > max) return "number outside 1 to the largest" + where;
            break;
        default: break;
        }
        switch (shape.operations[j]) {
        case 'x':
        case ':':
            if (amount < 2 || amount > fHigh) return "factor" + where;
            break;
        case 'd':
            if (amount == 0) return "difference 0" + where;
            break;
        default: break;
        }
    }
    for (int j = 0; j < 4; ++j)
        if (shape.numbers[j] == 'P') passedLargest = passedLargest || ring.n[(j - turn + 4) % 4] > max;
    return "";
}

TEST(Operator, EveryPatternKeepsItsOwnBoundsOverManySeededDraws)
{
    struct Case {
        const char* operation;
        std::vector<Shape> patterns;  // by pattern number
    };
    const Case cases[] = {
        {"addition/subtraction", {{"dddd", "NNNN"}}},
        {"multiplication/division", {{"xxx/", "FMMM"}, {"xx::", "FMMM"}, {"x:x:", "FMMM"}, {":::X", "MMMF"}}},
        {"mixed",
         {{"ddd:", "FNNP"},
          {"dddx", "MNNF"},
          {"xxx~", "FMMM"},
          {":::~", "MMMF"},
          {"xx~~", "FMMN"},
          {"::~~", "MMFN"},
          {"x~x~", "FMFM"},
          {":~:~", "MFMF"}}},
    };
    const std::map<std::int64_t, std::int64_t> largestFactor = {{100, 10}, {200, 20}, {500, 25}, {1000, 30}};
    for (const Case& c : cases) {
        for (const auto& [max, fHigh] : largestFactor) {
            std::set<std::string> contents;
            for (std::size_t pattern = 0; pattern < c.patterns.size(); ++pattern) {
                const Shape& shape = c.patterns[pattern];
                SCOPED_TRACE(std::string(c.operation) + " " + std::to_string(max) + " pattern " +
                             std::to_string(pattern));
                // Addition/subtraction draws no pattern.
                const bool drawsPattern = c.patterns.size() > 1;
                auto source = std::make_unique<PatternFirst>(static_cast<std::uint64_t>(max) + pattern);
                PatternFirst& random = *source;
                random.pattern = static_cast<std::int64_t>(pattern);
                GlobalRandomScope scope(std::move(source));
                auto generator = Make(c.operation, max);
                bool passedLargest = false;
                for (int i = 0; i < 100; ++i) {
                    random.patternDrawn = !drawsPattern;
                    const std::string content = generator.GenerateNumbers();
                    contents.insert(content);
                    const Ring ring = Read(content);
                    ExpectCloses(ring);
                    // The turn is not written; a ring whose signs repeat
                    // after two steps may be read either way.
                    std::string broken = "no turn with the pattern's signs";
                    for (int turn = 0; turn < 4 && !broken.empty(); ++turn) {
                        const std::string reason = Breaks(shape, ring, turn, max, fHigh, passedLargest);
                        if (reason.rfind("sign", 0) != 0) broken = reason;
                    }
                    EXPECT_EQ(broken, "") << content;
                }
                // Only pattern 0 of mixed rings passes the largest number, and
                // it does wherever the square of the largest factor lies above.
                if (std::string(shape.numbers).find('P') != std::string::npos) {
                    EXPECT_EQ(passedLargest, fHigh * fHigh > max);
                }
            }
            // Two draws in three at least give a ring not seen before.
            EXPECT_GT(contents.size() * 3, c.patterns.size() * 100 * 2) << c.operation << " " << max;
        }
    }
}

TEST(Operator, EveryMixedPatternsProductsReachTheLargestNumberOverManySeededDraws)
{
    // Each pattern holds its products to the largest number, and reaches it.
    for (std::int64_t pattern = 0; pattern < 8; ++pattern) {
        SCOPED_TRACE(pattern);
        auto source = std::make_unique<PatternFirst>(static_cast<std::uint64_t>(60 + pattern));
        PatternFirst& random = *source;
        random.pattern = pattern;
        GlobalRandomScope scope(std::move(source));
        auto generator = Make("mixed");
        std::int64_t largest = 0;
        for (int i = 0; i < 2000; ++i) {
            random.patternDrawn = false;
            const Ring ring = Read(generator.GenerateNumbers());
            // The products: what a times sign leads to, what a divided-by
            // sign leads from.
            for (int k = 0; k < 4; ++k) {
                if (ring.sign[k] == Times) largest = std::max(largest, ring.n[(k + 1) % 4]);
                if (ring.sign[k] == ":") largest = std::max(largest, ring.n[k]);
            }
        }
        EXPECT_EQ(largest, 100);
    }
}

TEST(Operator, UnknownOperationWritesZerosAndOnlyTurns)
{
    auto source = std::make_unique<ScriptedRandom>();
    ScriptedRandom& script = *source;
    GlobalRandomScope scope(std::move(source));
    for (const char* operation : {"", "division", "mixed "}) {
        auto generator = Make(operation);
        EXPECT_FALSE(generator.KnowsOperation());
        EXPECT_EQ(generator.GenerateNumbers(), Content({"0", "0", "0", "0", "0", "0", "0", "0"}));
    }
    EXPECT_EQ(script.calls.size(), 3u);
}

TEST(Operator, SettingsWithoutARingGiveUp)
{
    GlobalRandomScope scope(std::make_unique<Random>(8));
    // One number only: every neighbour pair is equal.
    auto single = Make("addition/subtraction", 150);
    single.MinNumber = 150;
    EXPECT_THROW(single.GenerateNumbers(), GenerationFailed);
    // A factor range whose lower end lies above its upper end.
    auto reversed = Make("multiplication/division", 150, 50, 10);
    EXPECT_THROW(reversed.GenerateNumbers(), GenerationFailed);
}

TEST(Operator, DocumentValuesBringNoDivisionByZeroOrOverflow)
{
    GlobalRandomScope scope(std::make_unique<Random>(21));
    // Factor 0 and negative numbers are kept out of the ring.
    auto zero = Make("mixed", 150, -4, 10);
    zero.MinNumber = -50;
    for (int i = 0; i < 200; ++i) {
        const Ring ring = Read(zero.GenerateNumbers());
        ExpectCloses(ring);
        for (int k = 0; k < 4; ++k) EXPECT_GE(ring.n[k], 0);
    }
    // Products that would overflow count as too large.
    auto huge = Make("mixed", 150, 2, std::numeric_limits<std::int64_t>::max());
    for (int i = 0; i < 20; ++i) {
        try {
            ExpectCloses(Read(huge.GenerateNumbers()));
        } catch (const GenerationFailed&) {
        }
    }
}

TEST(Operator, BlanksByMode)
{
    struct Case {
        std::int64_t mode;
        std::vector<std::int64_t> script;
        std::array<bool, 8> shown;
    };
    const Case cases[] = {
        {1, {}, {true, true, true, true, false, false, false, false}},
        {2, {0}, {true, false, false, false, true, true, true, true}},
        {2, {3}, {false, false, false, true, true, true, true, true}},
        {3, {0}, {true, false, false, false, true, true, true, false}},
        {3, {35}, {true, true, false, true, false, false, true, false}},
        {3, {22}, {true, false, true, false, true, false, true, false}},
        {0, {}, {}},
        {4, {}, {}},
        {-1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto source = std::make_unique<ScriptedRandom>(c.script);
        ScriptedRandom& script = *source;
        GlobalRandomScope scope(std::move(source));
        auto generator = Make("mixed", 100, 2, 10, c.mode);
        EXPECT_EQ(generator.GenerateTasksWithNumbers(), Visibility(c.shown));
        EXPECT_EQ(script.calls.size(), c.script.size());
    }
}

TEST(Operator, ModeThreeSetsAreDistinctAndTurnIntoEachOther)
{
    std::set<std::array<bool, 8>> sets;
    for (std::int64_t s = 0; s <= 35; ++s) {
        GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{s}));
        const std::string text = Make("mixed", 100, 2, 10, 3).GenerateTasksWithNumbers();
        std::array<bool, 8> shown{};
        for (int i = 0; i < 8; ++i)
            shown[i] = M_TextProcessing::IsVisible(
                M_TextProcessing::ParseXMLKey("field_" + std::string(Keys[i]) + "_contentvisible", text));
        EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 4) << s;
        sets.insert(shown);
    }
    EXPECT_EQ(sets.size(), 36u);
    for (const auto& set : sets) {
        std::array<bool, 8> turned{};
        for (int k = 0; k < 4; ++k) {
            turned[(k + 1) % 4] = set[k];
            turned[4 + (k + 1) % 4] = set[4 + k];
        }
        EXPECT_TRUE(sets.count(turned));
    }
}
