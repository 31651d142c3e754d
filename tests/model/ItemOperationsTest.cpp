/*
 * Drives ItemOperations against the worksheet list of a MainWindowModel, with fake desktop hooks
 * that log each call by name and snapshot the window's flags at every redraw. The fixture makes
 * its window the current one and fills a one-column library list with one row per item kind in
 * ItemKinds::Keys() order, so a double click on a library row adds that kind. Tests then add,
 * renumber, reorder, duplicate, delete and renew rows, and compare row order, numbers, records,
 * selection, the changed mark and the exact order of hook calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kinds/KindTable.h"
#include "model/Globals.h"
#include "model/ItemOperations.h"
#include "model/KindKeys.h"
#include "model/MainWindowHooks.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"
#include "support/GlobalRandomScope.h"

namespace {

// Column indexes in the worksheet list: Nr holds the 1-based row number that ExpectNumberedInOrder
// checks, ItemColumn the name that Order() reads back.
constexpr int Nr = MainWindowModel::ColumnNr;
constexpr int ItemColumn = MainWindowModel::ColumnItem;

// Records what the operations ask of the desktop, and the window's flags at
// each redraw.
class FakeHooks : public MainWindowHooks {
public:
    // Holds the window by reference so each redraw reads its live state; the fixture declares
    // window before hooks, so the window is built first and outlives them.
    explicit FakeHooks(const MainWindowModel& window) : window_(window) {}

    // One snapshot per UpdateWorksheet call, taken before "redraw" is logged, so a test can tell
    // whether a flag such as ContentsChanged was set before or after the redraw.
    struct Redraw {
        std::int64_t rows;
        bool pauseChangeEvent;
        bool pauseRedrawing;
        bool contentsChanged;
        bool showSolution;
    };

    void UpdateWorksheet() override
    {
        redraws.push_back({window_.LB_WorksheetItems.ListCount(), window_.PauseLBWorksheetItemsChangeEvent,
                           window_.PauseRedrawing, window_.ContentsChanged, window_.ShowTaskSolution});
        calls.push_back("redraw");
    }
    void StartReorderTimer() override { calls.push_back("timer"); }
    void ShowMessage(const std::string& text) override
    {
        messages.push_back(text);
        calls.push_back("message");
    }
    bool ShowSolutionChecked() const override { return showSolutionBox; }
    void Beep() override { calls.push_back("beep"); }
    // Answers with storesPendingText, so a test can have the palette refuse a pending text;
    // Duplicate_SelectedItem then stops right after this call.
    bool StorePendingText() override
    {
        calls.push_back("store");
        return storesPendingText;
    }
    bool InspectorOpen() const override { return inspectorOpen; }
    // Binds as the inspector does: the record of the only selected row, or null when none or
    // several rows are selected, so boundRecord shows which record a refresh reached.
    void Inspector_GetCurrentVariables() override
    {
        // What the inspector binds to: the single selected row's record.
        const ListBox& list = window_.LB_WorksheetItems;
        boundRecord = list.SelCount() == 1 ? RowRecordAt(list, list.ListIndex()) : nullptr;
        calls.push_back("get");
    }
    void Inspector_ResetControls() override { calls.push_back("reset"); }
    void Inspector_PrepareStaticControls() override { calls.push_back("static"); }
    void Inspector_PrepareDynamicControls() override { calls.push_back("dynamic"); }
    void Inspector_RememberCurrentVariables() override { calls.push_back("remember"); }

    // Hook names in call order; tests compare the whole vector, so any extra, missing or reordered
    // call fails them.
    std::vector<std::string> calls;
    std::vector<Redraw> redraws;
    std::vector<std::string> messages;
    bool inspectorOpen = false;
    bool showSolutionBox = false;
    bool storesPendingText = true;
    RowRecordPtr boundRecord;

private:
    const MainWindowModel& window_;
};

using Calls = std::vector<std::string>;
// The full refresh when exactly one row is selected; with none or several selected, the handler
// tests expect it to stop after "static".
const Calls InspectorForOneRow = {"get", "reset", "static", "dynamic", "remember"};

class ItemOperationsTest : public ::testing::Test {
protected:
    // Each library row shows its kind key as its name, except the empty row, which shows its
    // localized name; the key itself goes into the tag of the row's first cell.
    ItemOperationsTest()
    {
        Globals::theCurrentMainWindow = &window;
        for (std::string_view key : ItemKinds::Keys()) {
            const std::string name = key == KindKeys::EmptyRow ? String_Constants::LclString_EmptyRow()
                                                               : std::string(key);
            library.AddRow(name);
            library.SetCellTag(library.LastIndex(), 0, std::string(key));
        }
    }

    // Clears the global so no later test sees a pointer to this fixture's destroyed window.
    ~ItemOperationsTest() override { Globals::theCurrentMainWindow = nullptr; }

    // Library rows were added in Keys() order, so a key's position there is its library row; an
    // unknown key gives -1, which the double-click handler treats as no row.
    static std::int64_t LibraryRow(std::string_view key)
    {
        for (std::size_t i = 0; i < ItemKinds::Keys().size(); ++i)
            if (ItemKinds::Keys()[i] == key) return static_cast<std::int64_t>(i);
        return -1;
    }

    void DoubleClick(std::string_view key) { ops.LB_AvailableItems_DoubleClickEvent(library, LibraryRow(key)); }

    // A text item named by a letter, as read from a document: no cell tag.
    RowRecordPtr AddTextRow(const std::string& name)
    {
        // The record carries ID 7, as an item read from a document would, and its Nr is left at
        // the record's default; UpdateRowNumbers must follow, as AddTextRows does.
        auto record = std::make_shared<LB_WorksheetItems_Row>();
        record->Item = std::string(KindKeys::Text);
        record->ID = 7;
        record->Font = "Palatino";
        record->Item_1_Content = "<text>" + name + "</text>";
        record->Item_1_ContentVisible = "<text_contentvisible>TRUE</text_contentvisible>";
        list().AddRow("7");
        list().SetCell(list().LastIndex(), ItemColumn, name);
        SetRowRecord(list(), list().LastIndex(), record);
        return record;
    }

    void AddTextRows(std::string_view names)
    {
        // Each character becomes one row named by it, so "ABC" gives rows A, B and C, numbered 1
        // to 3 once renumbered.
        for (char name : names) AddTextRow(std::string(1, name));
        ops.UpdateRowNumbers();
    }

    // One-letter names make the order readable as a string: rows A, C, B give "ACB"; an added item
    // shows its full name in its place.
    std::string Order()
    {
        std::string order;
        for (std::int64_t i = 0; i < list().ListCount(); ++i) order += list().Cell(i, ItemColumn);
        return order;
    }

    void ExpectNumberedInOrder()
    {
        // A row without a record, as left by list().AddRow(""), is checked only by its number
        // cell.
        for (std::int64_t i = 0; i < list().ListCount(); ++i) {
            EXPECT_EQ(list().Cell(i, Nr), std::to_string(i + 1)) << "row " << i;
            if (RowRecordPtr record = RowRecordAt(list(), i)) {
                EXPECT_EQ(record->Nr, i + 1) << "row " << i;
            }
        }
    }

    void Select(const std::vector<std::int64_t>& rows)
    {
        // Setting the selection may itself run the selection handler; clearing the log afterwards
        // leaves only the calls of the operation under test.
        list().SetSelection(rows);
        hooks.calls.clear();
    }

    ListBox& list() { return window.LB_WorksheetItems; }

    // Declared first, so the Random(17) scope is set up before the window and the operations are
    // built and lasts the whole test.
    GlobalRandomScope random{std::make_unique<Random>(17)};
    MainWindowModel window;
    FakeHooks hooks{window};
    // Constructed from window and hooks, so it must follow both in the member order.
    ItemOperations ops{window, hooks, ItemKinds::Operations};
    ListBox library{1};
};

// The eight task texts of `after` in `record`: all that a renewal may change.
LB_WorksheetItems_Row WithTasksOf(LB_WorksheetItems_Row record, LB_WorksheetItems_Row after)
{
    // Tasks run from 1 to 4; copying both Content and ContentVisible of each gives the eight
    // texts, and comparing a record with WithTasksOf(before, record) shows that nothing else
    // changed.
    for (int task = 1; task <= 4; ++task) {
        record.Content(task) = after.Content(task);
        record.ContentVisible(task) = after.ContentVisible(task);
    }
    return record;
}

}  // namespace

// --- adding ---

TEST_F(ItemOperationsTest, DoubleClickAddsAfterTheCurrentRowOrAtTheEndAndSelectsTheNewRow)
{
    struct Case {
        const char* rows;
        std::vector<std::int64_t> selected;
        std::int64_t newRow;
    };
    // The new row goes at the current index plus one, or at the end when nothing is current; with
    // rows 1 and 3 selected the list's current index is 1, so the new row lands at 2.
    const Case cases[] = {
        {"", {}, 0},          // empty worksheet
        {"ABC", {}, 3},       // nothing selected
        {"ABC", {2}, 3},      // the last row current
        {"ABC", {0}, 1},      // inserted after the current row
        {"ABCD", {1, 3}, 2},  // after the list's current row, the first selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " newRow " + std::to_string(c.newRow));
        list().DeleteAllRows();
        AddTextRows(c.rows);
        Select(c.selected);
        window.ContentsChanged = false;

        DoubleClick(KindKeys::EmptyRow);

        const std::string rows = c.rows;
        // The old names split at newRow with the new name between: for "ABC" and newRow 1 that is
        // "A", the empty row's name, then "BC".
        const std::string expected = rows.substr(0, static_cast<std::size_t>(c.newRow)) + "Empty  row" +
                                     rows.substr(static_cast<std::size_t>(c.newRow));
        EXPECT_EQ(Order(), expected);
        EXPECT_EQ(list().ListIndex(), c.newRow);
        EXPECT_EQ(list().SelCount(), 1);
        // A new item has no ID yet: an empty ID cell and a record ID of 0, unlike rows read from a
        // document.
        EXPECT_EQ(list().Cell(c.newRow, MainWindowModel::ColumnID), "");
        // The item cell's tag holds the kind key, while the shown name may be localized, as it is
        // for the empty row.
        EXPECT_EQ(std::any_cast<std::string>(list().CellTag(c.newRow, ItemColumn)), "Empty row");
        RowRecordPtr record = RowRecordAt(list(), c.newRow);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Item, "Empty row");
        EXPECT_EQ(record->ID, 0);
        ExpectNumberedInOrder();
        EXPECT_TRUE(window.ContentsChanged);
        // The operations keep the new row's index and kind key as their current row.
        EXPECT_EQ(ops.theRowIndex, c.newRow);
        EXPECT_EQ(ops.theCurrentTask, "Empty row");
    }
}

TEST_F(ItemOperationsTest, AddingFillsTheNewItemByItsKind)
{
    // Nothing is selected at first and each added row becomes current, so the four kinds land in
    // order at rows 0 to 3.
    DoubleClick(KindKeys::AdditionsN);
    DoubleClick(KindKeys::Text);
    DoubleClick(KindKeys::PageBreak);
    DoubleClick(KindKeys::Pyramids);

    RowRecordPtr additions = RowRecordAt(list(), 0);
    EXPECT_EQ(additions->Item, "Additions (N)");
    EXPECT_EQ(additions->Type, "a + b = c");
    // Each of the four tasks is filled and has a visibility text, and no two task contents are
    // equal.
    for (int task = 1; task <= 4; ++task) {
        EXPECT_NE(additions->Content(task), "") << task;
        EXPECT_NE(additions->ContentVisible(task), "") << task;
        for (int earlier = 1; earlier < task; ++earlier)
            EXPECT_NE(additions->Content(task), additions->Content(earlier));
    }

    RowRecordPtr text = RowRecordAt(list(), 1);
    EXPECT_EQ(text->Item_1_Content, "<text>" + String_Constants::LclString_EnterTextHere() + "</text>");
    EXPECT_EQ(text->Item_1_ContentVisible, "<text_contentvisible>TRUE</text_contentvisible>");
    for (int task = 2; task <= 4; ++task) {
        EXPECT_EQ(text->Content(task), "");
        EXPECT_EQ(text->ContentVisible(task), "");
    }

    LB_WorksheetItems_Row pageBreak = *RowRecordAt(list(), 2);
    EXPECT_EQ(pageBreak.Item, "Page break");
    // A page break has all eight task texts empty, as in a default record.
    EXPECT_EQ(pageBreak, WithTasksOf(pageBreak, LB_WorksheetItems_Row{}));

    RowRecordPtr pyramid = RowRecordAt(list(), 3);
    EXPECT_EQ(pyramid->Item, "Pyramids");
    EXPECT_EQ(pyramid->Type, "small");
}

TEST_F(ItemOperationsTest, AddingRefreshesTheOpenInspectorOnlyAfterTheRedrawAndMarksChangedLast)
{
    AddTextRows("AB");
    Select({0});
    hooks.inspectorOpen = true;

    // The new Grids row lands at index 1, after the current row 0, and the inspector binds to it
    // there.
    DoubleClick(KindKeys::Grids);

    // Making the new row current did not reach the inspector through the
    // selection handler: the only inspector calls follow the redraw.
    EXPECT_EQ(hooks.calls, (Calls{"redraw", "get", "reset", "static", "dynamic"}));
    EXPECT_EQ(hooks.boundRecord, RowRecordAt(list(), 1));
    ASSERT_EQ(hooks.redraws.size(), 1u);
    EXPECT_EQ(hooks.redraws[0].rows, 3);
    // The redraw finds the change event unpaused and the worksheet not yet marked changed: the
    // mark is set only after the redraw.
    EXPECT_FALSE(hooks.redraws[0].pauseChangeEvent);
    EXPECT_FALSE(hooks.redraws[0].contentsChanged);
    EXPECT_TRUE(window.ContentsChanged);
    EXPECT_FALSE(window.PauseLBWorksheetItemsChangeEvent);

    hooks.inspectorOpen = false;
    hooks.calls.clear();
    DoubleClick(KindKeys::Grids);
    // With the inspector closed, adding calls nothing but the redraw.
    EXPECT_EQ(hooks.calls, (Calls{"redraw"}));
}

TEST_F(ItemOperationsTest, AddingIsRefusedAtTwoHundredFiftyRowsOrMore)
{
    // 249 rows plus the one added make 250, which is still allowed and shows no message.
    for (std::int64_t i = 0; i < 249; ++i) AddTextRow("x");
    DoubleClick(KindKeys::Text);
    EXPECT_EQ(list().ListCount(), 250);
    EXPECT_TRUE(hooks.messages.empty());

    // 250 rows, and more from a document.
    for (std::int64_t rows : {250, 260}) {
        SCOPED_TRACE(rows);
        while (list().ListCount() < rows) AddTextRow("x");
        Select({3});
        window.ContentsChanged = false;
        window.PauseRedrawing = true;

        // Each refusal only shows the message: no redraw, the current row stays 3, the changed
        // mark stays off and PauseRedrawing keeps the value set above.
        DoubleClick(KindKeys::Text);

        EXPECT_EQ(list().ListCount(), rows);
        EXPECT_EQ(hooks.calls, (Calls{"message"}));
        EXPECT_EQ(hooks.messages, (std::vector<std::string>{"You can not add more than 250 items to a worksheet."}));
        EXPECT_EQ(list().ListIndex(), 3);
        EXPECT_FALSE(window.ContentsChanged);
        EXPECT_FALSE(window.PauseLBWorksheetItemsChangeEvent);
        EXPECT_TRUE(window.PauseRedrawing);
        hooks.messages.clear();
    }
}

TEST_F(ItemOperationsTest, DoubleClickWithNoRowUnderThePointerDoesNothing)
{
    AddTextRows("AB");
    Select({0});
    window.ContentsChanged = false;
    const LB_WorksheetItems_Row before = *RowRecordAt(list(), 0);

    // Both -1 and the library's row count fall outside the library rows, so neither adds anything.
    for (std::int64_t row : {std::int64_t{-1}, library.ListCount()})
        ops.LB_AvailableItems_DoubleClickEvent(library, row);
    // On this two-row worksheet, -1 and 2 name no row either, so no renewal runs.
    ops.LB_WorksheetItems_DoubleClickEvent(-1);
    ops.LB_WorksheetItems_DoubleClickEvent(2);

    EXPECT_EQ(Order(), "AB");
    EXPECT_EQ(*RowRecordAt(list(), 0), before);
    EXPECT_TRUE(hooks.calls.empty());
    EXPECT_FALSE(window.ContentsChanged);
}

// --- numbering, selection, reordering ---

TEST_F(ItemOperationsTest, RenumberingWritesEveryRowAndTheRecordsItHolds)
{
    ops.UpdateRowNumbers();  // an empty list
    EXPECT_EQ(list().ListCount(), 0);

    AddTextRow("A");
    // A row without a record gets its number cell written and nothing more.
    list().AddRow("");  // a row without a record
    AddTextRow("C");
    // A stale number in both cell and record must be overwritten with the row's position, 3.
    RowRecordAt(list(), 2)->Nr = 9;
    list().SetCell(2, Nr, "9");
    window.ContentsChanged = false;

    ops.UpdateRowNumbers();

    EXPECT_EQ(list().Cell(0, Nr), "1");
    EXPECT_EQ(list().Cell(1, Nr), "2");
    EXPECT_EQ(list().Cell(2, Nr), "3");
    EXPECT_EQ(RowRecordAt(list(), 0)->Nr, 1);
    EXPECT_EQ(RowRecordAt(list(), 2)->Nr, 3);
    // Renumbering alone neither marks the worksheet changed nor calls any hook.
    EXPECT_FALSE(window.ContentsChanged);
    EXPECT_TRUE(hooks.calls.empty());
}

// Only a pause or a closed inspector keeps the handler from refreshing it,
// also in a window behind the current one (the inspector binds itself to
// the current window's item).
TEST_F(ItemOperationsTest, SelectionHandlerRefreshesTheOpenInspectorUnlessPaused)
{
    AddTextRows("ABC");
    MainWindowModel front;
    struct Case {
        bool open;
        bool paused;
        bool current;
        std::vector<std::int64_t> selection;
        Calls calls;
    };
    // Each case: inspector open, event paused, this window current, the selection, the expected
    // calls; a closed or paused inspector gets nothing whichever window is current.
    const Case cases[] = {
        {false, false, true, {1}, {}},
        {true, true, true, {1}, {}},
        {true, false, true, {1}, InspectorForOneRow},
        {true, false, true, {0, 2}, {"get", "reset", "static"}},
        {true, false, true, {}, {"get", "reset", "static"}},
        {true, false, false, {1}, InspectorForOneRow},
        {true, false, false, {}, {"get", "reset", "static"}},
        {false, false, false, {1}, {}},
        {true, true, false, {1}, {}},
    };
    for (const Case& c : cases) {
        hooks.inspectorOpen = c.open;
        window.PauseLBWorksheetItemsChangeEvent = c.paused;
        // front is a second window; making it current checks that the handler still refreshes for
        // this window's list.
        Globals::theCurrentMainWindow = c.current ? &window : &front;
        hooks.calls.clear();
        list().SetSelection(c.selection);
        EXPECT_EQ(hooks.calls, c.calls) << c.open << c.paused << c.current << c.selection.size();
    }
}

TEST_F(ItemOperationsTest, DragReorderMarksChangedAtOnceAndRenumbersWhenTheTimerFires)
{
    AddTextRows("ABC");
    Select({0});
    hooks.inspectorOpen = true;
    window.ContentsChanged = false;
    RowRecordPtr moved = RowRecordAt(list(), 0);

    // The drag event only marks the change and starts the timer; the list performs the move
    // afterwards.
    ops.LB_WorksheetItems_DragReorderRowsEvent();
    EXPECT_TRUE(window.ContentsChanged);
    EXPECT_EQ(hooks.calls, (Calls{"timer"}));
    hooks.calls.clear();
    // Moves row 0 to position 3, past the last of three rows, so A ends last; the selection moves
    // with it and runs the selection handler.
    list().MoveRows({0}, 3);  // the list moves the dragged row itself

    // The moved row keeps its number until the timer fires...
    EXPECT_EQ(Order(), "BCA");
    EXPECT_EQ(list().Cell(2, Nr), "1");
    EXPECT_EQ(moved->Nr, 1);
    // ...but the inspector follows the moved record, not the old index.
    EXPECT_EQ(hooks.calls, InspectorForOneRow);
    EXPECT_EQ(hooks.boundRecord, moved);
    EXPECT_EQ(list().ListIndex(), 2);

    hooks.calls.clear();
    // When the timer fires, the rows are renumbered in their new order and the worksheet redrawn,
    // with no other hook call.
    ops.TimerAction();
    ExpectNumberedInOrder();
    EXPECT_EQ(moved->Nr, 3);
    EXPECT_EQ(hooks.calls, (Calls{"redraw"}));
}

// --- duplicating and deleting ---

TEST_F(ItemOperationsTest, DuplicatePlacesCopiesAfterTheLastSelectedRowAndSelectsTheLastCopy)
{
    struct Case {
        std::vector<std::int64_t> selected;
        std::string order;
        std::int64_t selectedAfter;
    };
    // Copies go after the last selected row in selection order: from ABCDE, selecting rows 1 and 3
    // copies B and D after D, giving ABCDBDE, with the last copy at 5 selected.
    const Case cases[] = {
        {{1, 2}, "ABCBCDE", 4},
        {{3, 4}, "ABCDEDE", 6},
        {{1, 3}, "ABCDBDE", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        list().DeleteAllRows();
        AddTextRows("ABCDE");
        // The first selected row gets an item cell tag and a tag and text in column 20, to show a
        // copy takes these cells and tags along too.
        list().SetCellTag(c.selected[0], ItemColumn, std::string("Text"));
        list().SetCellTag(c.selected[0], 20, 42);
        list().SetCell(c.selected[0], 20, "hidden");
        Select(c.selected);
        hooks.inspectorOpen = true;
        window.ContentsChanged = false;

        ops.Duplicate_SelectedItem();

        EXPECT_EQ(Order(), c.order);
        ExpectNumberedInOrder();
        EXPECT_EQ(list().ListIndex(), c.selectedAfter);
        EXPECT_EQ(list().SelCount(), 1);
        // Only the final selection reaches the inspector, through the handler.
        EXPECT_EQ(hooks.calls, (Calls{"store", "get", "reset", "static", "dynamic", "remember", "redraw"}));
        // The redraw comes after the store and the handler's refresh, and finds the change event
        // no longer paused.
        EXPECT_FALSE(hooks.redraws.back().pauseChangeEvent);
        EXPECT_TRUE(window.ContentsChanged);

        // The k-th copy sits at firstCopy + k and matches the k-th selected source in all but ID,
        // reset to 0, and Nr, its new position.
        const std::int64_t firstCopy = c.selected.back() + 1;
        for (std::size_t k = 0; k < c.selected.size(); ++k) {
            const std::int64_t copyRow = firstCopy + static_cast<std::int64_t>(k);
            RowRecordPtr source = RowRecordAt(list(), c.selected[k]);
            RowRecordPtr copy = RowRecordAt(list(), copyRow);
            ASSERT_TRUE(copy);
            EXPECT_NE(copy, source);
            EXPECT_EQ(copy->ID, 0);
            LB_WorksheetItems_Row expected = *source;
            expected.ID = 0;
            expected.Nr = copyRow + 1;
            EXPECT_EQ(*copy, expected);
            EXPECT_EQ(list().Cell(copyRow, MainWindowModel::ColumnID), "");
        }
        EXPECT_EQ(std::any_cast<std::string>(list().CellTag(firstCopy, ItemColumn)), "Text");
        EXPECT_EQ(std::any_cast<int>(list().CellTag(firstCopy, 20)), 42);
        EXPECT_EQ(list().Cell(firstCopy, 20), "hidden");
    }
}

TEST_F(ItemOperationsTest, DuplicateGivesAnExerciseCopyNewTasksAndKeepsTheItemsOwn)
{
    DoubleClick(KindKeys::MultiplicationsN);
    RowRecordPtr item = RowRecordAt(list(), 0);
    item->MinNumber = 3;
    item->MaxNumber = 90;
    item->RemoveOne = true;
    item->Font = "Comic Sans MS";
    item->FillColor = 0x123456;
    const LB_WorksheetItems_Row before = *item;

    ops.Duplicate_SelectedItem();

    ASSERT_EQ(list().ListCount(), 2);
    EXPECT_EQ(*item, before);
    LB_WorksheetItems_Row copy = *RowRecordAt(list(), 1);
    LB_WorksheetItems_Row expected = WithTasksOf(before, copy);
    expected.Nr = 2;
    // The copy keeps every setting of the item, changed ones included, and differs only in its
    // tasks and number; the original stays as it was.
    EXPECT_EQ(copy, expected);
    EXPECT_NE(copy.Item_1_Content + copy.Item_2_Content + copy.Item_3_Content + copy.Item_4_Content,
              before.Item_1_Content + before.Item_2_Content + before.Item_3_Content + before.Item_4_Content);
}

// A refusal asks nothing of the palette; a pending text the palette refuses
// to store (too long, said by the palette) stops the copy, so that selecting
// it does not drop that text.
TEST_F(ItemOperationsTest, DuplicateRefusesWithNothingSelectedBeyondTheLimitOrARefusedText)
{
    const std::string nothing = "Nothing is selected.";
    const std::string limit = "You can not add more than 250 items to a worksheet.";
    struct Case {
        std::int64_t rows;
        std::int64_t selected;
        std::string message;
        bool textRefused = false;
    };
    // 126 rows with 125 selected would make 251 and 260 with one would make 261, both refused; 125
    // with 125 reaches exactly 250 and goes through. The last case has the palette refuse the
    // pending text.
    const Case cases[] = {
        {0, 0, nothing}, {5, 0, nothing}, {126, 125, limit}, {260, 1, limit}, {125, 125, ""}, {5, 1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "/" + std::to_string(c.selected));
        list().DeleteAllRows();
        std::vector<std::int64_t> selection;
        for (std::int64_t i = 0; i < c.rows; ++i) AddTextRow("x");
        for (std::int64_t i = 0; i < c.selected; ++i) selection.push_back(i);
        Select(selection);
        hooks.messages.clear();
        hooks.storesPendingText = !c.textRefused;
        window.ContentsChanged = false;

        ops.Duplicate_SelectedItem();

        // Only the 125-of-125 case succeeds; it ends at exactly 250 rows without a message.
        if (c.message.empty() && !c.textRefused) {
            EXPECT_EQ(list().ListCount(), 250);
            EXPECT_TRUE(hooks.messages.empty());
            continue;
        }
        // A refused text logs only "store"; the other refusals show their message without asking
        // the palette to store, so these checks come first.
        EXPECT_EQ(hooks.calls, c.textRefused ? Calls{"store"} : Calls{"message"});
        EXPECT_EQ(hooks.messages, c.textRefused ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(list().ListCount(), c.rows);
        EXPECT_EQ(list().SelCount(), c.selected);
        EXPECT_FALSE(window.ContentsChanged);
        EXPECT_FALSE(window.PauseLBWorksheetItemsChangeEvent);
    }
}

TEST_F(ItemOperationsTest, DeleteRemovesTheSelectedRowsAndSelectsTheNextSurvivor)
{
    struct Case {
        std::vector<std::int64_t> selected;
        std::string order;
        std::int64_t selectedAfter;
    };
    // The first survivor after the first deleted row becomes current: deleting B and D from ABCDE
    // leaves ACE with C, at 1, current; with no survivor after it, the last survivor is chosen;
    // deleting all leaves none.
    const Case cases[] = {
        {{1, 3}, "ACE", 1},
        {{3, 4}, "ABC", 2},
        {{0, 1, 2, 3, 4}, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        list().DeleteAllRows();
        AddTextRows("ABCDE");
        Select(c.selected);
        window.ContentsChanged = false;
        std::vector<std::weak_ptr<LB_WorksheetItems_Row>> deleted;
        // Weak pointers watch the deleted records without keeping them alive; each must expire
        // once its row is gone.
        for (std::int64_t row : c.selected) deleted.push_back(RowRecordAt(list(), row));

        ops.Delete_SelectedItems();

        EXPECT_EQ(Order(), c.order);
        ExpectNumberedInOrder();
        EXPECT_EQ(list().ListIndex(), c.selectedAfter);
        EXPECT_EQ(list().SelCount(), c.selectedAfter < 0 ? 0 : 1);
        for (const auto& record : deleted) EXPECT_TRUE(record.expired());
        ASSERT_EQ(hooks.redraws.size(), 1u);
        EXPECT_EQ(hooks.redraws[0].rows, static_cast<std::int64_t>(c.order.size()));
        // Deleting redraws once, unpaused and with the worksheet already marked changed, unlike
        // adding, which marks after the redraw.
        EXPECT_FALSE(hooks.redraws[0].pauseRedrawing);
        EXPECT_TRUE(hooks.redraws[0].contentsChanged);
        hooks.redraws.clear();
    }

    hooks.calls.clear();
    // An empty list, and rows with none selected, each get "Nothing is selected." and stay
    // unchanged.
    ops.Delete_SelectedItems();  // the list is empty now
    AddTextRows("AB");
    ops.Delete_SelectedItems();  // rows, none selected
    EXPECT_EQ(hooks.messages, (std::vector<std::string>{"Nothing is selected.", "Nothing is selected."}));
    EXPECT_EQ(Order(), "AB");
    EXPECT_FALSE(window.PauseRedrawing);
}

// --- renewing and the solution display ---

TEST_F(ItemOperationsTest, RenewReplacesOnlyTheTasksOfExerciseItems)
{
    DoubleClick(KindKeys::AdditionsN);
    DoubleClick(KindKeys::SubtractionsN);
    AddTextRow("T");
    list().AddRow("");  // no record
    RowRecordPtr additions = RowRecordAt(list(), 0);
    RowRecordPtr subtractions = RowRecordAt(list(), 1);
    // The name in another case is still renewed, and the settings changed here must survive: only
    // the tasks change.
    additions->Item = "ADDITIONS (n)";
    additions->Mode = 2;
    additions->MaxNumber = 50;
    additions->RemoveZero = true;
    additions->TextBold = true;
    additions->BorderColor = 0xFF0000;
    // A variant its generator does not know: the filling keeps the tasks.
    subtractions->Type = "unknown";
    const LB_WorksheetItems_Row additionsBefore = *additions;
    const LB_WorksheetItems_Row subtractionsBefore = *subtractions;
    const LB_WorksheetItems_Row textBefore = *RowRecordAt(list(), 2);
    Select({1});
    window.ContentsChanged = false;
    hooks.calls.clear();

    ops.PB_Renew_Pushed();

    // Only the additions item gets new tasks; the subtractions item, the text row and the row
    // without a record stay the same.
    EXPECT_EQ(*additions, WithTasksOf(additionsBefore, *additions));
    EXPECT_NE(additions->Item_1_Content + additions->Item_4_Content,
              additionsBefore.Item_1_Content + additionsBefore.Item_4_Content);
    EXPECT_EQ(*subtractions, subtractionsBefore);
    EXPECT_EQ(*RowRecordAt(list(), 2), textBefore);
    EXPECT_EQ(list().ListIndex(), 1);
    EXPECT_EQ(list().SelCount(), 1);
    // The selection stays on row 1, while the operations' own row index ends at the last row, 3.
    EXPECT_EQ(ops.theRowIndex, 3);
    EXPECT_TRUE(window.ContentsChanged);
    // The item that kept its tasks is heard.
    EXPECT_EQ(hooks.calls, (Calls{"beep", "redraw"}));
}

// An exercise item that gets no new tasks (settings from a document that
// allow no four different ones, or a variant of another version) is left as
// it was, and so is the changed mark; the desktop beeps instead.
TEST_F(ItemOperationsTest, ARenewalThatFindsNoTasksLeavesTheMarkAndBeeps)
{
    DoubleClick(KindKeys::AdditionsN);
    DoubleClick(KindKeys::SubtractionsN);
    // A type its generator does not know, so this item never gets new tasks.
    RowRecordPtr stuck = RowRecordAt(list(), 1);
    stuck->Type = "a - b = c from a later version";
    const LB_WorksheetItems_Row stuckBefore = *stuck;

    window.ContentsChanged = false;
    hooks.calls.clear();
    // Double-clicking the stuck row leaves it and the changed mark untouched, yet still beeps and
    // redraws.
    ops.LB_WorksheetItems_DoubleClickEvent(1);
    EXPECT_EQ(*stuck, stuckBefore);
    EXPECT_FALSE(window.ContentsChanged);
    EXPECT_EQ(hooks.calls, (Calls{"beep", "redraw"}));

    // Renewing the whole worksheet marks what the other item got, and beeps once.
    hooks.calls.clear();
    ops.PB_Renew_Pushed();
    EXPECT_TRUE(window.ContentsChanged);
    EXPECT_EQ(hooks.calls, (Calls{"beep", "redraw"}));

    // With nothing renewed there is nothing to mark.
    RowRecordAt(list(), 0)->Type = "a + b = c from a later version";
    window.ContentsChanged = false;
    hooks.calls.clear();
    // With both items stuck, the renewal beeps once, redraws and marks nothing.
    ops.PB_Renew_Pushed();
    EXPECT_FALSE(window.ContentsChanged);
    EXPECT_EQ(hooks.calls, (Calls{"beep", "redraw"}));
    EXPECT_EQ(*stuck, stuckBefore);

    // Copies are made all the same, with their originals' tasks and one beep.
    list().SetSelection({0, 1});
    hooks.calls.clear();
    // Duplicating both stuck items still makes copies; row 3, the copy of row 1, keeps its tasks.
    ops.Duplicate_SelectedItem();
    ASSERT_EQ(list().ListCount(), 4);
    EXPECT_EQ(RowRecordAt(list(), 3)->Item_1_Content, stuckBefore.Item_1_Content);
    EXPECT_TRUE(window.ContentsChanged);
    EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "beep"), 1);
}

TEST_F(ItemOperationsTest, RenewOnAnEmptyOrLayoutOnlyWorksheet)
{
    // With no rows, renewing only redraws and marks nothing.
    ops.PB_Renew_Pushed();
    EXPECT_FALSE(window.ContentsChanged);
    EXPECT_EQ(hooks.calls, (Calls{"redraw"}));

    AddTextRow("T");
    const LB_WorksheetItems_Row text = *RowRecordAt(list(), 0);
    // A worksheet holding only a text row is marked changed though its record stays the same.
    ops.PB_Renew_Pushed();
    EXPECT_EQ(*RowRecordAt(list(), 0), text);
    EXPECT_TRUE(window.ContentsChanged);

    window.ContentsChanged = false;
    hooks.calls.clear();
    // A double click on the text row likewise marks the change and redraws, without a beep.
    ops.LB_WorksheetItems_DoubleClickEvent(0);
    EXPECT_EQ(*RowRecordAt(list(), 0), text);
    EXPECT_TRUE(window.ContentsChanged);
    EXPECT_EQ(hooks.calls, (Calls{"redraw"}));
}

TEST_F(ItemOperationsTest, DoubleClickOnAWorksheetRowRenewsThatRowOnly)
{
    DoubleClick(KindKeys::AdditionsN);
    DoubleClick(KindKeys::AdditionsN);
    const LB_WorksheetItems_Row first = *RowRecordAt(list(), 0);
    const LB_WorksheetItems_Row second = *RowRecordAt(list(), 1);
    hooks.calls.clear();

    // Only row 0, the one double-clicked, gets new tasks; row 1 is identical afterwards.
    ops.LB_WorksheetItems_DoubleClickEvent(0);

    EXPECT_NE(RowRecordAt(list(), 0)->Item_1_Content + RowRecordAt(list(), 0)->Item_2_Content,
              first.Item_1_Content + first.Item_2_Content);
    EXPECT_EQ(*RowRecordAt(list(), 1), second);
    EXPECT_EQ(hooks.calls, (Calls{"redraw"}));
}

TEST_F(ItemOperationsTest, ShowSolutionTakesTheCheckBoxRedrawsAndMarksChanged)
{
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked);
        hooks.showSolutionBox = ticked;
        // PauseRedrawing is set beforehand, so the snapshot shows ShowSolution clearing it before
        // it redraws.
        window.PauseRedrawing = true;
        window.ContentsChanged = false;
        hooks.redraws.clear();

        // The solution flag follows the check box both ways, and the redraw already sees it.
        ops.ShowSolution();

        EXPECT_EQ(window.ShowTaskSolution, ticked);
        ASSERT_EQ(hooks.redraws.size(), 1u);
        EXPECT_EQ(hooks.redraws[0].showSolution, ticked);
        EXPECT_FALSE(hooks.redraws[0].pauseRedrawing);
        EXPECT_TRUE(window.ContentsChanged);
    }
}

TEST_F(ItemOperationsTest, GetCurrentVariablesRecordsTheCurrentRowAndItsKindKey)
{
    DoubleClick(KindKeys::Houses);
    // The kind key comes from the item cell's tag; a row added by AddTextRow has none, so its
    // current task reads empty.
    AddTextRow("T");  // read from a document: no cell tag
    Select({0});
    ops.GetCurrentVariables();
    EXPECT_EQ(ops.theRowIndex, 0);
    EXPECT_EQ(ops.theCurrentTask, "Houses");
    Select({1});
    ops.GetCurrentVariables();
    EXPECT_EQ(ops.theRowIndex, 1);
    EXPECT_EQ(ops.theCurrentTask, "");
}
