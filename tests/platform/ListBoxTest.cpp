/*
 * Checks ListBox, a table with a fixed number of columns whose rows and cells carry text and
 * optional std::any tags, and whose rows can be selected. ThreeRows builds the shared fixture:
 * rows a, b and c, each with a row tag and a tag in column 2. The tests insert, remove, move and
 * select rows, and check what selection listeners hear. Listeners are expected to run inside the
 * call that changed the selection, in the order they were added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ListBox.h"

namespace {
// Each tag goes to LastIndex right after AddRow, which takes the new row to be the last one
// touched.
ListBox ThreeRows()
{
    ListBox list(3);
    for (auto name : {"a", "b", "c"}) {
        list.AddRow(name);
        list.SetRowTag(list.LastIndex(), std::string("tag-") + name);
        list.SetCellTag(list.LastIndex(), 2, std::string("cell-") + name);
    }
    return list;
}
std::string RowTagText(const ListBox& list, std::int64_t row)
{
    // any_cast by value throws std::bad_any_cast when the tag is empty or not a string, which
    // fails the test.
    return std::any_cast<std::string>(list.RowTag(row));
}
}  // namespace

// SetListIndex drops the other selected rows. The listener reads ListIndex and SelCount from
// inside the call, so the new state must already be in place when it is told. Setting -1 clears
// the whole selection.
TEST(ListBox, SettingListIndexSelectsThatRowAloneAndReportsBeforeReturning)
{
    ListBox list = ThreeRows();
    list.SetSelected(0, true);
    list.SetSelected(2, true);
    std::int64_t seenIndex = -2;
    std::int64_t seenCount = -2;
    list.AddSelectionListener([&] {
        seenIndex = list.ListIndex();
        seenCount = list.SelCount();
    });
    list.SetListIndex(1);
    EXPECT_EQ(seenIndex, 1);
    EXPECT_EQ(seenCount, 1);
    EXPECT_FALSE(list.Selected(0));
    EXPECT_TRUE(list.Selected(1));

    list.SetListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(seenCount, 0);
}

// An inserted row starts unselected and without a tag, and the rows below it shift down. Reads out
// of range give an empty text or a null tag pointer, on either side.
TEST(ListBox, InsertAddRemoveAndLastIndex)
{
    ListBox list = ThreeRows();
    list.InsertRow(1, "x");
    EXPECT_EQ(list.LastIndex(), 1);
    EXPECT_EQ(list.Cell(1, 0), "x");
    EXPECT_EQ(list.Cell(2, 0), "b");
    EXPECT_FALSE(list.Selected(1));
    EXPECT_FALSE(list.RowTag(1).has_value());
    list.RemoveRow(0);
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.Cell(0, 0), "x");
    EXPECT_EQ(list.Cell(7, 0), "");  // out of range reads nothing
    EXPECT_EQ(list.RowTagAt(7), nullptr);
    EXPECT_EQ(list.RowTagAt(-1), nullptr);
    ASSERT_NE(list.RowTagAt(1), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(*list.RowTagAt(1)), "tag-b");
    list.RemoveRow(7);  // and removes nothing
    EXPECT_EQ(list.ListCount(), 3);
}

TEST(ListBox, EveryCellReadsAsSetAndEmptyUntilSet)
{
    ListBox list(4);
    list.AddRow("");
    int changes = 0;
    // Column 4 lies past the last of four, so setting it is ignored. With the two SetCell calls
    // counted, neither the tag nor that call adds to changes.
    list.OnRowsChanged = [&] { ++changes; };
    list.SetCell(0, 2, "x");
    list.SetCell(0, 3, "");
    list.SetCellTag(0, 1, 7);
    list.SetCell(0, 4, "beyond the columns");
    const std::vector<std::string> cells = {list.Cell(0, 0), list.Cell(0, 1), list.Cell(0, 2), list.Cell(0, 3)};
    EXPECT_EQ(cells, (std::vector<std::string>{"", "", "x", ""}));
    EXPECT_EQ(list.Cell(0, 4), "");
    EXPECT_EQ(std::any_cast<int>(list.CellTag(0, 1)), 7);
    for (int column : {0, 2, 3}) EXPECT_FALSE(list.CellTag(0, column).has_value()) << column;
    // Each change of a cell is told, also one that leaves it empty.
    EXPECT_EQ(changes, 2);
    list.SetCell(0, 2, "");
    EXPECT_EQ(list.Cell(0, 2), "");
}

TEST(ListBox, MovingRowsCarriesCellsTagsAndSelection)
{
    struct Case {
        std::vector<std::int64_t> rows;
        std::int64_t before;
        std::string order;
    };
    // The value before is an index in the list as it was before the move, and 3 is the end. For
    // {0, 2} before 2, a and c keep their order and land where c stood, after b, giving bac. Tags
    // are compared with their row's own text, so they must travel with it.
    for (const auto& c : {Case{{0}, 3, "bca"}, Case{{2}, 0, "cab"}, Case{{0, 2}, 2, "bac"}, Case{{1}, 1, "abc"}}) {
        ListBox list = ThreeRows();
        list.SetSelected(c.rows.front(), true);
        list.MoveRows(c.rows, c.before);
        std::string order;
        for (std::int64_t i = 0; i < 3; ++i) {
            order += list.Cell(i, 0);
            EXPECT_EQ(RowTagText(list, i), "tag-" + list.Cell(i, 0));
            EXPECT_EQ(std::any_cast<std::string>(list.CellTag(i, 2)), "cell-" + list.Cell(i, 0));
        }
        EXPECT_EQ(order, c.order);
        // Only the first moved row was selected, and the selection stays one row.
        EXPECT_EQ(list.SelCount(), 1);
    }
}

TEST(ListBox, MovingReportsASelectionChangeOnlyWhenTheSelectedRowsMoved)
{
    struct Case {
        std::int64_t selected;
        std::vector<std::int64_t> rows;
        std::int64_t before;
        bool reported;
    };
    // A move is told when the selected row's index changes. c shifts from 2 to 1 when a goes to
    // the end. c stays at 2 when a goes before it.
    for (const auto& c :
         {Case{0, {0}, 3, true}, Case{2, {0}, 3, true}, Case{2, {0}, 2, false}, Case{1, {1}, 1, false}}) {
        ListBox list = ThreeRows();
        list.SetSelected(c.selected, true);
        bool reported = false;
        list.AddSelectionListener([&] { reported = true; });
        list.MoveRows(c.rows, c.before);
        EXPECT_EQ(reported, c.reported) << c.selected << " before " << c.before;
    }
}

TEST(ListBox, EverySelectionListenerIsToldInTheOrderAdded)
{
    ListBox list = ThreeRows();
    std::string told;
    // Zero only holds the place until AddSelectionListener returns. The lambda captures second by
    // reference, so it reads the id assigned afterwards.
    ListBox::ListenerId second = 0;
    ListBox::ListenerId third = 0;
    list.AddSelectionListener([&] { told += "1"; });
    // The second takes itself and the third away while it is told: the
    // third hears nothing more, and the one the second adds only the next
    // change.
    second = list.AddSelectionListener([&] {
        told += "2";
        list.RemoveSelectionListener(second);
        list.RemoveSelectionListener(third);
        list.AddSelectionListener([&] { told += "4"; });
    });
    third = list.AddSelectionListener([&] { told += "3"; });
    list.SetListIndex(0);
    EXPECT_EQ(told, "12");
    list.SetListIndex(1);
    EXPECT_EQ(told, "1214");
    list.RemoveSelectionListener(second);  // gone already: nothing happens
    // Clearing the selection that row 1 held is a change, so both remaining listeners are told.
    list.SetSelection({});
    EXPECT_EQ(told, "121414");
}
