/*
 * Tests the Chain generator, which writes seven evenly spaced terms as field_n1 to field_n7
 * content elements and a visibility text that says which terms are given. The scripted tests put a
 * ScriptedRandom behind a GlobalRandomScope, keep a reference to it, and then compare the exact
 * text and each recorded (low, high) range. The seeded tests swap in a seeded Random and check
 * invariants over hundreds of draws. The scope is built before the generator and outlives every
 * Generate call. Make sets the mode and maximum only after Constructor has run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exercises/figures/Chain.h"
#include "kinds/FillTasks.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "platform/Text.h"
#include "support/GlobalRandomScope.h"
#include "support/ScriptedRandom.h"

namespace {

using Range = std::pair<std::int64_t, std::int64_t>;

// Constructor runs first, with no window, and only then are the mode and maximum set on the copy
// that is returned.
Chain Make(std::int64_t mode, std::int64_t maxNumber)
{
    Chain generator;
    generator.Constructor(nullptr);
    generator.Mode = mode;
    generator.MaxNumber = maxNumber;
    return generator;
}

// A term that is missing or not a number reads as -1, so a later bound check fails instead of
// reading garbage.
std::array<std::int64_t, 7> Terms(const std::string& content)
{
    std::array<std::int64_t, 7> terms{};
    for (int k = 0; k < 7; ++k)
        terms[k] = Text::ToInt(M_TextProcessing::ParseXMLKey("field_n" + std::to_string(k + 1) + "_content", content))
                       .value_or(-1);
    return terms;
}

// Which terms a visibility text gives, as "1100000".
std::string Given(const std::string& visibility)
{
    // A term counts as given only for the exact text "True". Any other word, or a missing element,
    // gives '0'.
    std::string given;
    for (int k = 1; k <= 7; ++k)
        given += M_TextProcessing::ParseXMLKey("field_n" + std::to_string(k) + "_contentvisible", visibility) == "True"
                     ? '1'
                     : '0';
    return given;
}

}  // namespace

TEST(Chain, WorkedExampleIsExactToTheByte)
{
    // The reference is taken before ownership moves into the scope, and it stays valid while the
    // scope lives, so the recorded calls can be read afterwards.
    auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{4, 9});
    ScriptedRandom& random = *source;
    GlobalRandomScope scope(std::move(source));
    // With maximum 50 the step range is 1..(50 - 1) / 7 = 1..7. Step 4 leaves starts 1..49 - 6 * 4
    // = 1..25, and start 9 gives 9, 13, ..., 9 + 6 * 4 = 33.
    Chain generator = Make(1, 50);
    EXPECT_EQ(generator.GenerateNumbers(),
              "<field_n1_content>9</field_n1_content><field_n2_content>13</field_n2_content>"
              "<field_n3_content>17</field_n3_content><field_n4_content>21</field_n4_content>"
              "<field_n5_content>25</field_n5_content><field_n6_content>29</field_n6_content>"
              "<field_n7_content>33</field_n7_content>");
    // The step first, then a start that keeps term 7 below the maximum.
    EXPECT_EQ(random.calls, (std::vector<Range>{{1, 7}, {1, 25}}));
    // Mode 1 gives the first two terms and needs no draw, so the call count below is still two.
    EXPECT_EQ(generator.GenerateTasksWithNumbers(),
              "<field_n1_contentvisible>True</field_n1_contentvisible>"
              "<field_n2_contentvisible>True</field_n2_contentvisible>"
              "<field_n3_contentvisible>False</field_n3_contentvisible>"
              "<field_n4_contentvisible>False</field_n4_contentvisible>"
              "<field_n5_contentvisible>False</field_n5_contentvisible>"
              "<field_n6_contentvisible>False</field_n6_contentvisible>"
              "<field_n7_contentvisible>False</field_n7_contentvisible>");
    EXPECT_EQ(random.calls.size(), 2u);
}

TEST(Chain, StepAndStartRangesFollowTheMaximum)
{
    struct Case {
        std::int64_t maxNumber;
        std::int64_t step;
        Range stepRange, startRange;
        std::int64_t usedMaximum;
    };
    // The start range is 1..maxNumber - 1 - 6 * step. For 100 with step 14 that is 99 - 84 = 15,
    // and for 1000 with step 142 it is 999 - 852 = 147. Maxima of 0 and 20 are drawn as if they
    // were 50, and usedMaximum shows that the generator keeps the raised value.
    const Case cases[] = {
        {50, 7, {1, 7}, {1, 7}, 50},  {0, 1, {1, 7}, {1, 43}, 50},  // raised to 50 on the generator only
        {20, 2, {1, 7}, {1, 37}, 50}, {100, 14, {1, 14}, {1, 15}, 100}, {1000, 142, {1, 142}, {1, 147}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxNumber);
        auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{c.step, 1});
        ScriptedRandom& random = *source;
        GlobalRandomScope scope(std::move(source));
        Chain generator = Make(1, c.maxNumber);
        generator.GenerateNumbers();
        EXPECT_EQ(random.calls, (std::vector<Range>{c.stepRange, c.startRange}));
        EXPECT_EQ(generator.MaxNumber, c.usedMaximum);
    }
}

TEST(Chain, TermsRiseEvenlyBelowTheMaximumOverManySeededDraws)
{
    GlobalRandomScope scope(std::make_unique<Random>(20261212));
    for (std::int64_t maxNumber : {50, 100, 1000}) {
        SCOPED_TRACE(maxNumber);
        Chain generator = Make(1, maxNumber);
        // Minimum and flags of other kinds play no part.
        generator.MinNumber = 20;
        generator.RemoveZero = false;
        generator.Operation = "multiplication";
        std::set<std::string> contents;
        std::int64_t smallestStart = maxNumber;
        for (int i = 0; i < 500; ++i) {
            const std::string content = generator.GenerateNumbers();
            contents.insert(content);
            const auto terms = Terms(content);
            const std::int64_t step = terms[1] - terms[0];
            EXPECT_GE(step, 1) << content;
            // For 1000 this is 999 / 7 = 142, so six steps never carry term 7 past the maximum
            // minus one.
            EXPECT_LE(step, (maxNumber - 1) / 7) << content;
            EXPECT_GE(terms[0], 1) << content;
            EXPECT_LE(terms[6], maxNumber - 1) << content;
            for (int k = 1; k < 7; ++k) EXPECT_EQ(terms[k] - terms[k - 1], step) << content;
            smallestStart = std::min(smallestStart, terms[0]);
        }
        EXPECT_GT(contents.size(), 100u);
        EXPECT_LT(smallestStart, 20);
    }
}

TEST(Chain, ModesChooseTheGivenTerms)
{
    struct Case {
        std::int64_t mode;
        std::vector<std::int64_t> script;
        const char* given;
        std::vector<Range> draws;
    };
    // Mode 3 draws k from 1..4 and gives terms k + 1 and k + 2. Mode 4 draws a first index from
    // 0..4 and a second from first + 2..6, so {2, 4} gives terms 3 and 5. Modes 0 and 5 give
    // nothing and draw nothing.
    const Case cases[] = {
        {1, {}, "1100000", {}},
        {2, {}, "0000011", {}},
        {3, {1}, "0110000", {{1, 4}}},
        {3, {4}, "0000110", {{1, 4}}},
        {4, {0, 6}, "1000001", {{0, 4}, {2, 6}}},
        {4, {2, 4}, "0010100", {{0, 4}, {4, 6}}},
        {4, {4, 6}, "0000101", {{0, 4}, {6, 6}}},
        {0, {}, "0000000", {}},
        {5, {}, "0000000", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto source = std::make_unique<ScriptedRandom>(c.script);
        ScriptedRandom& random = *source;
        GlobalRandomScope scope(std::move(source));
        Chain generator = Make(c.mode, 50);
        EXPECT_EQ(Given(generator.GenerateTasksWithNumbers()), c.given);
        EXPECT_EQ(random.calls, c.draws);
    }
}

TEST(Chain, RandomModesKeepTheirShapeOverManySeededDraws)
{
    GlobalRandomScope scope(std::make_unique<Random>(5));
    std::set<std::string> inside, apart;
    for (int i = 0; i < 400; ++i) {
        const std::string three = Given(Make(3, 50).GenerateTasksWithNumbers());
        inside.insert(three);
        const std::string four = Given(Make(4, 50).GenerateTasksWithNumbers());
        apart.insert(four);
        // The pattern of mode 4 must hold exactly two '1's, at least two places apart.
        const std::size_t first = four.find('1');
        const std::size_t second = four.find('1', first + 1);
        ASSERT_NE(second, std::string::npos) << four;
        EXPECT_GE(second - first, 2u) << four;
        EXPECT_EQ(four.find('1', second + 1), std::string::npos) << four;
    }
    EXPECT_EQ(inside, (std::set<std::string>{"0110000", "0011000", "0001100", "0000110"}));
    // Of the 21 pairs among seven terms, 6 are adjacent, which leaves 15.
    EXPECT_EQ(apart.size(), 15u);  // every pair at least two apart
}

TEST(Chain, FillingGivesFourChainsAndKeepsTheRecordsMaximum)
{
    GlobalRandomScope scope(std::make_unique<Random>(3));
    // A one-row list whose record asks for mode 4 with maximum 20, and FillRow fills all four of
    // its tasks.
    ListBox list{MainWindowModel::WorksheetColumns};
    auto record = std::make_shared<LB_WorksheetItems_Row>();
    record->Item = "Chains";
    record->Mode = 4;
    record->MaxNumber = 20;
    list.AddRow("");
    SetRowRecord(list, list.LastIndex(), record);
    EXPECT_EQ(ItemKinds::FillRow<Chain>(list, list.LastIndex()), FillResult::Filled);
    std::set<std::string> contents;
    for (int task = 1; task <= 4; ++task) {
        contents.insert(record->Content(task));
        // Term 7 stays at or below 49, which means the chains were drawn under the raised maximum
        // of 50.
        EXPECT_LE(Terms(record->Content(task))[6], 49);
    }
    EXPECT_EQ(contents.size(), 4u);
    // The record keeps its own 20, so the raise to 50 only happens on the generator.
    EXPECT_EQ(record->MaxNumber, 20);
}

TEST(Chain, HugestMaximumStaysInRange)
{
    GlobalRandomScope scope(std::make_unique<Random>(11));
    // At the largest int64 maximum the step and start computations must not overflow, so terms
    // stay positive, rising, even and at most one below the maximum.
    Chain generator = Make(1, INT64_MAX);
    for (int i = 0; i < 100; ++i) {
        const auto terms = Terms(generator.GenerateNumbers());
        EXPECT_GE(terms[0], 1);
        EXPECT_GT(terms[1], terms[0]);
        EXPECT_LE(terms[6], INT64_MAX - 1);
        EXPECT_EQ(terms[6] - terms[5], terms[1] - terms[0]);
    }
}
