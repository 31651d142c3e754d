/*
 * Tests the four row-arithmetic generators by setting their fields, calling GenerateNumbers and
 * then GenerateTasksWithNumbers, and comparing the texts with exact expectations. Type chooses the
 * form of the equation and its operator, Mode chooses which number is hidden, and the generator
 * adjusts its own range fields before drawing, so the tests read those fields back. ScriptedRandom
 * records each requested range and answers from a script, which lets the tests trace rejected
 * pairs, range bounds and the attempt limit. AllContents walks every pair a range allows and
 * counts the distinct equations.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exercises/GenerationFailed.h"
#include "exercises/row_arithmetic/AdditionN.h"
#include "exercises/row_arithmetic/DivisionN.h"
#include "exercises/row_arithmetic/MultiplicationN.h"
#include "exercises/row_arithmetic/SubtractionN.h"
#include "model/M_TextProcessing.h"
#include "support/GlobalRandomScope.h"
#include "support/ScriptedRandom.h"

namespace {

constexpr const char* EmDash = "\xE2\x80\x94";
constexpr const char* Times = "\xC3\x97";

enum class Kind { Addition, Subtraction, Multiplication, Division };

// The defaults give an empty, unrecognised type, Mode 1 and ranges up to 10 with nothing removed;
// tests override only what they check.
struct Settings {
    std::string type = {};
    std::int64_t mode = 1;
    std::int64_t maxNumber = 10;
    std::int64_t minFactor = 0;
    std::int64_t maxFactor = 10;
    bool removeZero = false;
    bool removeOne = false;
    bool removeTen = false;
};

struct Drawn {
    std::string content;
    std::string visibility;
    // The generator's own settings after the draw.
    std::int64_t maxNumber = 0;
    std::int64_t minFactor = 0;
    std::int64_t maxFactor = 0;
};

// Reading MaxNumber, MinFactor and MaxFactor back after both calls shows any raise or clamp the
// generator applied to itself.
template <class Generator>
Drawn DrawWith(const Settings& s)
{
    Generator generator;
    generator.Constructor(nullptr);
    generator.Type = s.type;
    generator.Mode = s.mode;
    generator.MaxNumber = s.maxNumber;
    generator.MinFactor = s.minFactor;
    generator.MaxFactor = s.maxFactor;
    generator.RemoveZero = s.removeZero;
    generator.RemoveOne = s.removeOne;
    generator.RemoveTen = s.removeTen;
    Drawn drawn;
    drawn.content = generator.GenerateNumbers();
    drawn.visibility = generator.GenerateTasksWithNumbers();
    drawn.maxNumber = generator.MaxNumber;
    drawn.minFactor = generator.MinFactor;
    drawn.maxFactor = generator.MaxFactor;
    return drawn;
}

// One task drawn the way the filling draws it: content, then visibility.
Drawn Draw(Kind kind, const Settings& s)
{
    switch (kind) {
    case Kind::Addition: return DrawWith<AdditionN>(s);
    case Kind::Subtraction: return DrawWith<SubtractionN>(s);
    case Kind::Multiplication: return DrawWith<MultiplicationN>(s);
    case Kind::Division: return DrawWith<DivisionN>(s);
    }
    // This is reached only for a Kind value outside the four named ones, and gives an empty Drawn.
    return {};
}

std::string Content(const std::string& n1, const std::string& op1, const std::string& n2, const std::string& op2,
                    const std::string& n3)
{
    return "<field_n1_content>" + n1 + "</field_n1_content><field_op1_content>" + op1 +
           "</field_op1_content><field_n2_content>" + n2 + "</field_n2_content><field_op2_content>" + op2 +
           "</field_op2_content><field_n3_content>" + n3 + "</field_n3_content>";
}

// The operator fields are always expected to be visible; only the three numbers can be hidden.
std::string Visibility(bool n1, bool n2, bool n3)
{
    auto word = [](bool b) { return std::string(b ? "True" : "False"); };
    return "<field_n1_contentvisible>" + word(n1) +
           "</field_n1_contentvisible><field_op1_contentvisible>True</field_op1_contentvisible>"
           "<field_n2_contentvisible>" +
           word(n2) +
           "</field_n2_contentvisible><field_op2_contentvisible>True</field_op2_contentvisible>"
           "<field_n3_contentvisible>" +
           word(n3) + "</field_n3_contentvisible>";
}

std::string Value(const std::string& text, const char* key)
{
    return M_TextProcessing::ParseXMLKey(key, text);
}

TEST(RowArithmeticGenerators, AdditionOfTheWorkedExampleIsExactToTheByte)
{
    GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{3, 4}));
    // 3 and 4 are the operands, and mode 1 hides the result, which in this form is n3.
    const Drawn drawn = Draw(Kind::Addition, {.type = "a + b = c", .mode = 1});
    EXPECT_EQ(drawn.content,
              "<field_n1_content>3</field_n1_content><field_op1_content>+</field_op1_content>"
              "<field_n2_content>4</field_n2_content><field_op2_content>=</field_op2_content>"
              "<field_n3_content>7</field_n3_content>");
    EXPECT_EQ(drawn.visibility,
              "<field_n1_contentvisible>True</field_n1_contentvisible>"
              "<field_op1_contentvisible>True</field_op1_contentvisible>"
              "<field_n2_contentvisible>True</field_n2_contentvisible>"
              "<field_op2_contentvisible>True</field_op2_contentvisible>"
              "<field_n3_contentvisible>False</field_n3_contentvisible>");
}

struct FormCase {
    Kind kind;
    std::string type;
    std::vector<std::int64_t> draws;
    std::string expected;
    bool resultLast;
};

// Each case names the answers the script gives and the exact content they produce. resultLast says
// whether the form ends in "= c", which decides which field holds the result. In the result-first
// division form, the draws 4 and 3 give 4 = 12 : 3, so there the second draw is the divisor.
std::vector<FormCase> FormCases()
{
    const std::string em = EmDash;
    const std::string times = Times;
    return {
        {Kind::Addition, "a + b = c", {3, 4}, Content("3", "+", "4", "=", "7"), true},
        {Kind::Addition, "a = b + c", {3, 4}, Content("7", "=", "3", "+", "4"), false},
        // A subtraction is drawn as subtrahend and difference; the minuend is their sum.
        {Kind::Subtraction, "a " + em + " b = c", {3, 4}, Content("7", em, "3", "=", "4"), true},
        {Kind::Subtraction, "a = b " + em + " c", {3, 4}, Content("3", "=", "7", em, "4"), false},
        {Kind::Multiplication, "a " + times + " b = c", {3, 4}, Content("3", times, "4", "=", "12"), true},
        {Kind::Multiplication, "a = b " + times + " c", {3, 4}, Content("12", "=", "3", times, "4"), false},
        // Divisor 3 and quotient 4: 12 : 3 = 4, and 4 = 12 : 3.
        {Kind::Division, "a : b = c", {3, 4}, Content("12", ":", "3", "=", "4"), true},
        {Kind::Division, "a = b : c", {4, 3}, Content("4", "=", "12", ":", "3"), false},
    };
}

TEST(RowArithmeticGenerators, EveryFormAndModeGivesItsExactTexts)
{
    for (const FormCase& c : FormCases()) {
        SCOPED_TRACE(c.type);
        // The number field left blank by Mode 1, 2, 3: the result, the first
        // operand, the second operand.
        const int blank[3] = {c.resultLast ? 2 : 0, c.resultLast ? 0 : 1, c.resultLast ? 1 : 2};
        for (std::int64_t mode = 1; mode <= 3; ++mode) {
            // Each mode gets a fresh script, so the two draws answer 3 and 4 again.
            GlobalRandomScope scope(std::make_unique<ScriptedRandom>(c.draws));
            const Drawn drawn = Draw(c.kind, {.type = c.type, .mode = mode});
            const int b = blank[mode - 1];
            EXPECT_EQ(drawn.content, c.expected) << "mode " << mode;
            EXPECT_EQ(drawn.visibility, Visibility(b != 0, b != 1, b != 2)) << "mode " << mode;
        }
        // Mode 4 leaves one of the three numbers blank, chosen by a source of
        // its own: the shared one gives the two numbers and nothing more.
        std::set<std::string> blanks;
        for (int call = 0; call < 60; ++call) {
            auto source = std::make_unique<ScriptedRandom>(c.draws);
            auto* scripted = source.get();
            GlobalRandomScope scope(std::move(source));
            const Drawn drawn = Draw(c.kind, {.type = c.type, .mode = 4});
            EXPECT_EQ(drawn.content, c.expected);
            EXPECT_EQ(scripted->calls.size(), 2u);
            EXPECT_TRUE(drawn.visibility == Visibility(false, true, true) ||
                        drawn.visibility == Visibility(true, false, true) ||
                        drawn.visibility == Visibility(true, true, false))
                << drawn.visibility;
            // The chance that some blank never shows in 60 calls is at most 3 × (2/3)^60, about
            // 8e-11.
            blanks.insert(drawn.visibility);
        }
        // Each blank has a chance of 1 in 3; missing one in 60 calls is
        // below one in ten million.
        EXPECT_EQ(blanks.size(), 3u);
        // Modes outside 1 to 4 still draw the content but hide all three numbers.
        for (std::int64_t mode : {0, 5, -1}) {
            GlobalRandomScope scope(std::make_unique<ScriptedRandom>(c.draws));
            const Drawn drawn = Draw(c.kind, {.type = c.type, .mode = mode});
            EXPECT_EQ(drawn.content, c.expected);
            EXPECT_EQ(drawn.visibility, Visibility(false, false, false)) << "mode " << mode;
        }
    }
}

TEST(RowArithmeticGenerators, SignsAreTheEmDashAndTheTimesSignByteForByte)
{
    // Both draws use one script: the subtraction takes 1 and 2, and the multiplication takes 3 and
    // 4. No mode is given, so the default of 1 applies.
    GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{1, 2, 3, 4}));
    const Drawn subtraction = Draw(Kind::Subtraction, {.type = "a \xE2\x80\x94 b = c"});
    const Drawn multiplication = Draw(Kind::Multiplication, {.type = "a \xC3\x97 b = c"});
    EXPECT_EQ(Value(subtraction.content, "field_op1_content"), "\xE2\x80\x94");
    EXPECT_EQ(Value(multiplication.content, "field_op1_content"), "\xC3\x97");
}

TEST(RowArithmeticGenerators, TypeIsComparedWithoutRegardToCaseOnly)
{
    struct Case {
        Kind kind;
        std::string type;
        bool recognised;
    };
    const std::vector<Case> cases = {
        {Kind::Addition, "A + B = C", true},
        {Kind::Subtraction, "A = B \xE2\x80\x94 C", true},
        {Kind::Multiplication, "A \xC3\x97 B = C", true},
        {Kind::Division, "a = B : c", true},
        // Look-alikes are other variants: a hyphen for the dash, the letter x for the times sign.
        {Kind::Subtraction, "a - b = c", false},
        {Kind::Multiplication, "a x b = c", false},
        {Kind::Addition, "a + b = c ", false},
        {Kind::Addition, "", false},
        {Kind::Division, "a + b = c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{2, 3}));
        const Drawn drawn = Draw(c.kind, {.type = c.type, .mode = 1});
        // An unrecognised type yields zeros with empty operators, so any other content means the
        // type was recognised.
        EXPECT_EQ(drawn.content != Content("0", "", "0", "", "0"), c.recognised);
    }
}

TEST(RowArithmeticGenerators, UnknownTypeGivesZerosEverywhereAndDrawsNothing)
{
    for (Kind kind : {Kind::Addition, Kind::Subtraction, Kind::Multiplication, Kind::Division}) {
        auto source = std::make_unique<ScriptedRandom>();
        auto* scripted = source.get();
        GlobalRandomScope scope(std::move(source));
        for (std::int64_t mode : {1, 4}) {
            // maxNumber 3 and maxFactor 2 both lie below the floor of 10, so the check after the
            // draw shows that each is raised.
            const Drawn drawn = Draw(kind, {.type = "a ? b = c", .mode = mode, .maxNumber = 3, .maxFactor = 2});
            EXPECT_EQ(drawn.content,
                      "<field_n1_content>0</field_n1_content><field_op1_content></field_op1_content>"
                      "<field_n2_content>0</field_n2_content><field_op2_content></field_op2_content>"
                      "<field_n3_content>0</field_n3_content>");
            EXPECT_EQ(drawn.visibility, Visibility(false, false, false));
            // The ranges are still adjusted on the generator.
            EXPECT_EQ(kind == Kind::Addition || kind == Kind::Subtraction ? drawn.maxNumber : drawn.maxFactor, 10);
        }
        // The shared source is never asked in either mode, so an unknown type returns before any
        // operand is drawn.
        EXPECT_TRUE(scripted->calls.empty());
    }
}

TEST(RowArithmeticGenerators, NumberRangeIsRaisedToTenOnTheGeneratorOnly)
{
    struct Case {
        std::int64_t maxNumber;
        bool removeZero;
        std::int64_t low;
        std::int64_t high;
    };
    // Maxima under 10, including 0 and negative values, become 10, while 37 stays. RemoveZero
    // lifts the lower bound from 0 to 1, and both operand draws use the same bounds.
    for (const Case& c : {Case{5, false, 0, 10}, Case{0, false, 0, 10}, Case{-7, true, 1, 10}, Case{37, false, 0, 37},
                          Case{10, true, 1, 10}}) {
        for (Kind kind : {Kind::Addition, Kind::Subtraction}) {
            auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{1, 2});
            auto* scripted = source.get();
            GlobalRandomScope scope(std::move(source));
            // The two kinds use different forms here, so both the result-last and the result-first
            // paths are covered.
            const std::string type = kind == Kind::Addition ? "a + b = c" : "a = b \xE2\x80\x94 c";
            const Drawn drawn = Draw(kind, {.type = type, .maxNumber = c.maxNumber, .removeZero = c.removeZero});
            EXPECT_EQ(drawn.maxNumber, c.high);
            const std::vector<std::pair<std::int64_t, std::int64_t>> expected(2, {c.low, c.high});
            EXPECT_EQ(scripted->calls, expected) << "MaxNumber " << c.maxNumber;
        }
    }
}

TEST(RowArithmeticGenerators, PairsWhoseSumExceedsTheHighestNumberAreDrawnAgain)
{
    // 8 + 5 = 13 and 10 + 1 = 11 exceed 10 and are drawn again; 2 + 3 = 5 is kept after six calls.
    auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{8, 5, 10, 1, 2, 3});
    auto* scripted = source.get();
    GlobalRandomScope scope(std::move(source));
    EXPECT_EQ(Draw(Kind::Addition, {.type = "a + b = c"}).content, Content("2", "+", "3", "=", "5"));
    EXPECT_EQ(scripted->calls.size(), 6u);
}

TEST(RowArithmeticGenerators, HugeRangesFromADocumentDoNotOverflow)
{
    constexpr auto Max = std::numeric_limits<std::int64_t>::max();
    {
        // Max + 1 would overflow: that pair is rejected, not wrapped.
        GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{Max, 1, Max - 5, 5}));
        // The first pair is rejected, and the second gives Max - 5 + 5 = Max, the largest sum
        // allowed.
        EXPECT_EQ(Draw(Kind::Addition, {.type = "a + b = c", .maxNumber = Max}).content,
                  Content(std::to_string(Max - 5), "+", "5", "=", std::to_string(Max)));
    }
    {
        // Factors are held to 3037000499, whose square still fits.
        auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{3037000499, 3037000499});
        auto* scripted = source.get();
        GlobalRandomScope scope(std::move(source));
        const Drawn drawn = Draw(Kind::Multiplication, {.type = "a \xC3\x97 b = c", .maxFactor = Max});
        // MaxFactor is clamped on the generator, and the first draw already asks for 1 to
        // 3037000499. This makes 3037000499² = 9223372030926249001 the largest product.
        EXPECT_EQ(drawn.maxFactor, 3037000499);
        EXPECT_EQ(scripted->calls.front(), (std::pair<std::int64_t, std::int64_t>{1, 3037000499}));
        EXPECT_EQ(Value(drawn.content, "field_n3_content"), "9223372030926249001");
    }
}

TEST(RowArithmeticGenerators, FactorRangeIgnoresTheRowsMinFactor)
{
    struct Case {
        std::int64_t minFactor;
        std::int64_t maxFactor;
        bool removeOne;
        std::int64_t low;
        std::int64_t high;
    };
    // In every case here, the row's MinFactor of 5, 0 or 9 has no effect. The low bound is 1, or 2
    // with RemoveOne, and it is written back to MinFactor; maxima below 10 become 10, while 12
    // stays.
    for (const Case& c : {Case{5, 10, false, 1, 10}, Case{5, 10, true, 2, 10}, Case{0, 7, false, 1, 10},
                          Case{0, -3, true, 2, 10}, Case{9, 12, false, 1, 12}}) {
        for (Kind kind : {Kind::Multiplication, Kind::Division}) {
            auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{3, 4});
            auto* scripted = source.get();
            GlobalRandomScope scope(std::move(source));
            const std::string type = kind == Kind::Multiplication ? "a = b \xC3\x97 c" : "a : b = c";
            const Drawn drawn = Draw(
                kind, {.type = type, .minFactor = c.minFactor, .maxFactor = c.maxFactor, .removeOne = c.removeOne});
            EXPECT_EQ(drawn.minFactor, c.low);
            EXPECT_EQ(drawn.maxFactor, c.high);
            const std::vector<std::pair<std::int64_t, std::int64_t>> expected(2, {c.low, c.high});
            EXPECT_EQ(scripted->calls, expected);
        }
    }
}

TEST(RowArithmeticGenerators, RemoveTenRejectsTenAsFactorOrProduct)
{
    // The pairs in order are 10 and 3, and 3 and 10, each with a factor of 10, then 2 and 5, and 5
    // and 2, each with a product of 10. With RemoveTen, the fifth pair, 3 and 4, is the first one
    // kept.
    const std::vector<std::int64_t> script = {10, 3, 3, 10, 2, 5, 5, 2, 3, 4};
    {
        GlobalRandomScope scope(std::make_unique<ScriptedRandom>(script));
        EXPECT_EQ(Draw(Kind::Multiplication, {.type = "a \xC3\x97 b = c", .removeTen = true}).content,
                  Content("3", "\xC3\x97", "4", "=", "12"));
    }
    {
        GlobalRandomScope scope(std::make_unique<ScriptedRandom>(script));
        // Division rejects the same four pairs, so divisor 3 and quotient 4 give 12 : 3 = 4.
        EXPECT_EQ(Draw(Kind::Division, {.type = "a : b = c", .removeTen = true}).content,
                  Content("12", ":", "3", "=", "4"));
    }
    {
        // Without RemoveTen the first pair stands, factor 10 included.
        GlobalRandomScope scope(std::make_unique<ScriptedRandom>(script));
        EXPECT_EQ(Draw(Kind::Multiplication, {.type = "a \xC3\x97 b = c"}).content,
                  Content("10", "\xC3\x97", "3", "=", "30"));
    }
}

TEST(RowArithmeticGenerators, OwnRedrawLoopsGiveUpAtTheirBound)
{
    struct Case {
        Kind kind;
        Settings settings;
    };
    // Only ever 10 + 10 (sum above 10) or 10 × 10 (a factor 10 with RemoveTen).
    const std::vector<Case> cases = {
        {Kind::Addition, {.type = "a + b = c"}},
        {Kind::Subtraction, {.type = "a \xE2\x80\x94 b = c"}},
        {Kind::Multiplication, {.type = "a \xC3\x97 b = c", .removeTen = true}},
        {Kind::Division, {.type = "a = b : c", .removeTen = true}},
    };
    for (const Case& c : cases) {
        auto source = std::make_unique<HighRandom>();
        auto* high = source.get();
        GlobalRandomScope scope(std::move(source));
        // Each attempt takes two calls, so the generator throws GenerationFailed after 2 ×
        // AttemptLimit calls.
        EXPECT_THROW(Draw(c.kind, c.settings), GenerationFailed);
        EXPECT_EQ(high->calls, 2 * GenerationFailed::AttemptLimit);
    }
}

// Every pair a source can answer is tried once; a pair that the generator
// rejects asks for more draws and is not counted.
std::set<std::string> AllContents(Kind kind, const std::string& type, const Settings& base, std::int64_t low,
                                  std::int64_t high)
{
    std::set<std::string> contents;
    // Both loops include high, so a range of 1 to 10 tries 100 pairs.
    for (std::int64_t first = low; first <= high; ++first) {
        for (std::int64_t second = low; second <= high; ++second) {
            auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{first, second});
            auto* scripted = source.get();
            GlobalRandomScope scope(std::move(source));
            Settings s = base;
            s.type = type;
            const Drawn drawn = Draw(kind, s);
            // A rejected pair makes the generator ask for more than the two scripted answers, so
            // any call count other than two marks a pair it refused.
            if (scripted->calls.size() != 2) continue;
            contents.insert(drawn.content);

            // Every accepted equation holds and stays within its range.
            const std::int64_t n1 = std::stoll(Value(drawn.content, "field_n1_content"));
            const std::int64_t n2 = std::stoll(Value(drawn.content, "field_n2_content"));
            const std::int64_t n3 = std::stoll(Value(drawn.content, "field_n3_content"));
            // op2 holds = only in the result-last form, and a, b and c are mapped back to the
            // operands and the result to match.
            const bool resultLast = Value(drawn.content, "field_op2_content") == "=";
            const std::int64_t a = resultLast ? n1 : n2, b = resultLast ? n2 : n3, c = resultLast ? n3 : n1;
            switch (kind) {
            case Kind::Addition:
                EXPECT_EQ(a + b, c);
                EXPECT_LE(c, 10);
                break;
            case Kind::Subtraction:
                // Subtraction's a is the minuend, the sum of the two draws, so it is the value
                // held to 10.
                EXPECT_EQ(a - b, c);
                EXPECT_LE(a, 10);
                break;
            case Kind::Multiplication: EXPECT_EQ(a * b, c); break;
            // Division is checked as quotient times divisor against the dividend, so no rounding
            // is involved.
            case Kind::Division: EXPECT_EQ(c * b, a); break;
            }
            if (base.removeTen) {
                EXPECT_NE(a, 10);
                EXPECT_NE(b, 10);
                EXPECT_NE(c, 10);
            }
        }
    }
    return contents;
}

TEST(RowArithmeticGenerators, AdditionsAndSubtractionsUpToTenHave45Or66Contents)
{
    const std::vector<std::pair<Kind, std::vector<std::string>>> forms = {
        {Kind::Addition, {"a + b = c", "a = b + c"}},
        {Kind::Subtraction, {"a \xE2\x80\x94 b = c", "a = b \xE2\x80\x94 c"}},
    };
    for (const auto& [kind, types] : forms) {
        for (const std::string& type : types) {
            SCOPED_TRACE(type);
            // Pairs with a + b ≤ 10 number 9 + 8 + ... + 1 = 45 from 1 to 10, and 11 + 10 + ... +
            // 1 = 66 from 0 to 10. Subtraction draws the subtrahend and the difference under the
            // same limit, so its counts match.
            EXPECT_EQ(AllContents(kind, type, {.removeZero = true}, 1, 10).size(), 45u);
            EXPECT_EQ(AllContents(kind, type, {.removeZero = false}, 0, 10).size(), 66u);
        }
    }
}

TEST(RowArithmeticGenerators, MultiplicationsAndDivisionsHave62To100Contents)
{
    const std::vector<std::pair<Kind, std::vector<std::string>>> forms = {
        {Kind::Multiplication, {"a \xC3\x97 b = c", "a = b \xC3\x97 c"}},
        {Kind::Division, {"a : b = c", "a = b : c"}},
    };
    struct Case {
        bool removeOne;
        bool removeTen;
        std::size_t count;
    };
    for (const auto& [kind, types] : forms) {
        for (const std::string& type : types) {
            // From 1 to 10, all 100 pairs are kept, and RemoveOne leaves 9 × 9 = 81. RemoveTen
            // keeps factors 1 to 9, 81 pairs, less 2 × 5 and 5 × 2, giving 79. Both together give
            // 8 × 8 − 2 = 62.
            for (const Case& c :
                 {Case{true, true, 62}, Case{true, false, 81}, Case{false, true, 79}, Case{false, false, 100}}) {
                SCOPED_TRACE(type + (c.removeOne ? " RemoveOne" : "") + (c.removeTen ? " RemoveTen" : ""));
                const Settings s{.maxFactor = 10, .removeOne = c.removeOne, .removeTen = c.removeTen};
                // The range passed to AllContents matches the generator's low bound: 2 with
                // RemoveOne, 1 without.
                EXPECT_EQ(AllContents(kind, type, s, c.removeOne ? 2 : 1, 10).size(), c.count);
            }
        }
    }
}

}  // namespace
