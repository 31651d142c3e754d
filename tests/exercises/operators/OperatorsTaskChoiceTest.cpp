/*
 * Checks that each of the three operator exercise kinds fills a worksheet row with four new,
 * distinct tasks for every form it knows. For forms it does not know, it checks that the row keeps
 * its earlier tasks. Each case adds a row through AddItem, which also stores old tasks. It then
 * calls ItemKinds::FillRow with the matching generator class and OperatorsTaskChoice chooser, and
 * inspects both the result and the row's task texts. A fixed-seed global Random is installed per
 * test so the draws repeat from run to run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "exercises/operators/CompareNumbers.h"
#include "exercises/operators/MissingOperator.h"
#include "exercises/operators/Operator.h"
#include "exercises/operators/OperatorsTaskChoice.h"
#include "kinds/FillTasks.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/GlobalRandomScope.h"
#include "support/OldTasks.h"

namespace {
class OperatorsFillingTest : public ::testing::Test {
protected:
    // Rows are appended to this list and addressed through LastIndex, so each AddItem call is
    // followed by a fill of that newest row.
    ListBox list{MainWindowModel::WorksheetColumns};

    // An item as its defaults make it, with earlier tasks.
    RowRecordPtr AddItem(const std::string& type, const std::string& operation, std::int64_t maxNumber)
    {
        // Mode, MinNumber and the factor bounds are the same for every case; only the type, the
        // operation and the largest number vary.
        LB_WorksheetItems_Row settings;
        settings.Type = type;
        settings.Mode = 1;
        settings.Operation = operation;
        settings.MinNumber = 1;
        settings.MaxNumber = maxNumber;
        settings.MinFactor = 2;
        settings.MaxFactor = 10;
        return AddRowWithOldTasks(list, settings);
    }

    static void ExpectFourNewTasks(LB_WorksheetItems_Row& record)
    {
        std::set<std::string> contents;
        for (int task = 1; task <= 4; ++task) {
            // rfind with start position 0 can only match at position 0, so these are starts-with
            // checks on each task's content and visibility text.
            EXPECT_EQ(record.Content(task).rfind("<field_n1_content>", 0), 0u);
            EXPECT_EQ(record.ContentVisible(task).rfind("<field_n1_contentvisible>", 0), 0u);
            contents.insert(record.Content(task));
        }
        // The set drops duplicates, so a size of four means all four tasks differ.
        EXPECT_EQ(contents.size(), 4u);
    }
};
}  // namespace

TEST_F(OperatorsFillingTest, KnownFormsFillFourDifferentTasks)
{
    GlobalRandomScope scope(std::make_unique<Random>(17));
    for (const char* operation : {"addition/subtraction", "Multiplication/Division", "mixed"}) {
        SCOPED_TRACE(operation);
        const RowRecordPtr record = AddItem("", operation, 40);
        // ASSERT ends this test at the first form that is not filled, before the content checks
        // run on tasks that are still the old ones.
        ASSERT_EQ(ItemKinds::FillRow<Operator>(list, list.LastIndex(), OperatorsTaskChoice::ForOperators),
                  FillResult::Filled);
        ExpectFourNewTasks(*record);
        EXPECT_EQ(record->MaxNumber, 40);  // raised on the generator only
    }
    // 30 is no largest number the settings offer; a document may hold it.
    for (const auto& [type, max] : {std::pair{"a + b - c = d", 20}, std::pair{"a + b = c\xC3\x97 d", 20},
                                    std::pair{"A - B : C = D", 20}, std::pair{"a - b : c = d", 30}}) {
        SCOPED_TRACE(type);
        const RowRecordPtr record = AddItem(type, "", max);
        ASSERT_EQ(ItemKinds::FillRow<MissingOperator>(list, list.LastIndex(), OperatorsTaskChoice::ForMissingOperators),
                  FillResult::Filled);
        ExpectFourNewTasks(*record);
    }
    for (const char* type : {"a > b", "a + b > c", "a > b + c", "a + b > c + d"}) {
        SCOPED_TRACE(type);
        const RowRecordPtr record = AddItem(type, "", 5);
        ASSERT_EQ(ItemKinds::FillRow<CompareNumbers>(list, list.LastIndex(), OperatorsTaskChoice::ForComparisons),
                  FillResult::Filled);
        ExpectFourNewTasks(*record);
        // For comparisons the stored largest number stays as given, here 5.
        EXPECT_EQ(record->MaxNumber, 5);
    }
}

TEST_F(OperatorsFillingTest, UnknownFormsKeepTheEarlierTasks)
{
    GlobalRandomScope scope(std::make_unique<Random>(5));
    // Shared check: the fill must report TasksKept, and the last row's four contents must still
    // equal OldContent, as AddRowWithOldTasks stored them.
    auto keeps = [&](FillResult result) {
        EXPECT_EQ(result, FillResult::TasksKept);
        const RowRecordPtr record = RowRecordAt(list, list.LastIndex());
        for (int task = 1; task <= 4; ++task) EXPECT_EQ(record->Content(task), OldContent(task));
    };
    // An empty operation is not a known operator form, an x typed as a letter is not a known
    // missing-operator form, and an empty type is not a known comparison form.
    AddItem("", "", 100);
    keeps(ItemKinds::FillRow<Operator>(list, list.LastIndex(), OperatorsTaskChoice::ForOperators));
    AddItem("a + b = c x d", "", 20);
    keeps(ItemKinds::FillRow<MissingOperator>(list, list.LastIndex(), OperatorsTaskChoice::ForMissingOperators));
    AddItem("", "", 10);
    keeps(ItemKinds::FillRow<CompareNumbers>(list, list.LastIndex(), OperatorsTaskChoice::ForComparisons));
}
