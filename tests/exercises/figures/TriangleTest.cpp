/*
 * Tests the Triangle generator against a replaceable global random source. GlobalRandomScope
 * installs one of three sources for the scope's lifetime: a ScriptedRandom that gives fixed
 * answers and records each (low, high) request, a HighRandom, or a seeded Random. GenerateNumbers
 * writes the sign, three corners and three sides as field contents, each side joining two corners
 * by addition or multiplication, and GenerateTasksWithNumbers writes which fields are visible
 * according to Mode. The helpers parse those texts back, and the tests cover exact output, redraws
 * of rejected triples, ranges and raised maxima, overflow, visibility patterns and the filling of
 * worksheet rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exercises/GenerationFailed.h"
#include "exercises/figures/Triangle.h"
#include "exercises/figures/TriangleTasks.h"
#include "kinds/FillTasks.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "platform/Text.h"
#include "support/DrawnSpan.h"
#include "support/GlobalRandomScope.h"
#include "support/OldTasks.h"
#include "support/ScriptedRandom.h"

namespace {

// Corners come first, then sides. Side k + 3 joins corners k and (k + 1) mod 3, as the sum and
// product checks below assume.
const char* const Numbers[] = {"inner1", "inner2", "inner3", "outer1", "outer2", "outer3"};

// Defaults are addition, mode 1 and the least maxima, and tests override single fields with
// designated initializers. The generator compares the operation without regard to case, as the
// mixed spellings in the cases show.
struct Settings {
    std::string operation = "addition";
    std::int64_t mode = 1;
    std::int64_t maxNumber = 20;
    std::int64_t maxFactor = 10;
    std::int64_t minNumber = 0;
    bool removeZero = false;
    bool removeOne = false;
    bool removeTen = false;
};

// Calls Constructor with no window before setting the fields, then returns the configured
// generator by value.
Triangle Make(const Settings& s)
{
    Triangle generator;
    generator.Constructor(nullptr);
    generator.Operation = s.operation;
    generator.Mode = s.mode;
    generator.MaxNumber = s.maxNumber;
    generator.MaxFactor = s.maxFactor;
    generator.MinNumber = s.minNumber;
    generator.RemoveZero = s.removeZero;
    generator.RemoveOne = s.removeOne;
    generator.RemoveTen = s.removeTen;
    return generator;
}

std::int64_t Value(const std::string& content, const std::string& key)
{
    // A missing or non-numeric field reads as -1, which is below every allowed number, so the
    // range checks catch it.
    return Text::ToInt(M_TextProcessing::ParseXMLKey("field_" + key + "_content", content)).value_or(-1);
}

// The six numbers of a content text, corners first.
std::array<std::int64_t, 6> Values(const std::string& content)
{
    std::array<std::int64_t, 6> values{};
    for (int i = 0; i < 6; ++i) values[i] = Value(content, Numbers[i]);
    return values;
}

// Which of the six numbers a visibility text shows, as "110010".
std::string Shown(const std::string& visibility)
{
    std::string shown;
    for (const char* key : Numbers)
        shown += M_TextProcessing::IsVisible(
                     M_TextProcessing::ParseXMLKey(std::string("field_") + key + "_contentvisible", visibility))
                     ? '1'
                     : '0';
    return shown;
}

bool SignShown(const std::string& visibility)
{
    // This check is stricter than Shown: the sign must be written exactly as True, not as any
    // other word that IsVisible accepts.
    return M_TextProcessing::ParseXMLKey("field_op_contentvisible", visibility) == "True";
}

}  // namespace

TEST(Triangle, AdditionOfTheWorkedExampleIsExactToTheByte)
{
    auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{4, 9, 2});
    // A plain reference is kept before ownership moves into the scope, and it stays valid while
    // the scope lives.
    ScriptedRandom& random = *source;
    GlobalRandomScope scope(std::move(source));
    Triangle generator = Make({});
    // The sides follow from the scripted corners: 4 + 9 = 13, 9 + 2 = 11 and 2 + 4 = 6.
    EXPECT_EQ(generator.GenerateNumbers(),
              "<field_op_content>[ + ]</field_op_content>"
              "<field_inner1_content>4</field_inner1_content>"
              "<field_inner2_content>9</field_inner2_content>"
              "<field_inner3_content>2</field_inner3_content>"
              "<field_outer1_content>13</field_outer1_content>"
              "<field_outer2_content>11</field_outer2_content>"
              "<field_outer3_content>6</field_outer3_content>");
    EXPECT_EQ(random.calls, (std::vector<std::pair<std::int64_t, std::int64_t>>(3, {0, 20})));
    EXPECT_EQ(generator.GenerateTasksWithNumbers(),
              "<field_op_contentvisible>True</field_op_contentvisible>"
              "<field_inner1_contentvisible>True</field_inner1_contentvisible>"
              "<field_inner2_contentvisible>True</field_inner2_contentvisible>"
              "<field_inner3_contentvisible>True</field_inner3_contentvisible>"
              "<field_outer1_contentvisible>False</field_outer1_contentvisible>"
              "<field_outer2_contentvisible>False</field_outer2_contentvisible>"
              "<field_outer3_contentvisible>False</field_outer3_contentvisible>");
    EXPECT_EQ(random.calls.size(), 3u);  // mode 1 draws nothing
}

TEST(Triangle, MultiplicationWritesTheTimesSign)
{
    GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{3, 7, 9}));
    Triangle generator = Make({.operation = "Multiplication"});
    // The sides are 3 × 7 = 21, 7 × 9 = 63 and 9 × 3 = 27.
    EXPECT_EQ(generator.GenerateNumbers(),
              "<field_op_content>[ \xC3\x97 ]</field_op_content>"
              "<field_inner1_content>3</field_inner1_content>"
              "<field_inner2_content>7</field_inner2_content>"
              "<field_inner3_content>9</field_inner3_content>"
              "<field_outer1_content>21</field_outer1_content>"
              "<field_outer2_content>63</field_outer2_content>"
              "<field_outer3_content>27</field_outer3_content>");
}

// Each script draws one rejected triple, then the accepted 1, 2, 3.
TEST(Triangle, RejectedTriplesAreDrawnAgainAsAWhole)
{
    struct Case {
        const char* what;
        Settings settings;
        std::vector<std::int64_t> script;
        std::pair<std::int64_t, std::int64_t> range;
    };
    // Each first triple fails for a different reason. In order: corners 1 and 3 are equal; 15 + 6
    // = 21 is over 20; 10 + 0 and 0 + 15 fit but 15 + 10 = 25 does not; a ten is drawn while ten
    // is left out; two factors are equal. Factors are requested from 1 to 10 and numbers from 0 to
    // 20.
    const Case cases[] = {
        {"equal corners", {}, {5, 9, 5, 1, 2, 3}, {0, 20}},
        {"a side over the maximum", {}, {15, 6, 0, 1, 2, 3}, {0, 20}},
        {"the closing side over the maximum", {}, {10, 0, 15, 1, 2, 3}, {0, 20}},
        {"ten left out", {.operation = "multiplication", .removeTen = true}, {2, 10, 3, 1, 2, 3}, {1, 10}},
        {"equal factors", {.operation = "MULTIPLICATION"}, {4, 4, 5, 1, 2, 3}, {1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = std::make_unique<ScriptedRandom>(c.script);
        ScriptedRandom& random = *source;
        GlobalRandomScope scope(std::move(source));
        Triangle generator = Make(c.settings);
        const std::string content = generator.GenerateNumbers();
        EXPECT_EQ(Value(content, "inner1"), 1);
        EXPECT_EQ(Value(content, "inner2"), 2);
        EXPECT_EQ(Value(content, "inner3"), 3);
        // Six requests show that the whole triple was drawn again, not only the corner that
        // failed.
        ASSERT_EQ(random.calls.size(), 6u);
        for (const auto& call : random.calls) EXPECT_EQ(call, c.range);
    }
}

TEST(Triangle, RangesComeFromTheFlagsAndRaisedMaxima)
{
    struct Case {
        const char* what;
        Settings settings;
        std::pair<std::int64_t, std::int64_t> range;
        std::int64_t maxNumber, minNumber, maxFactor, minFactor;
    };
    // Each case gives the first requested range and the maxima and minima after generation. A
    // largest number of 10 is raised to 20 and a largest factor of 3 to 10. Leaving out zero lifts
    // the least number to 1 and narrows the range to 1 through maximum minus 1, and leaving out
    // one lifts the least factor to 2.
    const Case cases[] = {
        {"defaults", {}, {0, 20}, 20, 0, 10, 1},
        {"without zero", {.removeZero = true}, {1, 19}, 20, 1, 10, 1},
        // The stored lowest number plays no part.
        {"stored minimum 5", {.minNumber = 5}, {0, 20}, 20, 0, 10, 1},
        {"maximum 10 raised", {.maxNumber = 10}, {0, 20}, 20, 0, 10, 1},
        {"maximum 100", {.maxNumber = 100, .removeZero = true}, {1, 99}, 100, 1, 10, 1},
        {"factors", {.operation = "multiplication", .maxFactor = 3}, {1, 10}, 20, 0, 10, 1},
        {"factors without one",
         {.operation = "multiplication", .maxFactor = 25, .removeOne = true},
         {2, 25},
         20,
         0,
         25,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The triple 3, 4, 5 passes in every case: its sums are 7, 9 and 8, and it lies within
        // each factor range. So exactly one triple is drawn, and calls[0] holds its range.
        auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{3, 4, 5});
        ScriptedRandom& random = *source;
        GlobalRandomScope scope(std::move(source));
        Triangle generator = Make(c.settings);
        generator.GenerateNumbers();
        ASSERT_EQ(random.calls.size(), 3u);
        EXPECT_EQ(random.calls[0], c.range);
        EXPECT_EQ(generator.MaxNumber, c.maxNumber);
        EXPECT_EQ(generator.MinNumber, c.minNumber);
        EXPECT_EQ(generator.MaxFactor, c.maxFactor);
        EXPECT_EQ(generator.MinFactor, c.minFactor);
    }
}

TEST(Triangle, SidesJoinTheirCornersOverManySeededDraws)
{
    struct Case {
        Settings settings;
        std::int64_t lowest, highest;
    };
    // A corner at the top of the range can never be accepted, because both of its neighbours would
    // have to be the least number yet differ. From 0 to 20, a corner of 20 needs two zero
    // neighbours, so 19 is the highest corner, and without zero the highest is 18.
    const Case cases[] = {
        {{}, 0, 19},
        {{.removeZero = true}, 1, 18},
        {{.maxNumber = 900, .removeZero = true}, 1, 898},
        {{.operation = "multiplication", .removeOne = true, .removeTen = true}, 2, 9},
        {{.operation = "multiplication", .maxNumber = 20, .maxFactor = 30}, 1, 30},
    };
    // One seeded source serves all the cases in turn, so each case's draws depend on the cases
    // before it.
    GlobalRandomScope scope(std::make_unique<Random>(20261212));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.operation + " " + std::to_string(c.settings.maxNumber));
        const bool addition = c.settings.operation == "addition";
        Triangle generator = Make(c.settings);
        std::set<std::string> contents;
        std::int64_t largestSide = 0;
        for (int i = 0; i < 500; ++i) {
            const std::string content = generator.GenerateNumbers();
            contents.insert(content);
            const auto v = Values(content);
            EXPECT_TRUE(v[0] != v[1] && v[1] != v[2] && v[2] != v[0]) << content;
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(v[k], c.lowest) << content;
                EXPECT_LE(v[k], c.highest) << content;
            }
            const auto op = [&](std::int64_t a, std::int64_t b) { return addition ? a + b : a * b; };
            EXPECT_EQ(v[3], op(v[0], v[1])) << content;
            EXPECT_EQ(v[4], op(v[1], v[2])) << content;
            EXPECT_EQ(v[5], op(v[2], v[0])) << content;
            if (addition) {
                // Sums are checked against MaxNumber as read after generation, which includes any
                // raising.
                for (int k = 3; k < 6; ++k) EXPECT_LE(v[k], generator.MaxNumber) << content;
            }
            largestSide = std::max({largestSide, v[3], v[4], v[5]});
        }
        // More than 100 distinct results out of 500 guards against a generator that keeps
        // repeating itself.
        EXPECT_GT(contents.size(), 100u);
        // Products are not held to the largest number.
        if (c.settings.maxFactor == 30) {
            EXPECT_GT(largestSide, 20);
        }
    }
}

TEST(Triangle, CornersAndSidesReachTheEdgesOfTheirRangesOverManySeededDraws)
{
    // A sum of two corners reaches the largest number, a product the two
    // largest factors, and a corner the least one each setting allows.
    struct Case {
        Settings settings;
        std::int64_t leastCorner;
        DrawnSpan sides;
    };
    // The least sum is 0 + 1 = 1, or 1 + 2 = 3 without zero. Products run from 1 × 2 = 2, or 2 × 3
    // = 6 without one, up to 9 × 10 = 90, or 8 × 9 = 72 without ten.
    const Case cases[] = {
        {{}, 0, Span(1, 20)},
        {{.removeZero = true}, 1, Span(3, 20)},
        {{.operation = "multiplication"}, 1, Span(2, 90)},
        {{.operation = "multiplication", .removeOne = true}, 2, Span(6, 90)},
        {{.operation = "multiplication", .removeTen = true}, 1, Span(2, 72)},
    };
    GlobalRandomScope scope(std::make_unique<Random>(7));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.settings.operation << " removeZero " << c.settings.removeZero
                                        << " removeOne " << c.settings.removeOne << " removeTen "
                                        << c.settings.removeTen);
        Triangle generator = Make(c.settings);
        DrawnSpan corners, sides;
        for (int i = 0; i < 3000; ++i) {
            const auto v = Values(generator.GenerateNumbers());
            for (int k = 0; k < 3; ++k) corners.Add(v[k]), sides.Add(v[k + 3]);
        }
        EXPECT_EQ(corners.low, c.leastCorner);
        EXPECT_EQ(sides, c.sides);
    }
}

TEST(Triangle, UnknownOperationWritesZerosWithoutSign)
{
    // This source has no answers, so any draw would show up in calls, and an unknown operation
    // must make none.
    auto source = std::make_unique<ScriptedRandom>();
    ScriptedRandom& random = *source;
    GlobalRandomScope scope(std::move(source));
    Triangle generator = Make({.operation = "subtraction"});
    // Without a known operation the sign field is left out entirely and all six numbers are
    // written as 0.
    EXPECT_EQ(generator.GenerateNumbers(),
              "<field_inner1_content>0</field_inner1_content>"
              "<field_inner2_content>0</field_inner2_content>"
              "<field_inner3_content>0</field_inner3_content>"
              "<field_outer1_content>0</field_outer1_content>"
              "<field_outer2_content>0</field_outer2_content>"
              "<field_outer3_content>0</field_outer3_content>");
    EXPECT_TRUE(random.calls.empty());
    // Matching ignores case but not surrounding spaces.
    EXPECT_FALSE(Triangle::KnowsOperation(""));
    EXPECT_FALSE(Triangle::KnowsOperation("addition "));
    EXPECT_TRUE(Triangle::KnowsOperation("ADDITION"));
}

TEST(Triangle, HopelessDrawsStopAtTheBound)
{
    // Always the top of the range: three equal corners, never acceptable.
    for (const char* operation : {"addition", "multiplication"}) {
        SCOPED_TRACE(operation);
        auto source = std::make_unique<HighRandom>();
        HighRandom& random = *source;
        GlobalRandomScope scope(std::move(source));
        Triangle generator = Make({.operation = operation});
        // Each failed attempt costs three draws, so the throw comes after exactly 3 × AttemptLimit
        // requests.
        EXPECT_THROW(generator.GenerateNumbers(), GenerationFailed);
        EXPECT_EQ(random.calls, 3 * GenerationFailed::AttemptLimit);
    }
}

TEST(Triangle, HugeRangesNeitherOverflowNorHang)
{
    GlobalRandomScope scope(std::make_unique<Random>(7));
    constexpr std::int64_t Huge = INT64_MAX;
    Triangle addition = Make({.maxNumber = Huge});
    for (int i = 0; i < 50; ++i) {
        const auto v = Values(addition.GenerateNumbers());
        for (std::int64_t n : v) EXPECT_GE(n, 0);
        // Checks that v[0] + v[1] fits without computing a sum that could overflow.
        EXPECT_LE(v[0], Huge - v[1]);
    }
    Triangle multiplication = Make({.operation = "multiplication", .maxFactor = Huge});
    for (int i = 0; i < 50; ++i) {
        const auto v = Values(multiplication.GenerateNumbers());
        for (std::int64_t n : v) EXPECT_GE(n, 1);
        // Dividing the first side by its second factor gives back the first corner only if the
        // product did not wrap. Factors are at least 1, so there is no division by zero.
        EXPECT_EQ(v[3] / v[1], v[0]);
    }
}

TEST(Triangle, ModesChooseTheShownNumbers)
{
    struct Case {
        std::int64_t mode;
        std::vector<std::int64_t> script;
        const char* shown;
        std::size_t draws;
    };
    // Modes 1 and 3 show the corners or the sides without drawing anything, and modes 0, 4 and -1
    // fall back to the corners. Mode 2 draws one pattern number from 1 to 15; for example, 1 gives
    // corners 1 and 2 with side 2.
    const Case cases[] = {
        {1, {}, "111000", 0},
        {3, {}, "000111", 0},
        {0, {}, "111000", 0},
        {4, {}, "111000", 0},
        {-1, {}, "111000", 0},
        {2, {1}, "110010", 1},
        {2, {7}, "100101", 1},
        {2, {15}, "010011", 1},
        // A source answering outside its range falls back to the corners.
        {2, {99}, "111000", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto source = std::make_unique<ScriptedRandom>(c.script);
        ScriptedRandom& random = *source;
        GlobalRandomScope scope(std::move(source));
        Triangle generator = Make({.mode = c.mode});
        const std::string visibility = generator.GenerateTasksWithNumbers();
        EXPECT_EQ(Shown(visibility), c.shown);
        EXPECT_TRUE(SignShown(visibility));
        ASSERT_EQ(random.calls.size(), c.draws);
        if (c.draws) {
            EXPECT_EQ(random.calls[0], (std::pair<std::int64_t, std::int64_t>{1, 15}));
        }
    }
}

// Mode 2 offers every set of three that mixes corners and sides and from
// which the other three follow: not two corners with the side joining them.
TEST(Triangle, MixedPatternsAreEverySolvableMix)
{
    std::set<std::string> patterns;
    for (std::int64_t p = 1; p <= 15; ++p) {
        GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{p}));
        Triangle generator = Make({.mode = 2});
        const std::string visibility = generator.GenerateTasksWithNumbers();
        EXPECT_TRUE(SignShown(visibility));
        patterns.insert(Shown(visibility));
    }
    // Of the 20 ways to pick three of six fields, two are all corners or all sides and three are
    // two corners with their joining side. That leaves 15, so every pattern number must give a
    // different pattern.
    ASSERT_EQ(patterns.size(), 15u);
    for (const std::string& shown : patterns) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '1'), 3);
        EXPECT_NE(shown, "111000");
        EXPECT_NE(shown, "000111");
        // Side k joins corners k and k + 1.
        for (int k = 0; k < 3; ++k) {
            std::string dependent = "000000";
            // For k = 0 this is 110100: corners 1 and 2 and side 1.
            dependent[k] = dependent[(k + 1) % 3] = dependent[3 + k] = '1';
            EXPECT_NE(shown, dependent);
        }
    }
}

TEST(Triangle, FillingSkipsAnUnknownOperationAndKeepsTheRecordsMaximum)
{
    GlobalRandomScope scope(std::make_unique<Random>(99));
    ListBox list{MainWindowModel::WorksheetColumns};
    // Appends a Triangles row in mode 2 with largest number 10, together with old tasks, through
    // AddRowWithOldTasks.
    auto add = [&](const std::string& operation) {
        LB_WorksheetItems_Row settings;
        settings.Item = "Triangles";
        settings.Mode = 2;
        settings.Operation = operation;
        settings.MaxNumber = 10;
        return AddRowWithOldTasks(list, settings);
    };

    auto unknown = add("Division");
    // An unknown operation leaves the row's four old tasks as they were.
    EXPECT_EQ(ItemKinds::FillRow<Triangle>(list, list.LastIndex(), TriangleTasks::For), FillResult::TasksKept);
    for (int task = 1; task <= 4; ++task) EXPECT_EQ(unknown->Content(task), OldContent(task));

    auto known = add("Addition");
    EXPECT_EQ(ItemKinds::FillRow<Triangle>(list, list.LastIndex(), TriangleTasks::For), FillResult::Filled);
    std::set<std::string> contents;
    for (int task = 1; task <= 4; ++task) {
        contents.insert(known->Content(task));
        // Numbers stay within 20, the raised maximum, while the row itself still records 10.
        for (std::int64_t v : Values(known->Content(task))) EXPECT_LE(v, 20);
        EXPECT_TRUE(SignShown(known->ContentVisible(task)));
    }
    EXPECT_EQ(contents.size(), 4u);
    EXPECT_EQ(known->MaxNumber, 10);
}
