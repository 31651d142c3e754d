/*
 * Exercises task generation for the four row-arithmetic kinds through the worksheet list box. The
 * fixture adds a row whose record holds old tasks and the settings of a new item. Each test then
 * calls a kind's fill function, or GenerateTasks with a kind key, on a row index and reads the
 * four contents back as XML fields. Random draws go through a global source installed by
 * GlobalRandomScope. That source is either seeded or scripted, so the order and bounds of the
 * draws can be checked. The tests check that the answers hold, that the tasks differ, and that
 * only the eight task texts change.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kinds/GenerateTasks.h"
#include "kinds/KindTable.h"
#include "model/KindKeys.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "platform/Text.h"
#include "support/GlobalRandomScope.h"
#include "support/OldTasks.h"
#include "support/ScriptedRandom.h"

namespace {

using Filling = FillResult (*)(ListBox&, std::int64_t);

// One row-arithmetic kind: its fill function, its dispatch key, and the Type, MaxNumber and
// MaxFactor that a new item gets.
struct RowKind {
    Filling fill;
    std::string_view key;
    std::string type;
    std::int64_t maxNumber;
    std::int64_t maxFactor;
};

// The four row-arithmetic kinds with the settings of a new item.
const std::vector<RowKind>& RowKinds()
{
    // Static, so the table is built once and the returned reference stays valid for every test.
    static const std::vector<RowKind> kinds = {
        {ItemKinds::Additions_GenerateTasks, KindKeys::AdditionsN, "a + b = c", 10, 0},
        {ItemKinds::Subtractions_GenerateTasks, KindKeys::SubtractionsN, "a \xE2\x80\x94 b = c", 10, 0},
        {ItemKinds::Multiplications_GenerateTasks, KindKeys::MultiplicationsN, "a \xC3\x97 b = c", 100, 10},
        {ItemKinds::Divisions_GenerateTasks, KindKeys::DivisionsN, "a : b = c", 100, 10},
    };
    return kinds;
}

class GenerateTasksTest : public ::testing::Test {
protected:
    // Rows added by earlier AddItem calls in the same test stay in the list, so tests fill
    // list.LastIndex().
    ListBox list{MainWindowModel::WorksheetColumns};

    RowRecordPtr AddItem(const RowKind& kind)
    {
        LB_WorksheetItems_Row settings;
        settings.Item = std::string(kind.key);
        settings.Type = kind.type;
        // Under Mode 1 the tests expect the result field n3 to be the hidden field of every task.
        settings.Mode = 1;
        settings.MaxNumber = kind.maxNumber;
        settings.MaxFactor = kind.maxFactor;
        settings.Font = "Lucida Grande";
        settings.FontSize = 12;
        // The returned pointer is the record held in the row's tag, so edits through it are what
        // the fill function reads.
        return AddRowWithOldTasks(list, settings);
    }
};

std::int64_t Number(const std::string& content, const char* key)
{
    // A missing or non-numeric field gives -1, which fails every range check below.
    return Text::ToInt(M_TextProcessing::ParseXMLKey(key, content)).value_or(-1);
}

// The record with the eight task texts of `after`: what the filling may change.
LB_WorksheetItems_Row WithTasksOf(LB_WorksheetItems_Row record, LB_WorksheetItems_Row after)
{
    // Tasks are numbered 1 to 4, matching the indices that Content(task) and ContentVisible(task)
    // take.
    for (int task = 1; task <= 4; ++task) {
        record.Content(task) = after.Content(task);
        record.ContentVisible(task) = after.ContentVisible(task);
    }
    return record;
}

TEST_F(GenerateTasksTest, DrawsContentThenVisibilityForEveryAttemptInOrder)
{
    // Pairs (a, b) for 1 + 2, 2 + 1, 3 + 3, 4 + 4; the blank of Mode 4 comes
    // from a source of its own and takes nothing of this script.
    const std::vector<std::int64_t> script = {
        1, 2,                   // task 1: 1 + 2
        1, 2, 2, 1,             // task 2: 1 + 2 again, then 2 + 1
        1, 2, 2, 1, 3, 3,       // task 3
        1, 2, 2, 1, 3, 3, 4, 4  // task 4
    };
    // The raw pointer lets the test inspect the source after GlobalRandomScope has taken ownership
    // of it.
    auto source = std::make_unique<ScriptedRandom>(script);
    auto* scripted = source.get();
    GlobalRandomScope scope(std::move(source));
    RowRecordPtr record = AddItem(RowKinds()[0]);
    // Mode 4 is set after AddItem, so the record's blank is drawn from the separate source
    // mentioned above.
    record->Mode = 4;

    ItemKinds::Additions_GenerateTasks(list, 0);

    // Every scripted number is used. Task 2 redraws once because 1 + 2 repeats task 1, and tasks 3
    // and 4 pass through all the earlier sums first: 2 + 4 + 6 + 8 = 20 draws.
    EXPECT_EQ(scripted->Remaining(), 0u);
    ASSERT_EQ(scripted->calls.size(), 20u);
    // Each draw asks for bounds 0 and 10, taken from the item's MaxNumber of 10.
    for (const auto& call : scripted->calls) EXPECT_EQ(call, (std::pair<std::int64_t, std::int64_t>{0, 10}));
    // 2 + 1 is accepted after 1 + 2, so swapping the operands makes a different task.
    const std::int64_t sums[4][2] = {{1, 2}, {2, 1}, {3, 3}, {4, 4}};
    for (int task = 1; task <= 4; ++task) {
        const std::string& content = record->Content(task);
        EXPECT_EQ(Number(content, "field_n1_content"), sums[task - 1][0]);
        EXPECT_EQ(Number(content, "field_n2_content"), sums[task - 1][1]);
        // Exactly one of the three number fields is hidden in each task.
        int blank = 0;
        for (const char* key : {"field_n1_contentvisible", "field_n2_contentvisible", "field_n3_contentvisible"})
            blank += M_TextProcessing::ParseXMLKey(key, record->ContentVisible(task)) == "False";
        EXPECT_EQ(blank, 1) << "task " << task;
    }
    // The row still tags the same record, so filling edits the record in place.
    EXPECT_EQ(std::any_cast<RowRecordPtr>(list.RowTag(0)), record);
}

TEST_F(GenerateTasksTest, FillsFourDistinctTrueTasksAndChangesNothingElse)
{
    // The same list gains one row per kind and seed, and each fill targets the newest row.
    for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
        GlobalRandomScope scope(std::make_unique<Random>(seed));
        for (const RowKind& kind : RowKinds()) {
            SCOPED_TRACE(kind.key);
            RowRecordPtr record = AddItem(kind);
            record->MaxNumber = 5;  // drawn as 10, kept as 5
            // Removing zero, one and ten narrows the allowed numbers, as the checks below spell
            // out.
            record->RemoveZero = true;
            record->RemoveOne = true;
            record->RemoveTen = true;
            const LB_WorksheetItems_Row before = *record;

            kind.fill(list, list.LastIndex());

            // Apart from the eight task texts, the record must equal its earlier copy, including
            // MaxNumber still at 5.
            EXPECT_EQ(*record, WithTasksOf(before, *record));
            for (int task = 1; task <= 4; ++task) {
                for (int earlier = 1; earlier < task; ++earlier)
                    EXPECT_NE(record->Content(task), record->Content(earlier));
                const std::string& content = record->Content(task);
                const std::int64_t n1 = Number(content, "field_n1_content");
                const std::int64_t n2 = Number(content, "field_n2_content");
                const std::int64_t n3 = Number(content, "field_n3_content");
                // Both drawn numbers from 1 (no 0) and the sum within 10;
                // both factors from 2 (no 1) to 9 (no 10), and no product 10.
                auto factor = [](std::int64_t n) { return n >= 2 && n <= 9; };
                bool holds = false;
                if (kind.key == KindKeys::AdditionsN) holds = n1 + n2 == n3 && n3 <= 10 && n1 >= 1 && n2 >= 1;
                if (kind.key == KindKeys::SubtractionsN) holds = n1 - n2 == n3 && n1 <= 10 && n2 >= 1 && n3 >= 1;
                if (kind.key == KindKeys::MultiplicationsN)
                    holds = n1 * n2 == n3 && n3 != 10 && factor(n1) && factor(n2);
                // For divisions n1 is the dividend, so n2 and n3 are the factors and n1 is the
                // product that may not be 10.
                if (kind.key == KindKeys::DivisionsN) holds = n2 * n3 == n1 && n1 != 10 && factor(n2) && factor(n3);
                EXPECT_TRUE(holds) << content;
                // Under Mode 1 the result field n3 is the hidden field in every task.
                EXPECT_EQ(M_TextProcessing::ParseXMLKey("field_n3_contentvisible", record->ContentVisible(task)),
                          "False");
            }
        }
    }
}

TEST_F(GenerateTasksTest, UnknownTypeKeepsTheOldTasks)
{
    GlobalRandomScope scope(std::make_unique<Random>(5));
    for (const RowKind& kind : RowKinds()) {
        RowRecordPtr record = AddItem(kind);
        // A Type that matches none of the kinds' forms must leave all eight task texts untouched.
        record->Type = "a ? b = c";
        const LB_WorksheetItems_Row before = *record;

        kind.fill(list, list.LastIndex());

        EXPECT_EQ(*record, before) << kind.key;
    }
}

TEST_F(GenerateTasksTest, HugeRangesFromADocumentStillGiveTrueTasks)
{
    GlobalRandomScope scope(std::make_unique<Random>(8));
    for (const RowKind& kind : RowKinds()) {
        RowRecordPtr record = AddItem(kind);
        // The largest int64 bounds check that the drawn numbers and their answers stay
        // representable.
        record->MaxNumber = std::numeric_limits<std::int64_t>::max();
        record->MaxFactor = std::numeric_limits<std::int64_t>::max();

        kind.fill(list, list.LastIndex());

        for (int task = 1; task <= 4; ++task) {
            const std::string& content = record->Content(task);
            const std::int64_t n1 = Number(content, "field_n1_content");
            const std::int64_t n2 = Number(content, "field_n2_content");
            const std::int64_t n3 = Number(content, "field_n3_content");
            // Every field must parse as a number; a negative value would also break the
            // overflow-free checks below.
            ASSERT_TRUE(n1 >= 0 && n2 >= 0 && n3 >= 0) << content;
            // Checked the way round that cannot overflow.
            bool holds = false;
            // n3 - n1 cannot overflow once n1 <= n3 and both are non-negative; the multiplication
            // and division checks use % and / in place of a product that could overflow.
            if (kind.key == KindKeys::AdditionsN) holds = n1 <= n3 && n3 - n1 == n2;
            if (kind.key == KindKeys::SubtractionsN) holds = n1 - n2 == n3;
            if (kind.key == KindKeys::MultiplicationsN) holds = n1 >= 1 && n3 % n1 == 0 && n3 / n1 == n2;
            if (kind.key == KindKeys::DivisionsN) holds = n2 >= 1 && n1 % n2 == 0 && n1 / n2 == n3;
            EXPECT_TRUE(holds) << content;
        }
    }
}

TEST_F(GenerateTasksTest, RowsWithoutARecordAreLeftAlone)
{
    // Row 0 carries a tag of another type and row 1 has no tag, so neither gives a record to fill.
    list.AddRow("");
    list.SetRowTag(0, ListBox::Tag(7));
    list.AddRow("");

    for (const RowKind& kind : RowKinds()) {
        kind.fill(list, 0);
        kind.fill(list, 1);
    }

    // The int tag is still there, so the fill functions leave rows without a record untouched
    // rather than replacing their tag.
    EXPECT_EQ(std::any_cast<int>(list.RowTag(0)), 7);
    EXPECT_FALSE(list.RowTag(1).has_value());
}

TEST_F(GenerateTasksTest, DispatchesByKindKeyWithoutRegardToCase)
{
    GlobalRandomScope scope(std::make_unique<Random>(4));
    RowRecordPtr record = AddItem(RowKinds()[2]);

    // The key matches KindKeys::MultiplicationsN only when letter case is ignored.
    EXPECT_EQ(ItemKinds::GenerateTasks(list, 0, "MULTIPLICATIONS (n)"), FillResult::Filled);
    EXPECT_NE(record->Item_1_Content, OldContent(1));
    // The operator field holds the same sign that the multiplications Type string uses.
    EXPECT_EQ(M_TextProcessing::ParseXMLKey("field_op1_content", record->Item_1_Content), "\xC3\x97");

    // Keys of no exercise kind fill nothing; the item is left as it is.
    const LB_WorksheetItems_Row filled = *record;
    for (std::string_view key : ItemKinds::Keys())
        if (ItemKinds::IsLayoutItem(key)) {
            EXPECT_EQ(ItemKinds::GenerateTasks(list, 0, key), FillResult::NothingToFill) << key;
        }
    // A kind name without its "(N)" suffix and an empty key are refused too, so no partial match
    // is made.
    EXPECT_EQ(ItemKinds::GenerateTasks(list, 0, "Additions"), FillResult::NothingToFill);
    EXPECT_EQ(ItemKinds::GenerateTasks(list, 0, ""), FillResult::NothingToFill);
    EXPECT_EQ(*record, filled);
}

}  // namespace
