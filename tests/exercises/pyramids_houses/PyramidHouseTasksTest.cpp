/*
 * Drives row filling for pyramid and house items from end to end. An item is added to a worksheet
 * list with tasks already in place, FillRow runs the matching generator through PyramidHouseTasks,
 * and the tests check whether the four task texts are replaced or kept. The type picks the variant
 * and so how many elements each text holds. An unknown type, or a draw that fails, leaves the
 * earlier tasks in place, and the record's MinNumber and MaxNumber stay as set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "exercises/pyramids_houses/House.h"
#include "exercises/pyramids_houses/Pyramid.h"
#include "exercises/pyramids_houses/PyramidHouseTasks.h"
#include "kinds/FillTasks.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/GlobalRandomScope.h"
#include "support/OldTasks.h"
#include "support/ScriptedRandom.h"

namespace {

// How many elements a content text holds.
std::size_t Elements(const std::string& content)
{
    std::size_t count = 0;
    // Each closing tag begins with "</", so this counts elements. Searching again from at + 1
    // moves past the match just found.
    for (std::size_t at = content.find("</"); at != std::string::npos; at = content.find("</", at + 1)) ++count;
    return count;
}

class PyramidHouseFilling : public ::testing::Test {
protected:
    ListBox list{MainWindowModel::WorksheetColumns};
    GlobalRandomScope scope{std::make_unique<Random>(4242)};

    // MaxNumber 10 lies below the pyramid generator's floor of 20. The final check that the record
    // still holds 10 therefore shows that the raised value never reaches the row.
    RowRecordPtr AddItem(const std::string& kind, const std::string& type)
    {
        LB_WorksheetItems_Row settings;
        settings.Item = kind;
        settings.Type = type;
        settings.Mode = 3;
        settings.MinNumber = 7;
        settings.MaxNumber = 10;
        settings.RemoveZero = true;
        return AddRowWithOldTasks(list, settings);
    }
};

}  // namespace

TEST_F(PyramidHouseFilling, TypeChoosesTheVariantWithoutRegardToCase)
{
    struct Case {
        const char* kind;
        const char* type;
        std::size_t elements;  // 0: the item keeps its tasks
    };
    // Type is matched without regard to case but must otherwise be exact, so a trailing space or
    // an extra suffix counts as unknown. Small and large pyramids give 6 and 10 elements, 2- and
    // 3-number houses give 9 and 13.
    const Case cases[] = {
        {"Pyramids", "small", 6},
        {"Pyramids", "SMALL", 6},
        {"Pyramids", "Large", 10},
        {"Pyramids", "large", 10},
        {"Pyramids", "", 0},
        {"Pyramids", "small ", 0},
        {"Pyramids", "medium", 0},
        {"Houses", "2 numbers", 9},
        {"Houses", "2 NUMBERS", 9},
        {"Houses", "3 Numbers", 13},
        {"Houses", "2 numbers (no regrouping)", 0},
        {"Houses", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " '" + c.type + "'");
        RowRecordPtr record = AddItem(c.kind, c.type);
        LB_WorksheetItems_Row before = *record;
        const std::int64_t row = list.LastIndex();
        const FillResult filled = std::string(c.kind) == "Pyramids"
                                      ? ItemKinds::FillRow<Pyramid>(list, row, PyramidHouseTasks::ForPyramid)
                                      : ItemKinds::FillRow<House>(list, row, PyramidHouseTasks::ForHouse);
        EXPECT_EQ(filled, c.elements != 0 ? FillResult::Filled : FillResult::TasksKept);
        // Filling works on the same record object rather than putting a new one in its place.
        EXPECT_EQ(RowRecordAt(list, row), record);
        std::set<std::string> contents;
        for (int task = 1; task <= 4; ++task) {
            if (c.elements == 0) {
                EXPECT_EQ(record->Content(task), before.Content(task));
                EXPECT_EQ(record->ContentVisible(task), before.ContentVisible(task));
                continue;
            }
            EXPECT_EQ(Elements(record->Content(task)), c.elements);
            EXPECT_EQ(Elements(record->ContentVisible(task)), c.elements);
            contents.insert(record->Content(task));
        }
        if (c.elements != 0) {
            // Four distinct contents show that each task got its own draw.
            EXPECT_EQ(contents.size(), 4u);
        }
        // The generator's adjustments never reach the record.
        EXPECT_EQ(record->MaxNumber, 10);
        EXPECT_EQ(record->MinNumber, 7);
    }
}

TEST_F(PyramidHouseFilling, HousesWithoutZeroKeepTheirRecordsMinimum)
{
    RowRecordPtr record = AddItem("Houses", "3 numbers");
    ASSERT_EQ(ItemKinds::FillRow<House>(list, list.LastIndex(), PyramidHouseTasks::ForHouse), FillResult::Filled);
    for (int task = 1; task <= 4; ++task) {
        // AddItem sets RemoveZero, so none of these rooms may hold 0.
        for (const char* key : {"field_nrLeft_1_content", "field_nrMiddle_2_content", "field_nrRight_4_content"})
            EXPECT_NE(M_TextProcessing::ParseXMLKey(key, record->Content(task)), "0");
    }
    EXPECT_EQ(record->MinNumber, 7);
}

TEST_F(PyramidHouseFilling, AFailedDrawKeepsThePreviousTasks)
{
    // A source that always answers the lower bound gives equal left rooms.
    GlobalRandomScope lowest{std::make_unique<ScriptedRandom>()};
    RowRecordPtr record = AddItem("Houses", "2 numbers");
    LB_WorksheetItems_Row before = *record;
    // The nested scope replaces the fixture's seeded source for this test. Every attempt then
    // fails, and FillRow reports TasksKept instead of letting the failure escape.
    EXPECT_EQ(ItemKinds::FillRow<House>(list, list.LastIndex(), PyramidHouseTasks::ForHouse), FillResult::TasksKept);
    for (int task = 1; task <= 4; ++task) EXPECT_EQ(record->Content(task), before.Content(task));
}
