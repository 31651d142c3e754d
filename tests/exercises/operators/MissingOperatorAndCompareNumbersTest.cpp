#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "exercises/GenerationFailed.h"
#include "exercises/operators/CompareNumbers.h"
#include "exercises/operators/MissingOperator.h"
#include "model/M_TextProcessing.h"
#include "platform/Text.h"
#include "support/DrawnSpan.h"
#include "support/GlobalRandomScope.h"
#include "support/ScriptedRandom.h"

namespace {

const std::string EmDash = "\xE2\x80\x94";
const std::string Times = "\xC3\x97";
const char* Keys[] = {"n1", "op1", "n2", "op2", "n3", "op3", "n4"};

std::string Content(const std::vector<std::string>& values)
{
    std::string text;
    for (int i = 0; i < 7; ++i)
        text += "<field_" + std::string(Keys[i]) + "_content>" + values[i] + "</field_" + Keys[i] + "_content>";
    return text;
}

std::string Visibility(const std::vector<bool>& shown)
{
    std::string text;
    for (int i = 0; i < 7; ++i)
        text += "<field_" + std::string(Keys[i]) + "_contentvisible>" + (shown[i] ? "True" : "False") + "</field_" +
                Keys[i] + "_contentvisible>";
    return text;
}

std::vector<std::string> Values(const std::string& content)
{
    std::vector<std::string> values;
    for (const char* key : Keys)
        values.push_back(M_TextProcessing::ParseXMLKey("field_" + std::string(key) + "_content", content));
    return values;
}

template <class Generator>
Generator Make(const std::string& type, std::int64_t maxNumber, bool removeZero = false, std::int64_t mode = 1)
{
    Generator generator;
    generator.Constructor(nullptr);
    generator.Type = type;
    generator.Mode = mode;
    generator.MaxNumber = maxNumber;
    generator.RemoveZero = removeZero;
    return generator;
}

// --- An independent check of an equation ----------------------------------

// Value of x op y, or nothing when it leaves the whole numbers from 0.
std::optional<std::int64_t> Apply(std::int64_t x, const std::string& op, std::int64_t y)
{
    if (op == "+") return x + y;
    if (op == EmDash) return x - y >= 0 ? std::optional(x - y) : std::nullopt;
    if (op == Times) return x * y;
    if (op == ":") return y != 0 && x % y == 0 ? std::optional(x / y) : std::nullopt;
    return std::nullopt;
}

bool Strong(const std::string& op)
{
    return op == Times || op == ":";
}

// a op b op c, times and divided by first, otherwise left to right; nothing
// when a step goes beyond largest.
std::optional<std::int64_t> Evaluate(std::int64_t a, const std::string& op1, std::int64_t b, const std::string& op2,
                                     std::int64_t c, std::int64_t largest = std::numeric_limits<std::int64_t>::max())
{
    const bool rightFirst = Strong(op2) && !Strong(op1);
    const auto first = rightFirst ? Apply(b, op2, c) : Apply(a, op1, b);
    if (!first || *first > largest) return std::nullopt;
    const auto value = rightFirst ? Apply(a, op1, *first) : Apply(*first, op2, c);
    if (!value || *value > largest) return std::nullopt;
    return value;
}

const std::string SignTexts[4] = {"+", EmDash, Times, ":"};

int SignCode(const std::string& sign)
{
    if (sign == "+") return 0;
    if (sign == EmDash) return 1;
    if (sign == Times) return 2;
    return 3;
}

// What each of a, b, c, d is in the rule that a pair of signs selects, in
// the order plus, minus, times, divided by (op1 and op2 of a chain, op1 and
// op3 of a balance): 'N' a number from least to largest, 'R' the result of a
// chain (0 after a subtraction), 'F' a factor from least to the factor
// maximum, 'D' a divisor from 1 to the factor maximum, 'Q' a dividend whose
// quotient by the next number lies from least to the factor maximum.
const char* const ChainRoles[16] = {
    "NNNR", "NNNR", "NFFR", "NQDR",  // + +, + -, + x, + :
    "NNNR", "NNNR", "NFFR", "NQDR",  // - +, - -, - x, - :
    "FFNR", "FFNR", "FFFR", "FFDF",  // x +, x -, x x, x :
    "QDNR", "QDNR", "QDFR", "QDDD",  // : +, : -, : x, : :
};
const char* const BalanceRoles[16] = {
    "NNNN", "NNNN", "NNFF", "NNQD",  // + +, + -, + x, + :
    "NNNN", "NNNN", "NNFF", "NNQD",  // - +, - -, - x, - :
    "FFNN", "FFNN", "FFFF", "FFQD",  // x +, x -, x x, x :
    "QDNN", "QDNN", "QDFF", "QDQD",  // : +, : -, : x, : :
};

// The factor maximum of a largest number; one the settings do not offer
// takes that of the offered one below it.
std::int64_t FactorMaximum(std::int64_t largest)
{
    return largest >= 200 ? 20 : 10;
}

// Whether n[i] keeps its role (ChainRoles, BalanceRoles).
bool KeepsRole(char role, const std::int64_t* n, int i, std::int64_t least, std::int64_t largest)
{
    const std::int64_t factorMax = FactorMaximum(largest);
    switch (role) {
    case 'N': return n[i] >= least && n[i] <= largest;
    case 'R': return n[i] >= 0 && n[i] <= largest;
    case 'F': return n[i] >= least && n[i] <= factorMax;
    case 'D': return n[i] >= 1 && n[i] <= factorMax;
    default:  // 'Q', divided by the next number
        return n[i] >= least && n[i] <= largest && n[i + 1] > 0 && n[i] % n[i + 1] == 0 && n[i] / n[i + 1] >= least &&
               n[i] / n[i + 1] <= factorMax;
    }
}

// The equation the content states holds, and every number keeps the range
// its rule gives it.
void ExpectSound(const std::string& content, bool balance, std::int64_t least, std::int64_t largest)
{
    SCOPED_TRACE(content);
    const auto v = Values(content);
    std::int64_t n[4];
    for (int i = 0; i < 4; ++i) {
        const auto value = Text::ToInt(v[2 * i]);
        ASSERT_TRUE(value.has_value());
        n[i] = *value;
    }
    const int rule = SignCode(v[1]) * 4 + SignCode(balance ? v[5] : v[3]);
    const char* roles = balance ? BalanceRoles[rule] : ChainRoles[rule];
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(KeepsRole(roles[i], n, i, least, largest)) << "number "
                                                               << "abcd"[i] << " as " << roles[i];
    if (balance) {
        EXPECT_EQ(v[3], "=");
        const auto left = Apply(n[0], v[1], n[1]);
        const auto right = Apply(n[2], v[5], n[3]);
        ASSERT_TRUE(left && right);
        EXPECT_EQ(*left, *right);
        EXPECT_LE(*left, largest);
    } else {
        EXPECT_EQ(v[5], "=");
        const auto value = Evaluate(n[0], v[1], n[1], v[3], n[2]);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, n[3]);
    }
}

const std::string PlusMinusChain = "a + b - c = d";
const std::string FourSignChain = "a - b : c = d";
const std::string Balance = "a + b = c\xC3\x97 d";

}  // namespace

// --- Missing operators -----------------------------------------------------

TEST(MissingOperator, WorkedExamplesFromAScript)
{
    struct Case {
        std::string type;
        std::vector<std::int64_t> script;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        // minus, minus: 9 - 4 - 5 = 0
        {PlusMinusChain, {1, 1, 9, 4, 5}, {"9", EmDash, "4", EmDash, "5", "=", "0"}},
        // plus, minus: the first attempt 15 + 9 is too large, then 7 + 8 - 5 = 10
        {PlusMinusChain, {0, 1, 15, 9, 7, 8, 5}, {"7", "+", "8", EmDash, "5", "=", "10"}},
        // divided by, plus: divisor 7, quotient 0, a = 0, c = 3: 0 : 7 + 3 = 3
        {FourSignChain, {3, 0, 7, 0, 3}, {"0", ":", "7", "+", "3", "=", "3"}},
        // minus, divided by: 3 - 12 : 3 is drawn again; then 9 - 6 : 3 = 7
        {FourSignChain, {1, 3, 3, 4, 3, 3, 2, 9}, {"9", EmDash, "6", ":", "3", "=", "7"}},
        // balance times, times: 2 x 6 = 2 x 6 is drawn again (a = c); then 2 x 6 = 3 x 4
        {Balance, {2, 2, 2, 6, 2, 6, 2, 6, 3, 4}, {"2", Times, "6", "=", "3", Times, "4"}},
        // balance plus, divided by: d 4, q 5, c 20, a 2: 2 + 3 = 20 : 4
        {Balance, {0, 3, 4, 5, 2}, {"2", "+", "3", "=", "20", ":", "4"}},
    };
    for (const Case& c : cases) {
        auto source = std::make_unique<ScriptedRandom>(c.script);
        ScriptedRandom& script = *source;
        GlobalRandomScope scope(std::move(source));
        auto generator = Make<MissingOperator>(c.type, 20);
        EXPECT_EQ(generator.GenerateNumbers(), Content(c.values));
        EXPECT_EQ(script.Remaining(), 0u);
    }
}

TEST(MissingOperator, DrawRangesFollowTheLargestNumber)
{
    struct Case {
        std::int64_t maxNumber;
        bool removeZero;
        std::int64_t largest;
        std::int64_t factorMax;
    };
    // Largest numbers the settings do not offer take the factor maximum of
    // the offered one below them.
    const Case cases[] = {{10, false, 20, 10},  {-5, true, 20, 10},    {50, false, 50, 10},
                          {100, true, 100, 10}, {200, false, 200, 20}, {400, true, 400, 20},
                          {30, false, 30, 10},  {199, true, 199, 10},  {1000, false, 1000, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxNumber);
        // times, plus: a and b are factors, c a number.
        auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{2, 0, 2, 2, 3});
        ScriptedRandom& script = *source;
        GlobalRandomScope scope(std::move(source));
        auto generator = Make<MissingOperator>(FourSignChain, c.maxNumber, c.removeZero);
        generator.GenerateNumbers();
        EXPECT_EQ(generator.MaxNumber, c.largest);
        const std::int64_t least = c.removeZero ? 1 : 0;
        ASSERT_EQ(script.calls.size(), 5u);
        EXPECT_EQ(script.calls[2], std::make_pair(least, c.factorMax));
        EXPECT_EQ(script.calls[3], std::make_pair(least, c.factorMax));
        EXPECT_EQ(script.calls[4], std::make_pair(least, c.largest));
    }
}

TEST(MissingOperator, EveryEquationHoldsOverManySeededDraws)
{
    // The offered largest numbers, and two that only a document may hold:
    // those too make every form's equations, products and divisions included.
    const std::int64_t largest[] = {20, 50, 100, 200, 400, 30, 1000};
    for (const std::string& type : {PlusMinusChain, FourSignChain, Balance}) {
        for (std::int64_t max : largest) {
            for (bool removeZero : {false, true}) {
                SCOPED_TRACE(type + " " + std::to_string(max) + (removeZero ? " without 0" : ""));
                GlobalRandomScope scope(std::make_unique<Random>(static_cast<std::uint64_t>(max) * 7 + removeZero));
                auto generator = Make<MissingOperator>(type, max, removeZero);
                std::set<std::string> signs;
                for (int i = 0; i < 300; ++i) {
                    const std::string content = generator.GenerateNumbers();
                    ExpectSound(content, type == Balance, removeZero ? 1 : 0, max);
                    const auto v = Values(content);
                    signs.insert(v[1]);
                    if (type == PlusMinusChain) {
                        EXPECT_TRUE(v[1] == "+" || v[1] == EmDash);
                        EXPECT_TRUE(v[3] == "+" || v[3] == EmDash);
                    }
                }
                EXPECT_EQ(signs.size(), type == PlusMinusChain ? 2u : 4u);
            }
        }
    }
}

namespace {

// The span of each of a, b, c and d.
using Edges = std::array<DrawnSpan, 4>;

void Add(Edges& edges, const std::int64_t* n)
{
    for (int i = 0; i < 4; ++i) edges[static_cast<std::size_t>(i)].Add(n[i]);
}

// The edges of every equation a rule allows, found by trying every value of
// each number's role: the equation holds, each number keeps its role, no
// step of it goes below 0 or beyond the largest number, and a balance of one
// sign has a first number on each side that differ.
Edges AllowedEdges(bool balance, int rule, std::int64_t least, std::int64_t largest)
{
    const char* roles = balance ? BalanceRoles[rule] : ChainRoles[rule];
    const std::string& op1 = SignTexts[rule / 4];
    const std::string& op2 = SignTexts[rule % 4];
    const std::int64_t factorMax = FactorMaximum(largest);
    // A balance of one sign on both sides would read the same on both with
    // a = c: its two sides differ there.
    const bool sameSigns = rule / 4 == rule % 4;
    // A dividend across from a subtraction leaves room for the least
    // number beside it there (a : b = c − d, a − b = c : d).
    const int dividend = rule == 3 * 4 + 1 ? 0 : rule == 1 * 4 + 3 ? 2 : -1;
    auto from = [&](int i) { return roles[i] == 'R' ? 0 : roles[i] == 'D' ? 1 : least; };
    auto to = [&](int i) { return roles[i] == 'F' || roles[i] == 'D' ? factorMax : largest; };
    auto keepsRoles = [&](const std::int64_t* n) {
        for (int i = 0; i < 4; ++i)
            if (!KeepsRole(roles[i], n, i, least, largest)) return false;
        return true;
    };
    Edges edges;
    std::int64_t n[4];
    for (n[0] = from(0); n[0] <= to(0); ++n[0])
        for (n[1] = from(1); n[1] <= to(1); ++n[1]) {
            if (!balance) {
                for (n[2] = from(2); n[2] <= to(2); ++n[2]) {
                    const auto d = Evaluate(n[0], op1, n[1], op2, n[2], largest);
                    if (!d) continue;
                    n[3] = *d;
                    if (keepsRoles(n)) Add(edges, n);
                }
                continue;
            }
            const auto left = Apply(n[0], op1, n[1]);
            if (!left || *left > largest) continue;
            for (n[2] = from(2); n[2] <= to(2); ++n[2])
                for (n[3] = from(3); n[3] <= to(3); ++n[3])
                    if (Apply(n[2], op2, n[3]) == left && keepsRoles(n) && (!sameSigns || n[0] != n[2]) &&
                        (dividend < 0 || n[dividend] <= largest - least))
                        Add(edges, n);
        }
    return edges;
}

}  // namespace

TEST(MissingOperator, EveryRuleDrawsTheEdgesOfWhatItAllows)
{
    // A chain's result is 0 wherever its last step subtracts, each number
    // reaches the least and the largest value its rule leaves it, with 0
    // drawn and without.
    const std::int64_t largest = 20;
    const int draws = 50000;
    for (const std::string& type : {PlusMinusChain, FourSignChain, Balance}) {
        for (bool removeZero : {false, true}) {
            SCOPED_TRACE(type + (removeZero ? " without 0" : ""));
            const bool balance = type == Balance;
            const std::int64_t least = removeZero ? 1 : 0;
            GlobalRandomScope scope(std::make_unique<EdgeLeaningRandom>(removeZero ? 77 : 78));
            auto generator = Make<MissingOperator>(type, largest, removeZero);
            Edges drawn[16];
            for (int k = 0; k < draws; ++k) {
                const auto v = Values(generator.GenerateNumbers());
                std::int64_t n[4];
                for (int i = 0; i < 4; ++i) n[i] = *Text::ToInt(v[2 * i]);
                Add(drawn[SignCode(v[1]) * 4 + SignCode(balance ? v[5] : v[3])], n);
            }
            for (int rule = 0; rule < 16; ++rule) {
                if (type == PlusMinusChain && (rule / 4 > 1 || rule % 4 > 1)) continue;
                SCOPED_TRACE("signs " + SignTexts[rule / 4] + " " + SignTexts[rule % 4]);
                EXPECT_EQ(drawn[rule], AllowedEdges(balance, rule, least, largest));
            }
        }
    }
}

TEST(MissingOperator, TypeIsMatchedWithoutRegardToCase)
{
    GlobalRandomScope scope(std::make_unique<Random>(5));
    auto generator = Make<MissingOperator>("A + B = C\xC3\x97 D", 100);
    EXPECT_TRUE(generator.KnowsType());
    ExpectSound(generator.GenerateNumbers(), true, 0, 100);
}

TEST(MissingOperator, UnknownTypeGivesZerosAndDrawsOnlyTheVisibilityCoin)
{
    auto source = std::make_unique<ScriptedRandom>();
    ScriptedRandom& script = *source;
    GlobalRandomScope scope(std::move(source));
    for (const char* type : {"", "a + b - c = d ", "a + b = c \xC3\x97 d"}) {
        auto generator = Make<MissingOperator>(type, 20);
        EXPECT_FALSE(generator.KnowsType());
        EXPECT_EQ(generator.GenerateNumbers(), Content({"0", "+", "0", "+", "0", "+", "0"}));
        EXPECT_EQ(generator.GenerateTasksWithNumbers(), Visibility({true, false, true, false, true, false, true}));
    }
    EXPECT_EQ(script.calls.size(), 3u);
}

TEST(MissingOperator, BlanksByTypeModeAndCoin)
{
    struct Case {
        std::string type;
        std::int64_t mode;
        std::int64_t coin;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {PlusMinusChain, 1, 0, {true, true, true, false, true, true, true}},
        {PlusMinusChain, 1, 1, {true, false, true, true, true, true, true}},
        {PlusMinusChain, 2, 0, {true, false, true, false, true, true, true}},
        {FourSignChain, 1, 0, {true, true, true, false, true, true, true}},
        {FourSignChain, 2, 1, {true, false, true, false, true, true, true}},
        {Balance, 1, 0, {true, true, true, true, true, false, true}},
        {Balance, 1, 1, {true, false, true, true, true, true, true}},
        {Balance, 2, 0, {true, false, true, true, true, false, true}},
        // Other modes hide all three signs, the equals sign included.
        {Balance, 0, 0, {true, false, true, false, true, false, true}},
        {PlusMinusChain, 3, 1, {true, false, true, false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " mode " + std::to_string(c.mode));
        auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{c.coin});
        ScriptedRandom& script = *source;
        GlobalRandomScope scope(std::move(source));
        auto generator = Make<MissingOperator>(c.type, 20, false, c.mode);
        EXPECT_EQ(generator.GenerateTasksWithNumbers(), Visibility(c.shown));
        ASSERT_EQ(script.calls.size(), 1u);
        EXPECT_EQ(script.calls[0], std::make_pair(std::int64_t{0}, std::int64_t{1}));
    }
}

TEST(MissingOperator, PlusAndMinusHoldWithAHugeLargestNumber)
{
    GlobalRandomScope scope(std::make_unique<Random>(11));
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    auto generator = Make<MissingOperator>(PlusMinusChain, huge);
    for (int i = 0; i < 50; ++i) ExpectSound(generator.GenerateNumbers(), false, 0, huge);
}

TEST(MissingOperator, AnImpossibleRuleGivesUpAfterItsBound)
{
    // times, divided by, with a script that keeps a x b = 4 and c x d = 1.
    auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{2, 3});
    ScriptedRandom& script = *source;
    for (int i = 0; i < 100000; ++i) {
        script.Push(2);
        script.Push(2);
        script.Push(1);
        script.Push(1);
    }
    GlobalRandomScope scope(std::move(source));
    auto generator = Make<MissingOperator>(FourSignChain, 20, true);
    EXPECT_THROW(generator.GenerateNumbers(), GenerationFailed);
}

// --- Comparisons -----------------------------------------------------------

TEST(CompareNumbers, WorkedExamplesFromAScript)
{
    struct Case {
        std::string type;
        std::vector<std::int64_t> script;
        std::vector<std::string> values;
    };
    const Case cases[] = {
        {"a + b > c", {1, 9, 4, 6}, {"9", EmDash, "4", "<", "6", "+", "0"}},
        {"a > b", {7, 7}, {"7", "=", "7", "+", "0", "+", "0"}},
        {"a > b", {8, 3}, {"8", ">", "3", "+", "0", "+", "0"}},
        // plus: 9 + 5 exceeds 10 and is drawn again
        {"a > b + c", {0, 6, 9, 5, 2, 3}, {"6", ">", "2", "+", "3", "+", "0"}},
        // minus then plus: 3 - 4 is drawn again
        {"A + B > C + D", {1, 0, 3, 4, 8, 2, 1, 5}, {"8", EmDash, "2", "=", "1", "+", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto source = std::make_unique<ScriptedRandom>(c.script);
        ScriptedRandom& script = *source;
        GlobalRandomScope scope(std::move(source));
        auto generator = Make<CompareNumbers>(c.type, 10);
        EXPECT_EQ(generator.GenerateNumbers(), Content(c.values));
        EXPECT_EQ(script.Remaining(), 0u);
    }
}

TEST(CompareNumbers, TermsStayWithinTheRangeAndTheRelationIsRight)
{
    for (const char* type : {"a > b", "a + b > c", "a > b + c", "a + b > c + d"}) {
        for (bool removeZero : {false, true}) {
            SCOPED_TRACE(std::string(type) + (removeZero ? " without 0" : ""));
            GlobalRandomScope scope(std::make_unique<Random>(removeZero ? 3 : 4));
            auto generator = Make<CompareNumbers>(type, 20, removeZero);
            std::set<std::string> relations;
            for (int i = 0; i < 400; ++i) {
                const auto v = Values(generator.GenerateNumbers());
                std::int64_t n[4];
                for (int k = 0; k < 4; ++k) n[k] = *Text::ToInt(v[2 * k]);
                auto term = [&](int first, const std::string& op) {
                    const std::int64_t value = op == "+" ? n[first] + n[first + 1] : n[first] - n[first + 1];
                    EXPECT_LE(value, 20);
                    EXPECT_GE(value, removeZero ? 1 : 0);
                    return value;
                };
                std::int64_t left = n[0], right = n[1];
                std::string relation = v[1];
                if (std::string(type) == "a + b > c") left = term(0, v[1]), right = n[2], relation = v[3];
                if (std::string(type) == "a > b + c") right = term(1, v[3]);
                if (std::string(type) == "a + b > c + d") left = term(0, v[1]), right = term(2, v[5]), relation = v[3];
                EXPECT_EQ(relation, left < right ? "<" : left > right ? ">" : "=");
                relations.insert(relation);
                // Every number of the form, alone or in a pair, is drawn
                // from the whole range.
                const std::string form = type;
                const int numbers = form == "a > b" ? 2 : form == "a + b > c + d" ? 4 : 3;
                for (int k = 0; k < numbers; ++k) {
                    EXPECT_GE(n[k], removeZero ? 1 : 0);
                    EXPECT_LE(n[k], 20);
                }
            }
            EXPECT_EQ(relations.size(), 3u);
        }
    }
}

TEST(CompareNumbers, EachTermReachesTheEdgesOfItsRange)
{
    // A sum of two numbers from the least reaches the largest number, a
    // difference the least; each with 0 drawn and without.
    struct Case {
        const char* type;
        std::vector<int> terms;  // the first number of each term of two
        bool removeZero;
        DrawnSpan sum, difference;
    };
    const Case cases[] = {
        {"a + b > c", {0}, false, Span(0, 20), Span(0, 20)},
        {"a + b > c", {0}, true, Span(2, 20), Span(1, 19)},
        {"a > b + c", {1}, false, Span(0, 20), Span(0, 20)},
        {"a > b + c", {1}, true, Span(2, 20), Span(1, 19)},
        {"a + b > c + d", {0, 2}, false, Span(0, 20), Span(0, 20)},
        {"a + b > c + d", {0, 2}, true, Span(2, 20), Span(1, 19)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.removeZero ? " without 0" : ""));
        GlobalRandomScope scope(std::make_unique<Random>(c.removeZero ? 31 : 32));
        auto generator = Make<CompareNumbers>(c.type, 20, c.removeZero);
        DrawnSpan sum, difference;
        for (int i = 0; i < 3000; ++i) {
            const auto v = Values(generator.GenerateNumbers());
            std::int64_t n[4];
            for (int k = 0; k < 4; ++k) n[k] = *Text::ToInt(v[2 * k]);
            for (int first : c.terms) {
                if (v[2 * first + 1] == "+") sum.Add(n[first] + n[first + 1]);
                else difference.Add(n[first] - n[first + 1]);
            }
        }
        EXPECT_EQ(sum, c.sum);
        EXPECT_EQ(difference, c.difference);
    }
}

TEST(CompareNumbers, SmallLargestNumberIsRaisedOnTheGeneratorOnly)
{
    for (std::int64_t max : {0, 5, -3}) {
        auto source = std::make_unique<ScriptedRandom>();
        ScriptedRandom& script = *source;
        GlobalRandomScope scope(std::move(source));
        auto generator = Make<CompareNumbers>("a > b", max, true);
        generator.GenerateNumbers();
        EXPECT_EQ(generator.MaxNumber, 10);
        EXPECT_EQ(script.calls[0], std::make_pair(std::int64_t{1}, std::int64_t{10}));
    }
}

TEST(CompareNumbers, VisibilityByType)
{
    struct Case {
        const char* type;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"a > b", {true, false, true, false, false, false, false}},
        {"a + b > c", {true, true, true, false, true, false, false}},
        {"a > b + c", {true, false, true, true, true, false, false}},
        {"a + b > c + d", {true, true, true, false, true, true, true}},
        {"", {false, false, false, false, false, false, false}},
        {"a < b", {false, false, false, false, false, false, false}},
    };
    auto source = std::make_unique<ScriptedRandom>();
    ScriptedRandom& script = *source;
    GlobalRandomScope scope(std::move(source));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto generator = Make<CompareNumbers>(c.type, 10);
        EXPECT_EQ(generator.GenerateTasksWithNumbers(), Visibility(c.shown));
    }
    EXPECT_TRUE(script.calls.empty());
}

TEST(CompareNumbers, UnknownTypeGivesZerosWithoutDrawing)
{
    auto source = std::make_unique<ScriptedRandom>();
    ScriptedRandom& script = *source;
    GlobalRandomScope scope(std::move(source));
    auto generator = Make<CompareNumbers>("a >= b", 10);
    EXPECT_FALSE(generator.KnowsType());
    EXPECT_EQ(generator.GenerateNumbers(), Content({"0", "+", "0", "+", "0", "+", "0"}));
    EXPECT_TRUE(script.calls.empty());
}

TEST(CompareNumbers, HugeRangeNeverOverflows)
{
    GlobalRandomScope scope(std::make_unique<Random>(9));
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    auto generator = Make<CompareNumbers>("a + b > c + d", huge);
    for (int i = 0; i < 100; ++i) {
        const auto v = Values(generator.GenerateNumbers());
        for (int k = 0; k < 4; ++k) EXPECT_GE(*Text::ToInt(v[2 * k]), 0);
        if (v[1] == "+") {
            EXPECT_LE(*Text::ToInt(v[0]), huge - *Text::ToInt(v[2]));
        }
    }
}
