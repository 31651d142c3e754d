/*
 * Tests House's number and visibility generation against scripted and seeded random sources.
 * ScriptedRandom replays a list of values and records each lower and upper bound it is asked for.
 * GlobalRandomScope installs the source for the test's duration. GenerateNumbers2N and
 * GenerateNumbers3N return the roof and room values as field elements, and
 * GenerateTasksWithNumbers2N and GenerateTasksWithNumbers3N return the matching visibility
 * elements. The tests pin the drawn ranges, each floor's sum, the distinct left rooms and the
 * bounds written back into the generator.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exercises/GenerationFailed.h"
#include "exercises/pyramids_houses/House.h"
#include "model/M_TextProcessing.h"
#include "platform/Text.h"
#include "support/GlobalRandomScope.h"
#include "support/ScriptedRandom.h"

namespace {

using Calls = std::vector<std::pair<std::int64_t, std::int64_t>>;

// The bounds are set after Constructor(nullptr); generation may rewrite MaxNumber and MinNumber,
// which the tests check afterwards.
House Generator(std::int64_t maxNumber, bool removeZero, std::int64_t minNumber = 0)
{
    House generator;
    generator.Constructor(nullptr);
    generator.MaxNumber = maxNumber;
    generator.RemoveZero = removeZero;
    generator.MinNumber = minNumber;
    return generator;
}

std::string Element(const std::string& name, const std::string& suffix, const std::string& value)
{
    // For example, Element("nrRoof", "_content", "17") gives
    // "<field_nrRoof_content>17</field_nrRoof_content>".
    return "<field_" + name + suffix + ">" + value + "</field_" + name + suffix + ">";
}

std::string Floors(const std::string& side, const std::vector<std::int64_t>& values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += Element("nr" + side + "_" + std::to_string(i + 1), "_content", std::to_string(values[i]));
    return text;
}

std::int64_t Value(const std::string& content, const std::string& name)
{
    // A missing or non-numeric element fails the expectation and yields -1, so the later sum
    // checks fail too rather than crash.
    auto value = Text::ToInt(M_TextProcessing::ParseXMLKey("field_" + name + "_content", content));
    EXPECT_TRUE(value.has_value()) << name;
    return value.value_or(-1);
}

std::string Shown(const std::string& visibility, const std::string& name)
{
    return M_TextProcessing::ParseXMLKey("field_" + name + "_contentvisible", visibility);
}

std::string Room(const char* side, int floor)
{
    return std::string("nr") + side + "_" + std::to_string(floor);
}

}  // namespace

TEST(House, TwoRoomsOfTheWorkedExample)
{
    auto random = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{17, 3, 9, 1, 12});
    ScriptedRandom& script = *random;
    GlobalRandomScope scope(std::move(random));
    House generator = Generator(20, false, 5);
    EXPECT_EQ(generator.GenerateNumbers2N(),
              Element("nrRoof", "_content", "17") + Floors("Left", {3, 9, 1, 12}) + Floors("Right", {14, 8, 16, 5}));
    // The roof is drawn from 3 to 20, and each left room from 0 to the roof 17. Right rooms are
    // the differences: 17 - 3 = 14, 17 - 9 = 8, 17 - 1 = 16 and 17 - 12 = 5.
    EXPECT_EQ(script.calls, (Calls{{3, 20}, {0, 17}, {0, 17}, {0, 17}, {0, 17}}));
    EXPECT_EQ(generator.MinNumber, 0);  // the copied value has no effect
}

TEST(House, ThreeRoomsOfTheNarrowestRoof)
{
    // Roof 6 without 0: the left rooms are 1 to 4, and the floor whose left
    // room is 4 has 1 and 1 beside it.
    auto random = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{6, 4, 1, 2, 3, 1, 2, 1, 1});
    ScriptedRandom& script = *random;
    GlobalRandomScope scope(std::move(random));
    House generator = Generator(10, true);
    EXPECT_EQ(generator.GenerateNumbers3N(), Element("nrRoof", "_content", "6") + Floors("Left", {4, 1, 2, 3}) +
                                                 Floors("Middle", {1, 2, 1, 1}) + Floors("Right", {1, 3, 3, 2}));
    // With RemoveZero the roof lower bound is 3 * 1 + 3 = 6, and left rooms range from 1 to 6 - 2
    // = 4. Each middle room ranges from 1 to 6 - left - 1: for left 4 that is {1, 1}, and for left
    // 1 it is {1, 4}. Right rooms are 6 - 4 - 1 = 1, 6 - 1 - 2 = 3, 6 - 2 - 1 = 3 and 6 - 3 - 1 =
    // 2.
    EXPECT_EQ(script.calls, (Calls{{6, 20}, {1, 4}, {1, 4}, {1, 4}, {1, 4}, {1, 1}, {1, 4}, {1, 3}, {1, 2}}));
    // A maximum of 10 is raised to 20 and written back.
    EXPECT_EQ(generator.MaxNumber, 20);
    // RemoveZero makes the lower bound 1, replacing the 0 passed in.
    EXPECT_EQ(generator.MinNumber, 1);
}

TEST(House, EqualLeftRoomsAreDrawnAgainUnderTheSameRoof)
{
    auto random = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{10, 1, 2, 3, 1, 4, 3, 2, 1});
    ScriptedRandom& script = *random;
    GlobalRandomScope scope(std::move(random));
    House generator = Generator(20, true);
    const std::string content = generator.GenerateNumbers2N();
    EXPECT_EQ(content,
              Element("nrRoof", "_content", "10") + Floors("Left", {4, 3, 2, 1}) + Floors("Right", {6, 7, 8, 9}));
    EXPECT_EQ(script.calls.size(), 9u);  // one roof, two sets of left rooms
}

TEST(House, LeftRoomsThatNeverDifferEndTheDrawing)
{
    // An empty script answers the lower bound: four equal left rooms every time.
    auto random = std::make_unique<ScriptedRandom>();
    ScriptedRandom& script = *random;
    GlobalRandomScope scope(std::move(random));
    House generator = Generator(20, false);
    EXPECT_THROW(generator.GenerateNumbers2N(), GenerationFailed);
    // One roof draw, then four left draws for each of AttemptLimit attempts; the roof is not drawn
    // again between attempts.
    EXPECT_EQ(script.calls.size(), 1u + 4u * GenerationFailed::AttemptLimit);
    // Cleared so the three-room count starts from zero.
    script.calls.clear();
    EXPECT_THROW(generator.GenerateNumbers3N(), GenerationFailed);
    EXPECT_EQ(script.calls.size(), 1u + 4u * GenerationFailed::AttemptLimit);
}

TEST(House, RoomsAddUpToTheRoofAndLeftRoomsDiffer)
{
    struct Case {
        std::int64_t max;
        bool removeZero;
    };
    const Case cases[] = {
        {10, true}, {20, false}, {100, true}, {1000, false}, {std::numeric_limits<std::int64_t>::max(), true}};
    GlobalRandomScope scope(std::make_unique<Random>(7));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        const std::int64_t m = c.removeZero ? 1 : 0;
        const std::int64_t max = std::max<std::int64_t>(c.max, 20);
        House generator = Generator(c.max, c.removeZero, 5);
        for (int draw = 0; draw < 200; ++draw) {
            const std::string two = generator.GenerateNumbers2N();
            const std::int64_t roof2 = Value(two, "nrRoof");
            // Four different left rooms need room for four values: 2N left rooms lie between m and
            // roof - m, so roof - 2m + 1 >= 4 gives roof >= 2m + 3.
            EXPECT_GE(roof2, 2 * m + 3);
            EXPECT_LE(roof2, max);
            std::set<std::int64_t> left2;
            for (int floor = 1; floor <= 4; ++floor) {
                const std::int64_t l = Value(two, Room("Left", floor));
                const std::int64_t r = Value(two, Room("Right", floor));
                EXPECT_EQ(l, roof2 - r);
                EXPECT_GE(l, m);
                EXPECT_GE(r, m);
                left2.insert(l);
            }
            EXPECT_EQ(left2.size(), 4u);

            const std::string three = generator.GenerateNumbers3N();
            const std::int64_t roof3 = Value(three, "nrRoof");
            // 3N left rooms lie between m and roof - 2m, so four distinct values need roof >= 3m +
            // 3, the 6 seen with RemoveZero.
            EXPECT_GE(roof3, 3 * m + 3);
            EXPECT_LE(roof3, max);
            std::set<std::int64_t> left3;
            for (int floor = 1; floor <= 4; ++floor) {
                const std::int64_t l = Value(three, Room("Left", floor));
                const std::int64_t mid = Value(three, Room("Middle", floor));
                const std::int64_t r = Value(three, Room("Right", floor));
                EXPECT_EQ(l, roof3 - mid - r);
                EXPECT_GE(l, m);
                EXPECT_GE(mid, m);
                EXPECT_GE(r, m);
                left3.insert(l);
            }
            EXPECT_EQ(left3.size(), 4u);
        }
        EXPECT_EQ(generator.MaxNumber, max);
        EXPECT_EQ(generator.MinNumber, m);
    }
}

TEST(House, TwoRoomVisibilityOfAScript)
{
    auto random = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{0, 1, 1, 0});
    ScriptedRandom& script = *random;
    GlobalRandomScope scope(std::move(random));
    House generator = Generator(20, false);
    auto element = [](const std::string& name, const char* value) { return Element(name, "_contentvisible", value); };
    EXPECT_EQ(generator.GenerateTasksWithNumbers2N(),
              element("nrRoof", "True") + element("nrLeft_1", "False") + element("nrLeft_2", "True") +
                  element("nrLeft_3", "True") + element("nrLeft_4", "False") + element("nrRight_1", "True") +
                  element("nrRight_2", "False") + element("nrRight_3", "False") + element("nrRight_4", "True"));
    // Each floor draws from 0 to 1, where 0 blanks the left room and 1 the right room; the roof is
    // always shown and takes no draw.
    EXPECT_EQ(script.calls, (Calls{{0, 1}, {0, 1}, {0, 1}, {0, 1}}));
}

TEST(House, ThreeRoomVisibilityBlanksTheDrawnRoom)
{
    auto random = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{2, 0, 1, 2});
    ScriptedRandom& script = *random;
    GlobalRandomScope scope(std::move(random));
    House generator = Generator(20, false);
    const std::string visibility = generator.GenerateTasksWithNumbers3N();
    EXPECT_EQ(Shown(visibility, "nrRoof"), "True");
    const char* blank[] = {"Right", "Left", "Middle", "Right"};
    for (int floor = 1; floor <= 4; ++floor) {
        for (const char* side : {"Left", "Middle", "Right"}) {
            SCOPED_TRACE(Room(side, floor));
            EXPECT_EQ(Shown(visibility, Room(side, floor)), std::string(side) == blank[floor - 1] ? "False" : "True");
        }
    }
    // Each floor draws from 0 to 2, blanking left for 0, middle for 1 and right for 2, so the
    // script 2, 0, 1, 2 blanks right, left, middle, right.
    EXPECT_EQ(script.calls, (Calls{{0, 2}, {0, 2}, {0, 2}, {0, 2}}));
}

TEST(House, EveryFloorLeavesExactlyOneRoomBlank)
{
    GlobalRandomScope scope(std::make_unique<Random>(99));
    House generator = Generator(20, false);
    for (int draw = 0; draw < 100; ++draw) {
        const std::string two = generator.GenerateTasksWithNumbers2N();
        const std::string three = generator.GenerateTasksWithNumbers3N();
        EXPECT_EQ(Shown(two, "nrRoof"), "True");
        EXPECT_EQ(Shown(three, "nrRoof"), "True");
        for (int floor = 1; floor <= 4; ++floor) {
            int blank2 = 0;
            for (const char* side : {"Left", "Right"}) blank2 += Shown(two, Room(side, floor)) == "False";
            EXPECT_EQ(blank2, 1);
            int blank3 = 0;
            for (const char* side : {"Left", "Middle", "Right"}) blank3 += Shown(three, Room(side, floor)) == "False";
            EXPECT_EQ(blank3, 1);
        }
    }
}
