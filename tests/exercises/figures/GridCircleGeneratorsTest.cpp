/*
 * Tests the Grid and Circle generators, which write a content text with GenerateNumbers and a
 * visibility text with GenerateTasksWithNumbers. Scripted applies a Settings to a fresh generator,
 * runs one call under a ScriptedRandom, and returns the text, optionally with the drawn ranges. It
 * also fails the test when a script is not used up. GridText and CircleText rebuild the expected
 * content from the drawn heads. Determined checks that a grid pattern's shown fields fix every
 * hidden one. Seeded loops check ranges, distinctness and arithmetic over hundreds of tables.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exercises/GenerationFailed.h"
#include "exercises/figures/Circle.h"
#include "exercises/figures/Grid.h"
#include "exercises/figures/GridCircleDraws.h"
#include "kinds/FillTasks.h"
#include "model/M_TextProcessing.h"
#include "platform/Text.h"
#include "support/GlobalRandomScope.h"
#include "support/ScriptedRandom.h"

namespace {

// The sign that multiplication texts are expected to carry, compared as raw bytes.
constexpr const char* Times = "\xC3\x97";
using Calls = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The defaults are a plain addition setup, so each case names only the fields it changes through
// designated initialisers.
struct Settings {
    std::string operation = "addition";
    std::int64_t mode = 1;
    std::int64_t minNumber = 0;
    std::int64_t maxNumber = 20;
    std::int64_t minFactor = 0;
    std::int64_t maxFactor = 10;
    bool removeZero = false;
    bool removeOne = false;
    bool removeTen = false;
};

template <class Generator>
void Apply(Generator& generator, const Settings& s)
{
    // Constructor runs before any setting, so the values below are the ones the generator sees.
    generator.Constructor(nullptr);
    generator.Operation = s.operation;
    generator.Mode = s.mode;
    generator.MinNumber = s.minNumber;
    generator.MaxNumber = s.maxNumber;
    generator.MinFactor = s.minFactor;
    generator.MaxFactor = s.maxFactor;
    generator.RemoveZero = s.removeZero;
    generator.RemoveOne = s.removeOne;
    generator.RemoveTen = s.removeTen;
}

// Content (or visibility) of one generator call under a scripted source,
// with the ranges it asked for.
template <class Generator>
std::string Scripted(const Settings& s, std::vector<std::int64_t> script, Calls* calls = nullptr,
                     bool visibility = false)
{
    // The reference stays valid while the scope owns the source, so the calls can be copied out
    // after the draw.
    auto source = std::make_unique<ScriptedRandom>(std::move(script));
    ScriptedRandom& random = *source;
    GlobalRandomScope scope(std::move(source));
    Generator generator;
    Apply(generator, s);
    std::string text = visibility ? generator.GenerateTasksWithNumbers() : generator.GenerateNumbers();
    if (calls) *calls = random.calls;
    // A leftover value means the generator drew fewer times than the test expected.
    EXPECT_EQ(random.Remaining(), 0u) << "script not used up";
    return text;
}

std::string Element(const std::string& key, const std::string& value)
{
    return "<field_" + key + "_content>" + value + "</field_" + key + "_content>";
}

std::string Shown(const std::string& key, bool shown)
{
    return "<field_" + key + "_contentvisible>" + (shown ? "True" : "False") + "</field_" + key + "_contentvisible>";
}

std::int64_t Value(const std::string& key, const std::string& content)
{
    // A missing or non-numeric element fails the test and reads as -1.
    const auto value = Text::ToInt(M_TextProcessing::ParseXMLKey("field_" + key + "_content", content));
    EXPECT_TRUE(value.has_value()) << key << " in " << content;
    return value.value_or(-1);
}

bool IsShown(const std::string& key, const std::string& visibility)
{
    // Unlike Given in the chain tests, this goes through IsVisible and not an exact comparison
    // with "True".
    return M_TextProcessing::IsVisible(M_TextProcessing::ParseXMLKey("field_" + key + "_contentvisible", visibility));
}

std::string H(int i)
{
    return "h" + std::to_string(i);
}
std::string V(int j)
{
    return "v" + std::to_string(j);
}
std::string R(int i, int j)
{
    return H(i) + "_" + V(j);
}

// Grid content text from its heads, results computed with `op`.
std::string GridText(const std::string& sign, std::array<int, 3> h, std::array<int, 3> v, bool multiply)
{
    // An empty sign leaves op out entirely, as the unknown-operation content does. With h {3, 5,
    // 8} and v {2, 4, 6} under addition, h1_v1 is 5 and h3_v3 is 14.
    std::string text = sign.empty() ? "" : Element("op", sign);
    for (int i = 0; i < 3; ++i) text += Element(H(i + 1), std::to_string(h[i]));
    for (int j = 0; j < 3; ++j) {
        text += Element(V(j + 1), std::to_string(v[j]));
        for (int i = 0; i < 3; ++i)
            text += Element(R(i + 1, j + 1), std::to_string(multiply ? h[i] * v[j] : h[i] + v[j]));
    }
    return text;
}

// The fifteen number keys of a grid in text order.
std::vector<std::string> GridNumberKeys()
{
    // Heads are exactly the keys of length two, which the tests use to count shown heads.
    std::vector<std::string> keys = {"h1", "h2", "h3"};
    for (int j = 1; j <= 3; ++j) {
        keys.push_back(V(j));
        for (int i = 1; i <= 3; ++i) keys.push_back(R(i, j));
    }
    return keys;
}

// Whether the shown fields determine every hidden one: a result follows
// from its two heads, and a head from a result and the other head.
bool Determined(std::set<std::string> known)
{
    // The set is a copy, so the caller's shown set is untouched. For shown {h1, h2, h3, v1, v3,
    // h1_v2}, cell (1, 2) yields v2 and every result then follows, so all 15 keys become known.
    bool progress = true;
    while (progress) {
        progress = false;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                const bool h = known.count(H(i)), v = known.count(V(j)), r = known.count(R(i, j));
                // Two of a cell's head, head and result fix the third, for both sums and products
                // as long as the known factor is not zero.
                if (h + v + r == 2) {
                    known.insert(H(i));
                    known.insert(V(j));
                    known.insert(R(i, j));
                    progress = true;
                }
            }
    }
    return known.size() == 15;
}

}  // namespace

// --- Grid ------------------------------------------------------------------

TEST(Grid, AdditionExample)
{
    Calls calls;
    // Row heads 2, 4, 6 first, then the column heads 3, 5, 8.
    const std::string text = Scripted<Grid>({}, {2, 4, 6, 3, 5, 8}, &calls);
    EXPECT_EQ(text, GridText("+", {3, 5, 8}, {2, 4, 6}, false));
    EXPECT_EQ(text.rfind("<field_op_content>+</field_op_content><field_h1_content>3</field_h1_content>", 0), 0u);
    // Row heads below MaxNumber - 2; column heads within what fits beside
    // the largest row head, 6.
    EXPECT_EQ(calls, (Calls{{0, 18}, {0, 18}, {0, 18}, {0, 14}, {0, 14}, {0, 14}}));
}

TEST(Grid, MultiplicationExample)
{
    Calls calls;
    // The mixed-case operation is accepted. Removing ones lifts the factor range from 0 to 2, so
    // all six draws come from 2..10.
    Settings s{.operation = "Multiplication", .maxFactor = 10, .removeOne = true};
    const std::string text = Scripted<Grid>(s, {2, 3, 4, 5, 6, 9}, &calls);
    EXPECT_EQ(text, GridText(Times, {5, 6, 9}, {2, 3, 4}, true));
    EXPECT_EQ(calls, Calls(6, {2, 10}));
}

TEST(Grid, RedrawsRepeatedHeadsAndTenAlone)
{
    Calls calls;
    Settings s{.operation = "multiplication", .removeTen = true};
    // v: 10 again, 4; 4 again, 7; 7 again, 4 again, 9. h: 10, 4; 4, 4, 7; 10, 7, 2.
    const std::string text = Scripted<Grid>(s, {10, 4, 4, 7, 7, 4, 9, 10, 4, 4, 4, 7, 10, 7, 2}, &calls);
    EXPECT_EQ(text, GridText(Times, {4, 7, 2}, {4, 7, 9}, true));  // a column head may equal a row head
    EXPECT_EQ(calls.size(), 15u);
}

TEST(Grid, LargestRowHeadLeavesThreeColumnHeads)
{
    Calls calls;
    // v1 = 18 leaves 0, 1 and 2; the repeated 2 is drawn again.
    const std::string text = Scripted<Grid>({}, {18, 0, 1, 2, 2, 0, 1}, &calls);
    EXPECT_EQ(text, GridText("+", {2, 0, 1}, {18, 0, 1}, false));
    EXPECT_EQ(calls.back(), (std::pair<std::int64_t, std::int64_t>{0, 2}));
}

TEST(Grid, NormalisesItsOwnRanges)
{
    struct Case {
        Settings in;
        std::int64_t minNumber, maxNumber, minFactor, maxFactor;
    };
    // MinNumber becomes 1 with removeZero and 0 otherwise. A MaxNumber below 20 rises to 20.
    // MinFactor becomes 1, or 2 with removeOne. A MaxFactor below that rises to 10. 3037000499
    // squared still fits in int64, while 3037000500 squared does not.
    const Case cases[] = {
        {{.minNumber = 5, .maxNumber = 10, .removeZero = true}, 1, 20, 1, 10},
        {{.minNumber = 5, .maxNumber = 100}, 0, 100, 1, 10},
        {{.minFactor = 7, .maxFactor = 3, .removeOne = true}, 0, 20, 2, 10},
        {{.maxNumber = -5, .maxFactor = 30}, 0, 20, 1, 30},
        // Beyond this a product could overflow.
        {{.maxFactor = std::numeric_limits<std::int64_t>::max()}, 0, 20, 1, 3037000499},
    };
    GlobalRandomScope scope(std::make_unique<Random>(7));
    for (const Case& c : cases) {
        Grid grid;
        Apply(grid, c.in);
        grid.GenerateNumbers();
        // Normalising twice must give the same values as once.
        grid.GenerateNumbers();  // again: nothing changes further
        EXPECT_EQ(grid.MinNumber, c.minNumber);
        EXPECT_EQ(grid.MaxNumber, c.maxNumber);
        EXPECT_EQ(grid.MinFactor, c.minFactor);
        EXPECT_EQ(grid.MaxFactor, c.maxFactor);
    }
}

TEST(Grid, ManySeededTablesKeepTheirRules)
{
    struct Case {
        Settings s;
        std::int64_t lowest, highestHead;
        bool multiply;
    };
    const Case cases[] = {
        {{}, 0, 20, false},
        {{.operation = "ADDITION", .maxNumber = 10, .removeZero = true}, 1, 20, false},
        {{.maxNumber = 1000}, 0, 1000, false},
        {{.maxNumber = std::numeric_limits<std::int64_t>::max()}, 0, std::numeric_limits<std::int64_t>::max(), false},
        {{.operation = "multiplication", .removeOne = true, .removeTen = true}, 2, 9, true},
        {{.operation = "Multiplication", .maxNumber = 20, .maxFactor = 30}, 1, 30, true},
    };
    GlobalRandomScope scope(std::make_unique<Random>(2026));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s.operation + " " + std::to_string(c.s.maxNumber));
        Grid grid;
        Apply(grid, c.s);
        std::int64_t largestResult = 0;
        for (int draw = 0; draw < 400; ++draw) {
            const std::string text = grid.GenerateNumbers();
            std::array<std::int64_t, 3> h{}, v{};
            for (int i = 0; i < 3; ++i) {
                h[i] = Value(H(i + 1), text);
                v[i] = Value(V(i + 1), text);
                for (std::int64_t head : {h[i], v[i]}) {
                    ASSERT_GE(head, c.lowest);
                    ASSERT_LE(head, c.highestHead);
                }
            }
            // Heads repeat neither among the h heads nor among the v heads, though an h may equal
            // a v.
            ASSERT_TRUE(h[0] != h[1] && h[0] != h[2] && h[1] != h[2]) << text;
            ASSERT_TRUE(v[0] != v[1] && v[0] != v[2] && v[1] != v[2]) << text;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    const std::int64_t result = Value(R(i + 1, j + 1), text);
                    ASSERT_EQ(result, c.multiply ? h[i] * v[j] : h[i] + v[j]) << text;
                    if (!c.multiply) {
                        // Only sums are bounded by MaxNumber, and the normalised value on the
                        // generator is the one used.
                        ASSERT_LE(result, grid.MaxNumber);
                    }
                    largestResult = std::max(largestResult, result);
                }
        }
        if (c.s.maxFactor == 30) {
            EXPECT_GT(largestResult, 20);  // products are not bounded by MaxNumber
        }
    }
}

TEST(Grid, UnknownOperationDrawsNothingAndWritesZeros)
{
    Calls calls;
    // An operation other than addition or multiplication, in any case, draws nothing, leaves out
    // op and writes every number as 0.
    const std::string text = Scripted<Grid>({.operation = "division"}, {}, &calls);
    EXPECT_EQ(text, GridText("", {0, 0, 0}, {0, 0, 0}, false));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(GridCircleDraws::IsKnownOperation("division"));
    EXPECT_FALSE(GridCircleDraws::IsKnownOperation(""));
    EXPECT_TRUE(GridCircleDraws::IsKnownOperation("Addition"));
    EXPECT_TRUE(GridCircleDraws::IsKnownOperation("MULTIPLICATION"));
}

TEST(Grid, StuckSourceEndsWithGenerationFailed)
{
    for (const char* operation : {"addition", "multiplication"}) {
        // The first head takes the lower bound, and every later draw repeats it. After
        // AttemptLimit redraws the generator throws, which gives one call plus the limit.
        auto source = std::make_unique<ScriptedRandom>();  // always answers the lower bound
        ScriptedRandom& random = *source;
        GlobalRandomScope scope(std::move(source));
        Grid grid;
        Apply(grid, {.operation = operation});
        EXPECT_THROW(grid.GenerateNumbers(), GenerationFailed) << operation;
        EXPECT_EQ(random.calls.size(), 1u + GenerationFailed::AttemptLimit) << operation;
    }
}

TEST(Grid, ModeOneShowsTheSignAndTheHeads)
{
    Calls calls;
    const std::string text = Scripted<Grid>({.mode = 1}, {}, &calls, true);
    std::string expected = Shown("op", true);
    // Heads are shown and all nine results hidden, with no draw. Modes other than 2 and 3 give the
    // same pattern.
    for (const std::string& key : GridNumberKeys()) expected += Shown(key, key.size() == 2);
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(calls.empty());
    // Any other mode gives the same pattern without drawing.
    for (std::int64_t mode : {0, 4, -1}) EXPECT_EQ(Scripted<Grid>({.mode = mode}, {}, nullptr, true), expected);
}

TEST(Grid, EveryBlankPatternShowsSixNumbersThatDetermineTheRest)
{
    std::set<std::string> texts;
    for (std::int64_t p = 1; p <= 32; ++p) {
        SCOPED_TRACE(p);
        Calls calls;
        const std::int64_t mode = p <= 16 ? 2 : 3;
        // Mode 2 picks one of patterns 1..16, each with five heads and one result shown. Mode 3
        // picks one of 17..32, each with three or four heads. All 32 patterns differ and each one
        // determines the hidden fields.
        const std::string text = Scripted<Grid>({.mode = mode}, {p}, &calls, true);
        const std::pair<std::int64_t, std::int64_t> range = p <= 16 ? std::pair{1, 16} : std::pair{17, 32};
        EXPECT_EQ(calls, Calls{range});
        EXPECT_TRUE(IsShown("op", text));
        std::set<std::string> shown;
        int heads = 0;
        for (const std::string& key : GridNumberKeys())
            if (IsShown(key, text)) {
                shown.insert(key);
                heads += key.size() == 2;
            }
        EXPECT_EQ(shown.size(), 6u);
        if (p <= 16) {
            EXPECT_EQ(heads, 5);
        } else {
            EXPECT_TRUE(heads == 4 || heads == 3);
        }
        EXPECT_TRUE(Determined(shown));
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 32u);

    // A few patterns as listed.
    auto shownOf = [](std::int64_t p) {
        const std::string text = Scripted<Grid>({.mode = p <= 16 ? 2 : 3}, {p}, nullptr, true);
        std::set<std::string> shown;
        for (const std::string& key : GridNumberKeys())
            if (IsShown(key, text)) shown.insert(key);
        return shown;
    };
    using Keys = std::set<std::string>;
    EXPECT_EQ(shownOf(1), (Keys{"h1", "h2", "h3", "v1", "v3", "h1_v2"}));
    EXPECT_EQ(shownOf(11), (Keys{"h2", "h3", "v1", "v2", "v3", "h1_v1"}));
    EXPECT_EQ(shownOf(16), (Keys{"h1", "h2", "h3", "v2", "v3", "h3_v1"}));
    EXPECT_EQ(shownOf(17), (Keys{"h1", "h3", "v1", "v3", "h2_v2", "h3_v2"}));
    EXPECT_EQ(shownOf(22), (Keys{"h1", "h2", "h3", "h3_v1", "h2_v2", "h1_v3"}));
    EXPECT_EQ(shownOf(24), (Keys{"v1", "v2", "v3", "h3_v1", "h2_v2", "h1_v3"}));
    EXPECT_EQ(shownOf(32), (Keys{"h2", "h3", "v1", "v3", "h1_v2", "h1_v3"}));
}

TEST(Grid, FillsFourDifferentTasks)
{
    GlobalRandomScope scope(std::make_unique<Random>(11));
    Grid grid;
    Apply(grid, {.mode = 3});
    LB_WorksheetItems_Row record;
    // The returned contents must be four different tables, each with its own visibility text.
    ASSERT_TRUE(ItemKinds::FillFourTasks(record, SinglePair(grid)));
    std::set<std::string> contents;
    for (int task = 1; task <= 4; ++task) {
        contents.insert(record.Content(task));
        EXPECT_FALSE(record.ContentVisible(task).empty());
    }
    EXPECT_EQ(contents.size(), 4u);
}

// --- Circle ----------------------------------------------------------------

namespace {
std::string CircleText(const std::string& sign, std::int64_t c, std::array<std::int64_t, 6> m, bool multiply)
{
    // Each outer field is the centre combined with its inner neighbour. Centre 7 and m4 12 give p4
    // 19 under addition.
    std::string text = sign.empty() ? "" : Element("op", sign);
    text += Element("c", std::to_string(c));
    for (int k = 0; k < 6; ++k) text += Element("m" + std::to_string(k + 1), std::to_string(m[k]));
    for (int k = 0; k < 6; ++k)
        text += Element("p" + std::to_string(k + 1), std::to_string(multiply ? c * m[k] : c + m[k]));
    return text;
}

std::string CircleVisibility(std::array<bool, 6> inner)
{
    // The sign and the centre are always shown, and each p is shown exactly when its m is hidden.
    std::string text = Shown("op", true) + Shown("c", true);
    for (int k = 0; k < 6; ++k) text += Shown("m" + std::to_string(k + 1), inner[k]);
    for (int k = 0; k < 6; ++k) text += Shown("p" + std::to_string(k + 1), !inner[k]);
    return text;
}
}  // namespace

TEST(Circle, AdditionExample)
{
    Calls calls;
    const std::string text = Scripted<Circle>({}, {7, 3, 9, 1, 12, 5, 8}, &calls);
    EXPECT_EQ(text, CircleText("[ + ]", 7, {3, 9, 1, 12, 5, 8}, false));
    EXPECT_NE(text.find("<field_p4_content>19</field_p4_content>"), std::string::npos);
    // The centre comes from 0..20 - 0 - 6 = 14, and each inner number from 0..20 - 7 = 13, so
    // every sum stays within 20.
    EXPECT_EQ(calls, (Calls{{0, 14}, {0, 13}, {0, 13}, {0, 13}, {0, 13}, {0, 13}, {0, 13}}));
}

TEST(Circle, MultiplicationExample)
{
    Calls calls;
    const std::string text = Scripted<Circle>({.operation = "Multiplication", .maxFactor = 30}, {1, 30, 2, 3, 4, 5, 6},
                                              &calls);
    EXPECT_EQ(text, CircleText(std::string("[ ") + Times + " ]", 1, {30, 2, 3, 4, 5, 6}, true));
    // Multiplication lifts the lowest factor to 1, so all seven draws come from 1..30.
    EXPECT_EQ(calls, Calls(7, {1, 30}));
}

TEST(Circle, RedrawsRepeatedInnerNumbersAndTenAlone)
{
    Calls calls;
    Settings s{.operation = "multiplication", .removeOne = true, .removeTen = true};
    // Centre 10 again, 5; m1 10 again, 5 (may equal the centre); then repeats.
    const std::string text = Scripted<Circle>(s, {10, 5, 10, 5, 5, 6, 6, 10, 7, 2, 3, 3, 3, 9}, &calls);
    EXPECT_EQ(text, CircleText(std::string("[ ") + Times + " ]", 5, {5, 6, 7, 2, 3, 9}, true));
    EXPECT_EQ(calls, Calls(14, {2, 10}));
}

TEST(Circle, LargestCentreLeavesSevenCandidates)
{
    Calls calls;
    // With zero removed the centre comes from 1..20 - 1 - 6 = 13. Centre 13 leaves 1..7 for the
    // inner ring, so six distinct numbers can still be drawn.
    const std::string text = Scripted<Circle>({.removeZero = true}, {13, 1, 2, 3, 4, 5, 7}, &calls);
    EXPECT_EQ(text, CircleText("[ + ]", 13, {1, 2, 3, 4, 5, 7}, false));
    EXPECT_EQ(calls.front(), (std::pair<std::int64_t, std::int64_t>{1, 13}));
    EXPECT_EQ(calls.back(), (std::pair<std::int64_t, std::int64_t>{1, 7}));
}

TEST(Circle, ManySeededCirclesKeepTheirRules)
{
    struct Case {
        Settings s;
        std::int64_t lowest, highest;
        bool multiply;
    };
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {{}, 0, 20, false},
        {{.maxNumber = 900, .removeZero = true}, 1, 900, false},
        {{.maxNumber = huge}, 0, huge, false},
        {{.operation = "MULTIPLICATION", .removeOne = true, .removeTen = true}, 2, 9, true},
        {{.operation = "multiplication", .maxFactor = huge}, 1, 3037000499, true},
    };
    GlobalRandomScope scope(std::make_unique<Random>(99));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s.operation + " " + std::to_string(c.s.maxNumber) + " " + std::to_string(c.s.maxFactor));
        Circle circle;
        Apply(circle, c.s);
        for (int draw = 0; draw < 400; ++draw) {
            const std::string text = circle.GenerateNumbers();
            const std::int64_t centre = Value("c", text);
            ASSERT_GE(centre, c.lowest);
            // For sums, the centre's bound leaves at least seven candidates for the six inner
            // numbers.
            ASSERT_LE(centre, c.multiply ? c.highest : c.highest - c.lowest - 6);
            std::set<std::int64_t> inner, outer;
            for (int k = 1; k <= 6; ++k) {
                const std::int64_t m = Value("m" + std::to_string(k), text);
                const std::int64_t p = Value("p" + std::to_string(k), text);
                ASSERT_GE(m, c.lowest);
                ASSERT_LE(m, c.highest);
                ASSERT_EQ(p, c.multiply ? centre * m : centre + m) << text;
                if (!c.multiply) {
                    ASSERT_LE(p, c.highest);
                }
                inner.insert(m);
                outer.insert(p);
            }
            ASSERT_EQ(inner.size(), 6u) << text;
            // With multiplication a centre of 0 would make every product 0, so distinct outer
            // numbers are required only for a nonzero centre.
            if (centre != 0) {
                ASSERT_EQ(outer.size(), 6u) << text;
            }
        }
    }
}

TEST(Circle, UnknownOperationDrawsNothingAndWritesZeros)
{
    Calls calls;
    const std::string text = Scripted<Circle>({.operation = "subtraction"}, {}, &calls);
    EXPECT_EQ(text, CircleText("", 0, {0, 0, 0, 0, 0, 0}, false));
    // With no sign the content starts with the centre.
    EXPECT_EQ(text.rfind("<field_c_content>", 0), 0u);
    EXPECT_TRUE(calls.empty());
}

TEST(Circle, StuckSourceEndsWithGenerationFailed)
{
    for (const char* operation : {"addition", "multiplication"}) {
        auto source = std::make_unique<ScriptedRandom>();
        ScriptedRandom& random = *source;
        GlobalRandomScope scope(std::move(source));
        Circle circle;
        Apply(circle, {.operation = operation});
        EXPECT_THROW(circle.GenerateNumbers(), GenerationFailed) << operation;
        // Centre and m1 succeed at once; m2 never does.
        EXPECT_EQ(random.calls.size(), 2u + GenerationFailed::AttemptLimit) << operation;
    }
}

TEST(Circle, VisibilityByMode)
{
    Calls calls;
    EXPECT_EQ(Scripted<Circle>({.mode = 1}, {}, &calls, true), CircleVisibility({true, true, true, true, true, true}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Scripted<Circle>({.mode = 2}, {}, &calls, true),
              CircleVisibility({false, false, false, false, false, false}));
    EXPECT_TRUE(calls.empty());
    // Mode 3 draws 0 or 1 for each spoke in turn, and a 1 shows that spoke's inner number and
    // hides its outer one.
    EXPECT_EQ(Scripted<Circle>({.mode = 3}, {1, 0, 0, 1, 1, 0}, &calls, true),
              CircleVisibility({true, false, false, true, true, false}));
    EXPECT_EQ(calls, Calls(6, {0, 1}));

    // Other modes show only the sign and the centre.
    std::string onlyCentre = Shown("op", true) + Shown("c", true);
    for (int k = 1; k <= 6; ++k) onlyCentre += Shown("m" + std::to_string(k), false);
    for (int k = 1; k <= 6; ++k) onlyCentre += Shown("p" + std::to_string(k), false);
    // Scripted overwrites calls on each use, so every check sees only that one call's draws.
    for (std::int64_t mode : {0, 4}) {
        EXPECT_EQ(Scripted<Circle>({.mode = mode}, {}, &calls, true), onlyCentre);
        EXPECT_TRUE(calls.empty());
    }
}
