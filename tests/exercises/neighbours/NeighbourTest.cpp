/*
 * Tests the Neighbours generator, which writes a window of a chart (rows stepping 10, columns 1)
 * as content and marks the given cells by Mode as visibility. A ScriptedRandom installed through
 * GlobalRandomScope returns its listed values and records each draw's range in calls, so the tests
 * check both results and the exact ranges drawn. The NeighbourFilling fixture then fills worksheet
 * rows through ItemKinds::FillRow. Those rows start with old tasks, so a failed fill can be seen
 * to leave them untouched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "exercises/neighbours/Neighbour.h"
#include "exercises/neighbours/NeighbourOperations.h"
#include "kinds/FillTasks.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "platform/Text.h"
#include "support/GlobalRandomScope.h"
#include "support/OldTasks.h"
#include "support/ScriptedRandom.h"

namespace {

using Range = std::pair<std::int64_t, std::int64_t>;

Neighbour Generator(std::int64_t mode = 1, std::int64_t minNumber = 0, std::int64_t maxNumber = 50)
{
    Neighbour generator;
    // No window is given; the generator is driven only by Mode, MinNumber and MaxNumber.
    generator.Constructor(nullptr);
    generator.Mode = mode;
    generator.MinNumber = minNumber;
    generator.MaxNumber = maxNumber;
    return generator;
}

std::string Key(int size, int index, const char* suffix)
{
    return "field_h" + std::to_string(index / size + 1) + "_v" + std::to_string(index % size + 1) + suffix;
}

std::string Content(int size, int index, const std::string& text)
{
    // ParseXMLKey pulls out one cell's value; a cell with no element reads as empty.
    return M_TextProcessing::ParseXMLKey(Key(size, index, "_content"), text);
}

// Indices of the cells a visibility text gives; every cell must read True or False.
std::set<int> GivenCells(int size, const std::string& visibility)
{
    std::set<int> given;
    for (int index = 0; index < size * size; ++index) {
        const std::string value = M_TextProcessing::ParseXMLKey(Key(size, index, "_contentvisible"), visibility);
        // Besides collecting the given cells, this checks that every cell's value is spelt exactly
        // "True" or "False".
        EXPECT_TRUE(value == "True" || value == "False") << "cell " << index << ": " << value;
        if (value == "True") given.insert(index);
    }
    return given;
}

TEST(Neighbour, ThreeByThreeFromNineIsExactToTheByte)
{
    auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{9});
    auto* scripted = source.get();
    GlobalRandomScope scope(std::move(source));
    Neighbour generator = Generator(1);

    // The scripted start 9 gives 9 + 10 × row + column in each cell.
    EXPECT_EQ(generator.GenerateNumbers_3x3(),
              "<field_h1_v1_content>9</field_h1_v1_content><field_h1_v2_content>10</field_h1_v2_content>"
              "<field_h1_v3_content>11</field_h1_v3_content><field_h2_v1_content>19</field_h2_v1_content>"
              "<field_h2_v2_content>20</field_h2_v2_content><field_h2_v3_content>21</field_h2_v3_content>"
              "<field_h3_v1_content>29</field_h3_v1_content><field_h3_v2_content>30</field_h3_v2_content>"
              "<field_h3_v3_content>31</field_h3_v3_content>");
    // Mode 1 gives the top row and left column: cells 0, 1, 2, 3 and 6.
    EXPECT_EQ(generator.GenerateTasksWithNumbers_3x3(),
              "<field_h1_v1_contentvisible>True</field_h1_v1_contentvisible>"
              "<field_h1_v2_contentvisible>True</field_h1_v2_contentvisible>"
              "<field_h1_v3_contentvisible>True</field_h1_v3_contentvisible>"
              "<field_h2_v1_contentvisible>True</field_h2_v1_contentvisible>"
              "<field_h2_v2_contentvisible>False</field_h2_v2_contentvisible>"
              "<field_h2_v3_contentvisible>False</field_h2_v3_contentvisible>"
              "<field_h3_v1_contentvisible>True</field_h3_v1_contentvisible>"
              "<field_h3_v2_contentvisible>False</field_h3_v2_contentvisible>"
              "<field_h3_v3_contentvisible>False</field_h3_v3_contentvisible>");
    // One draw for the start, none for a fixed pattern.
    EXPECT_EQ(scripted->calls, (std::vector<Range>{{0, 28}}));
}

TEST(Neighbour, FourByFourFromZeroRowByRow)
{
    GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{0}));
    Neighbour generator = Generator();
    const std::string content = generator.GenerateNumbers_4x4();
    const char* expected[16] = {"0",  "1",  "2",  "3",  "10", "11", "12", "13",
                                "20", "21", "22", "23", "30", "31", "32", "33"};
    std::string built;
    for (int index = 0; index < 16; ++index) {
        const std::string key = Key(4, index, "_content");
        built += "<" + key + ">" + expected[index] + "</" + key + ">";
    }
    EXPECT_EQ(content, built);
}

TEST(Neighbour, StartIsDrawnSoTheWindowStaysWithinTheLargestNumber)
{
    struct Case {
        std::int64_t minNumber;
        std::int64_t maxNumber;
        Range draw3x3;
        Range draw4x4;
    };
    // Each case gives the expected 3 x 3 range, ending at max − 22, and the 4 x 4 range, ending at
    // max − 33. A MaxNumber below 50 is raised to 50 on the generator itself.
    const Case cases[] = {
        {0, 50, {0, 28}, {0, 17}},
        // Below 50 counts as 50.
        {0, 10, {0, 28}, {0, 17}},
        {0, 0, {0, 28}, {0, 17}},
        {0, -7, {0, 28}, {0, 17}},
        {0, 1000, {0, 978}, {0, 967}},
        {5, 100, {5, 78}, {5, 67}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxNumber);
        auto source = std::make_unique<ScriptedRandom>();
        auto* scripted = source.get();
        GlobalRandomScope scope(std::move(source));
        Neighbour generator = Generator(1, c.minNumber, c.maxNumber);
        generator.GenerateNumbers_3x3();
        generator.GenerateNumbers_4x4();
        EXPECT_EQ(scripted->calls, (std::vector<Range>{c.draw3x3, c.draw4x4}));
        EXPECT_EQ(generator.MaxNumber, std::max<std::int64_t>(c.maxNumber, 50));
    }

    // The highest start reaches the largest number in the bottom-right cell.
    GlobalRandomScope scope(std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{978, 967}));
    Neighbour generator = Generator(1, 0, 1000);
    EXPECT_EQ(Content(3, 8, generator.GenerateNumbers_3x3()), "1000");
    EXPECT_EQ(Content(4, 15, generator.GenerateNumbers_4x4()), "1000");
}

TEST(Neighbour, EveryWindowIsACutOutOfTheChartOverManyDraws)
{
    // A fixed seed keeps the 400 draws the same on every run.
    GlobalRandomScope scope(std::make_unique<Random>(20261212));
    for (std::int64_t maxNumber : {50, 100, 1000}) {
        Neighbour generator = Generator(1, 0, maxNumber);
        for (int size : {3, 4}) {
            std::set<std::int64_t> starts;
            for (int draw = 0; draw < 400; ++draw) {
                const std::string content = size == 3 ? generator.GenerateNumbers_3x3()
                                                      : generator.GenerateNumbers_4x4();
                const auto start = Text::ToInt(Content(size, 0, content));
                ASSERT_TRUE(start);
                starts.insert(*start);
                for (int index = 0; index < size * size; ++index) {
                    const auto value = Text::ToInt(Content(size, index, content));
                    ASSERT_TRUE(value) << content;
                    EXPECT_EQ(*value, *start + 10 * (index / size) + index % size) << content;
                    EXPECT_GE(*value, 0);
                    EXPECT_LE(*value, maxNumber);
                }
                // Nothing beyond the window's own cells.
                EXPECT_EQ(Content(size, size * size, content), "");
            }
            if (maxNumber == 50) {
                // Every start of the small range comes up.
                EXPECT_EQ(starts.size(), size == 3 ? 29u : 18u);
            }
        }
    }
}

TEST(Neighbour, ModeSelectsTheGivenCells)
{
    struct Case {
        std::int64_t mode;
        std::set<int> given3x3;
        std::set<int> given4x4;
    };
    // Mode 2 gives the right column and bottom row. Modes 3 to 5 give the left, middle and right
    // column, and 6 the corners with the centre (for 4 x 4, the inner four). Modes 7 and 8 give
    // the two diagonals and 9 the top-left and bottom-right corners. Any other mode gives no
    // cells, and no fixed pattern draws a random number.
    const Case cases[] = {
        {1, {0, 1, 2, 3, 6}, {0, 1, 2, 3, 4, 8, 12}},
        {2, {2, 5, 6, 7, 8}, {3, 7, 11, 12, 13, 14, 15}},
        {3, {0, 3, 6}, {0, 4, 8, 12}},
        {4, {1, 4, 7}, {1, 5, 9, 13}},
        {5, {2, 5, 8}, {3, 7, 11, 15}},
        {6, {0, 2, 4, 6, 8}, {0, 3, 5, 6, 9, 10, 12, 15}},
        {7, {0, 4, 8}, {0, 5, 10, 15}},
        {8, {2, 4, 6}, {3, 6, 9, 12}},
        {9, {0, 8}, {0, 15}},
        {0, {}, {}},
        {11, {}, {}},
        {-1, {}, {}},
        {std::numeric_limits<std::int64_t>::min(), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto source = std::make_unique<ScriptedRandom>();
        auto* scripted = source.get();
        GlobalRandomScope scope(std::move(source));
        Neighbour generator = Generator(c.mode);
        EXPECT_EQ(GivenCells(3, generator.GenerateTasksWithNumbers_3x3()), c.given3x3);
        EXPECT_EQ(GivenCells(4, generator.GenerateTasksWithNumbers_4x4()), c.given4x4);
        EXPECT_TRUE(scripted->calls.empty());
    }
}

TEST(Neighbour, ModeTenGivesOneCellDrawnAtRandom)
{
    auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{0, 8, 4, 15, 7});
    auto* scripted = source.get();
    GlobalRandomScope scope(std::move(source));
    Neighbour generator = Generator(10);
    EXPECT_EQ(GivenCells(3, generator.GenerateTasksWithNumbers_3x3()), (std::set<int>{0}));
    EXPECT_EQ(GivenCells(3, generator.GenerateTasksWithNumbers_3x3()), (std::set<int>{8}));
    EXPECT_EQ(GivenCells(3, generator.GenerateTasksWithNumbers_3x3()), (std::set<int>{4}));
    EXPECT_EQ(GivenCells(4, generator.GenerateTasksWithNumbers_4x4()), (std::set<int>{15}));
    EXPECT_EQ(GivenCells(4, generator.GenerateTasksWithNumbers_4x4()), (std::set<int>{7}));
    // Mode 10 draws one cell index from 0 to size × size − 1.
    EXPECT_EQ(scripted->calls, (std::vector<Range>{{0, 8}, {0, 8}, {0, 8}, {0, 15}, {0, 15}}));
}

TEST(Neighbour, ASmallestStartLeavingFewerThanFourWindowsDrawsAmongTheHighestFour)
{
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        int size;
        std::int64_t minNumber;
        Range drawn;
    };
    // 28 is the highest 3 x 3 start within 50, 17 the highest 4 x 4 one.
    const Case cases[] = {{3, 25, {25, 28}}, {3, 26, {25, 28}}, {3, 29, {25, 28}}, {3, 1000, {25, 28}},
                          {4, 14, {14, 17}}, {4, 18, {14, 17}}, {3, 0, {0, 28}},   {4, 10, {10, 17}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " x " << c.size << " from " << c.minNumber);
        auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{c.drawn.first});
        auto* scripted = source.get();
        GlobalRandomScope scope(std::move(source));
        Neighbour generator = Generator(1, c.minNumber, 50);
        const std::string content = c.size == 3 ? generator.GenerateNumbers_3x3() : generator.GenerateNumbers_4x4();
        EXPECT_EQ(scripted->calls, (std::vector<Range>{c.drawn}));
        EXPECT_EQ(Content(c.size, 0, content), Text::FromInt(c.drawn.first));
    }
    GlobalRandomScope scope(std::make_unique<Random>(7));

    // The extremes of the 64-bit range give windows that stay inside it.
    for (int draw = 0; draw < 50; ++draw) {
        // Even at the top of the 64-bit range the window's last cell, start + 33, stays
        // representable.
        Neighbour huge = Generator(1, Max - 40, Max);
        const std::string content = huge.GenerateNumbers_4x4();
        const auto start = Text::ToInt(Content(4, 0, content));
        const auto last = Text::ToInt(Content(4, 15, content));
        ASSERT_TRUE(start && last);
        EXPECT_EQ(*last - *start, 33);
        EXPECT_LE(*start, Max - 33);

        // A start as low as the 64-bit minimum still keeps the bottom-right cell within 50.
        Neighbour negative = Generator(1, Min, 50);
        const auto low = Text::ToInt(Content(3, 8, negative.GenerateNumbers_3x3()));
        ASSERT_TRUE(low);
        EXPECT_LE(*low, 50);
    }
}

class NeighbourFilling : public ::testing::Test {
protected:
    // Each test adds a row to this list and fills only the last one.
    ListBox list{MainWindowModel::WorksheetColumns};

    RowRecordPtr AddItem(const std::string& type, std::int64_t maxNumber = 50, std::int64_t minNumber = 0)
    {
        LB_WorksheetItems_Row settings;
        settings.Item = "Neighbours";
        settings.Type = type;
        settings.Mode = 1;
        settings.MinNumber = minNumber;
        settings.MaxNumber = maxNumber;
        settings.MaxFactor = 10;
        // The row starts with old tasks, so an unfilled row can be compared with OldContent and
        // OldVisibility.
        return AddRowWithOldTasks(list, settings, "Neighbours");
    }

    bool Fill()
    {
        // True only when FillRow reports the row filled.
        return ItemKinds::FillRow<Neighbour>(list, list.LastIndex(), NeighbourOperations::ByType) == FillResult::Filled;
    }
};

TEST_F(NeighbourFilling, TypePicksTheWindowSizeInAnyLetterCase)
{
    struct Case {
        const char* type;
        int size;
    };
    const Case cases[] = {{"3 x 3 grid", 3}, {"3 x 3 Grid", 3}, {"4 x 4 grid", 4}, {"4 X 4 GRID", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Repeated starts are drawn again: 5 and 7 come twice.
        auto source = std::make_unique<ScriptedRandom>(std::vector<std::int64_t>{5, 5, 7, 5, 7, 9, 5, 11});
        auto* scripted = source.get();
        GlobalRandomScope scope(std::move(source));
        RowRecordPtr record = AddItem(c.type, 10);
        EXPECT_TRUE(Fill());

        const std::string starts[4] = {"5", "7", "9", "11"};
        for (int task = 1; task <= 4; ++task) {
            EXPECT_EQ(Content(c.size, 0, record->Content(task)), starts[task - 1]);
            EXPECT_EQ(Content(c.size, c.size * c.size - 1, record->Content(task)),
                      Text::FromInt(std::stoll(starts[task - 1]) + 11 * (c.size - 1)));
            // Mode 1 gives 5 cells for 3 x 3 and 7 for 4 x 4.
            EXPECT_EQ(GivenCells(c.size, record->ContentVisible(task)).size(), c.size == 3 ? 5u : 7u);
        }
        // The raise to 50 stays with the generator.
        EXPECT_EQ(record->MaxNumber, 10);
        ASSERT_FALSE(scripted->calls.empty());
        EXPECT_EQ(scripted->calls.front(), (Range{0, c.size == 3 ? 28 : 17}));
    }
}

TEST_F(NeighbourFilling, AnUnknownTypeKeepsTheTasks)
{
    GlobalRandomScope scope(std::make_unique<Random>(3));
    // A missing space or a trailing one makes the Type unknown, like an empty or 5 x 5 one.
    for (const char* type : {"3x3 grid", "", "5 x 5 grid", "3 x 3 grid "}) {
        SCOPED_TRACE(type);
        RowRecordPtr record = AddItem(type);
        EXPECT_FALSE(Fill());
        EXPECT_EQ(record->Content(1), OldContent(1));
        EXPECT_EQ(record->ContentVisible(4), OldVisibility(4));
    }
}

// A smallest start from a document that leaves fewer than four windows, or
// none, still fills the item with four different windows within its range.
TEST_F(NeighbourFilling, AnyStoredSmallestStartFillsFourWindows)
{
    GlobalRandomScope scope(std::make_unique<Random>(3));
    for (std::int64_t minNumber : {15, 17, 40, 1000}) {
        SCOPED_TRACE(minNumber);
        RowRecordPtr record = AddItem("4 x 4 grid", 50, minNumber);
        ASSERT_TRUE(Fill());
        std::set<std::string> starts;
        for (int task = 1; task <= 4; ++task) {
            starts.insert(Content(4, 0, record->Content(task)));
            // The starts 14 to 17 end at 47 to 50, so each last cell has two digits.
            EXPECT_EQ(Content(4, 15, record->Content(task)).size(), 2u);
            EXPECT_LE(std::stoll(Content(4, 15, record->Content(task))), 50);
        }
        EXPECT_EQ(starts, (std::set<std::string>{"14", "15", "16", "17"}));
        // The stored MinNumber stays as written, even though the starts fall below it.
        EXPECT_EQ(record->MinNumber, minNumber);
    }
}

TEST_F(NeighbourFilling, TheSmallestRangeStillGivesFourDifferentWindows)
{
    GlobalRandomScope scope(std::make_unique<Random>(11));
    for (int run = 0; run < 50; ++run) {
        RowRecordPtr record = AddItem(run % 2 ? "4 x 4 grid" : "3 x 3 grid");
        ASSERT_TRUE(Fill());
        std::set<std::string> contents;
        // Even with the smallest range of 50, the four tasks of a row never share a window.
        for (int task = 1; task <= 4; ++task) contents.insert(record->Content(task));
        EXPECT_EQ(contents.size(), 4u);
    }
}

}  // namespace
