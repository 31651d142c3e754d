/*
 * Tests of the worksheet list in the main window, driven through the MainWindowDriver helpers on a
 * window that MainWindowFixture opens: adding by double click, the 250-item limit, duplicating and
 * deleting the selected rows, renewing tasks, reordering by drag with a deferred renumber, and the
 * show-solution check box. Two helpers reduce a row record to its settings or to its tasks, so a
 * test can check what must stay and what must change. Before the action under test, each test sets
 * ContentsChanged to false, so the later check sees only that action's effect. The fixture's
 * messages collects the texts shown to the user.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMetaObject>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "MainWindowDriver.h"
#include "MainWindowFixture.h"
#include "app/ListBoxModel.h"
#include "kinds/KindTable.h"
#include "model/KindKeys.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "model/RowTag.h"
#include "platform/Text.h"
#include "support/SceneTexts.h"

using namespace MainWindowDriver;

namespace {

constexpr int Nr = MainWindowModel::ColumnNr;
constexpr int ItemColumn = MainWindowModel::ColumnItem;

// Gives the expected Nr column after a renumber, "1" up to count; for example 3 gives {"1", "2",
// "3"}, and a count of zero or less gives an empty list.
std::vector<std::string> Numbers(int count)
{
    std::vector<std::string> numbers;
    for (int i = 1; i <= count; ++i) numbers.push_back(Text::FromInt(i));
    return numbers;
}

// The record with its tasks and the fields no setting lives in left out.
LB_WorksheetItems_Row Settings(const LB_WorksheetItems_Row& record)
{
    // A copy is cleared of all four tasks' content and visible content, and ID and Nr are zeroed,
    // so a copied or moved row equals its source on settings alone.
    LB_WorksheetItems_Row settings = record;
    for (int task = 1; task <= 4; ++task) {
        settings.Content(task).clear();
        settings.ContentVisible(task).clear();
    }
    settings.ID = 0;
    settings.Nr = 0;
    return settings;
}

std::vector<std::string> Tasks(const LB_WorksheetItems_Row& record)
{
    LB_WorksheetItems_Row copy = record;
    // Eight entries in the order content then visible content for task 1, then task 2, and so on,
    // so two records compare task by task.
    std::vector<std::string> tasks;
    for (int task = 1; task <= 4; ++task) {
        tasks.push_back(copy.Content(task));
        tasks.push_back(copy.ContentVisible(task));
    }
    return tasks;
}

class WorksheetListTest : public MainWindowFixture {};

TEST_F(WorksheetListTest, DoubleClickAddsAfterTheCurrentRowAndSelectsIt)
{
    MainWindow& window = OpenWindow();
    Add(window, KindKeys::AdditionsN);
    Add(window, KindKeys::SubtractionsN);
    // The last row current: appended.
    Add(window, KindKeys::DivisionsN);
    EXPECT_EQ(ListSelection(window), std::vector<int>({2}));

    // With row 0 current, the empty row goes in at index 1, which pushes Subtractions and
    // Divisions down one place; Nr then reads 1 to 4.
    SelectRows(window, {0});
    window.Model().ContentsChanged = false;
    Add(window, KindKeys::EmptyRow);

    std::vector<std::string> kinds;
    for (const auto& record : Records(window)) kinds.push_back(record ? record->Item : "none");
    EXPECT_EQ(kinds, std::vector<std::string>({"Additions (N)", "Empty row", "Subtractions (N)", "Divisions (N)"}));
    EXPECT_EQ(Column(window, Nr), Numbers(4));
    // The library's text shows, the key is the cell's tag.
    EXPECT_EQ(window.Model().LB_WorksheetItems.Cell(1, ItemColumn), "Empty  row");
    EXPECT_EQ(std::any_cast<std::string>(window.Model().LB_WorksheetItems.CellTag(1, ItemColumn)), "Empty row");
    EXPECT_EQ(ListSelection(window), std::vector<int>({1}));
    EXPECT_EQ(ShownSelection(window), std::vector<int>({1}));
    EXPECT_EQ(window.LB_WorksheetItems()->model()->rowCount(), 4);
    EXPECT_TRUE(window.Model().ContentsChanged);
    EXPECT_FALSE(window.Model().PagesArray.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(WorksheetListTest, DoubleClickBesideTheRowsDoesNothing)
{
    MainWindow& window = OpenWindow();
    Add(window, KindKeys::AdditionsN);
    const RowRecordPtr record = Records(window).at(0);
    const auto tasks = Tasks(*record);
    window.Model().ContentsChanged = false;

    // The library's rows fill its view, so only its handler can be told of no row.
    window.LB_AvailableItems_DoubleClick(-1);
    ListBoxView* worksheet = window.LB_WorksheetItems();
    // Five pixels above the viewport's bottom edge, below the only row; the assert makes sure the
    // double click lands on empty space and not on a row.
    const QPoint below(20, worksheet->viewport()->height() - 5);
    ASSERT_FALSE(worksheet->indexAt(below).isValid());
    DoubleClick(worksheet->viewport(), below);

    // One row still, and unchanged tasks show that the click neither added a row nor renewed the
    // existing one.
    EXPECT_EQ(window.Model().LB_WorksheetItems.ListCount(), 1);
    EXPECT_EQ(Tasks(*record), tasks);
    EXPECT_FALSE(window.Model().ContentsChanged);
}

// Rows of the worksheet made directly, as a document read from disk gives them.
void FillWithLines(MainWindow& window, int count)
{
    ListBox& list = window.Model().LB_WorksheetItems;
    for (int i = 0; i < count; ++i) {
        auto record = std::make_shared<LB_WorksheetItems_Row>();
        record->Item = std::string(KindKeys::HorizontalLine);
        // The row is added with empty text, and then its item column and record are set, which
        // leaves the Nr cell empty.
        list.AddRow("");
        list.SetCell(list.LastIndex(), ItemColumn, "Horizontal line");
        SetRowRecord(list, list.LastIndex(), record);
    }
}

TEST_F(WorksheetListTest, TheTwoHundredFiftiethItemIsTheLast)
{
    MainWindow& window = OpenWindow();
    // 249 lines plus one text makes exactly 250, which is still accepted without a message.
    FillWithLines(window, 249);
    Add(window, KindKeys::Text);
    ASSERT_EQ(window.Model().LB_WorksheetItems.ListCount(), 250);
    EXPECT_TRUE(messages.empty());

    window.Model().ContentsChanged = false;
    // The 251st item is refused with a message and leaves the worksheet unmarked as changed.
    Add(window, KindKeys::Text);
    EXPECT_EQ(window.Model().LB_WorksheetItems.ListCount(), 250);
    EXPECT_EQ(messages, std::vector<std::string>({"You can not add more than 250 items to a worksheet."}));
    EXPECT_FALSE(window.Model().ContentsChanged);

    // A worksheet beyond the limit takes no more either.
    FillWithLines(window, 1);
    // FillWithLines pushes the count to 251 without going through Add, and the next Add is still
    // refused, which adds a second message.
    Add(window, KindKeys::Text);
    EXPECT_EQ(window.Model().LB_WorksheetItems.ListCount(), 251);
    EXPECT_EQ(messages.size(), 2u);
}

struct EditCase {
    const char* name;
    bool duplicate;
    std::vector<int> selected;
    // The first letter names the source row by its place among A to E, with A as 0.
    std::vector<std::string> expected;  // a prime marks a copy
    // The index of the one row expected selected afterwards.
    int selectedAfter;
    friend void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }
};

class DuplicateAndDeleteTest : public WorksheetListTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(DuplicateAndDeleteTest, ActsOnTheSelectedRows)
{
    const EditCase& c = GetParam();
    MainWindow& window = OpenWindow();
    // A to E.
    for (auto kind : {KindKeys::AdditionsN, KindKeys::SubtractionsN, KindKeys::MultiplicationsN, KindKeys::DivisionsN,
                      KindKeys::Text})
        Add(window, kind);
    const std::vector<RowRecordPtr> before = Records(window);
    std::vector<std::vector<std::string>> tasksBefore;
    for (const auto& record : before) tasksBefore.push_back(Tasks(*record));

    SelectRows(window, c.selected);
    ASSERT_EQ(ListSelection(window), c.selected);
    window.Model().ContentsChanged = false;
    (c.duplicate ? window.PB_Duplicate() : window.PB_Delete())->click();

    const std::vector<RowRecordPtr> after = Records(window);
    ASSERT_EQ(after.size(), c.expected.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // For example "B'" gives source 1 and copy true.
        const std::size_t source = static_cast<std::size_t>(c.expected[i][0] - 'A');
        const bool copy = c.expected[i].size() > 1;
        SCOPED_TRACE(c.expected[i]);
        ASSERT_TRUE(after[i]);
        // A kept row is the same shared record, while a copy is a separate record.
        EXPECT_EQ(after[i] == before[source], !copy);
        EXPECT_EQ(Settings(*after[i]), Settings(*before[source]));
        EXPECT_EQ(after[i]->Nr, static_cast<std::int64_t>(i + 1));
        if (copy) {
            // A copy starts with ID 0, which Settings ignores.
            EXPECT_EQ(after[i]->ID, 0);
            // Exercises get new tasks, a text keeps its own.
            EXPECT_EQ(Tasks(*after[i]) == tasksBefore[source], !ItemKinds::IsExerciseKind(after[i]->Item));
        } else {
            EXPECT_EQ(Tasks(*after[i]), tasksBefore[source]);
        }
    }
    EXPECT_EQ(Column(window, Nr), Numbers(static_cast<int>(after.size())));
    EXPECT_EQ(ListSelection(window), std::vector<int>({c.selectedAfter}));
    EXPECT_EQ(ShownSelection(window), std::vector<int>({c.selectedAfter}));
    EXPECT_TRUE(window.Model().ContentsChanged);
    EXPECT_TRUE(messages.empty());
}

// In the cases, copies go in after the last selected row, in their original order, and the last
// copy becomes selected. After a delete, the row that follows the first deleted one is selected;
// when nothing follows it, as in DeleteTail, the new last row is.
INSTANTIATE_TEST_SUITE_P(
    Examples, DuplicateAndDeleteTest,
    ::testing::Values(EditCase{"DuplicateNeighbours", true, {1, 2}, {"A", "B", "C", "B'", "C'", "D", "E"}, 4},
                      EditCase{"DuplicateTail", true, {3, 4}, {"A", "B", "C", "D", "E", "D'", "E'"}, 6},
                      EditCase{"DuplicateApart", true, {1, 3}, {"A", "B", "C", "D", "B'", "D'", "E"}, 5},
                      EditCase{"DeleteApart", false, {1, 3}, {"A", "C", "E"}, 1},
                      EditCase{"DeleteTail", false, {3, 4}, {"A", "B", "C"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorksheetListTest, DuplicateAndDeleteWithNothingSelectedSayWhy)
{
    MainWindow& window = OpenWindow();
    window.PB_Duplicate()->click();
    window.PB_Delete()->click();
    // With an empty worksheet each button reports instead of acting, and nothing is marked
    // changed.
    EXPECT_EQ(messages, std::vector<std::string>({"Nothing is selected.", "Nothing is selected."}));
    EXPECT_FALSE(window.Model().ContentsChanged);
    EXPECT_EQ(window.Model().LB_WorksheetItems.ListCount(), 0);
}

TEST_F(WorksheetListTest, RenewDrawsNewTasksAndKeepsEverySetting)
{
    MainWindow& window = OpenWindow();
    for (auto kind : {KindKeys::AdditionsN, KindKeys::Text, KindKeys::SubtractionsN, KindKeys::Group,
                      KindKeys::PageBreak, KindKeys::MultiplicationsN})
        Add(window, kind);
    // A setting of the user's own.
    RowRecordPtr additions = RowRecordAt(window.Model().LB_WorksheetItems, 0);
    // These values are set before the snapshot, so the Settings comparison shows that Renew keeps
    // them.
    additions->MaxNumber = 50;
    additions->TextColor = 0x336699;
    additions->Font = "Palatino";

    std::vector<LB_WorksheetItems_Row> before;
    for (const auto& record : Records(window)) before.push_back(*record);
    // Only row 2 is selected, yet the loop expects new tasks in every exercise row.
    SelectRows(window, {2});
    window.Model().ContentsChanged = false;
    window.PB_Renew()->click();

    const std::vector<RowRecordPtr> after = Records(window);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(before[i].Item);
        EXPECT_EQ(Settings(*after[i]), Settings(before[i]));
        EXPECT_EQ(after[i]->ID, before[i].ID);
        EXPECT_EQ(after[i]->Nr, before[i].Nr);
        // Exercise rows must draw different tasks, and every other kind must come through
        // unchanged in all fields.
        if (ItemKinds::IsExerciseKind(before[i].Item)) {
            EXPECT_NE(Tasks(*after[i]), Tasks(before[i]));
        } else {
            EXPECT_EQ(*after[i], before[i]);
        }
    }
    EXPECT_EQ(ListSelection(window), std::vector<int>({2}));
    EXPECT_TRUE(window.Model().ContentsChanged);
}

TEST_F(WorksheetListTest, DoubleClickOnARowRenewsThatRow)
{
    MainWindow& window = OpenWindow();
    Add(window, KindKeys::AdditionsN);
    Add(window, KindKeys::SubtractionsN);
    const std::vector<RowRecordPtr> records = Records(window);
    const auto first = Tasks(*records[0]);
    const auto second = Tasks(*records[1]);
    window.Model().ContentsChanged = false;

    // Only the clicked row gets new tasks, while row 0 keeps its own.
    DoubleClickRow(window.LB_WorksheetItems(), 1);
    EXPECT_EQ(Tasks(*records[0]), first);
    EXPECT_NE(Tasks(*records[1]), second);
    EXPECT_TRUE(window.Model().ContentsChanged);
}

// Rows of text items whose texts name them.
void AddNamedTexts(MainWindow& window, const std::vector<std::string>& names)
{
    for (const auto& name : names) {
        Add(window, KindKeys::Text);
        // The last row added is the new one, and its first content is set to a text element
        // holding the name.
        RowRecordAt(window.Model().LB_WorksheetItems, window.Model().LB_WorksheetItems.ListCount() - 1)
            ->Item_1_Content = "<text>" + name + "</text>";
    }
    // The pages are redrawn once, after all the texts are set, so the preview shows them.
    window.UpdateWorksheet();
}

// The one-letter texts of the pages' items, in drawing order.
std::vector<std::string> TextsOnPreview(MainWindow& window)
{
    std::vector<std::string> found;
    for (const auto& page : window.Model().PagesArray) CollectTexts(*page->PageContentVectorGraphics, found);
    // Only one-character texts are kept, which limits the result to the single-letter names given
    // to AddNamedTexts.
    std::erase_if(found, [](const std::string& text) { return text.size() != 1; });
    return found;
}

void DragRows(MainWindow& window, const std::vector<int>& rows, int before)
{
    SelectRows(window, rows);
    // The drop goes through the model's own drag-and-drop calls, with MIME data built from the
    // item-column indexes of the rows, and lands at the top level before row `before`.
    ListBoxModel& model = window.LB_WorksheetItems()->Model();
    QModelIndexList dragged;
    for (int row : rows) dragged.push_back(model.index(row, ItemColumn));
    std::unique_ptr<QMimeData> data(model.mimeData(dragged));
    // canDropMimeData is asserted first, so a refused drop fails here and not as a wrong order
    // later.
    ASSERT_TRUE(model.canDropMimeData(data.get(), Qt::MoveAction, before, 0, QModelIndex()));
    ASSERT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, before, 0, QModelIndex()));
}

TEST_F(WorksheetListTest, DragReorderMovesAtOnceAndRenumbersWhenTheTimerFires)
{
    MainWindow& window = OpenWindow();
    AddNamedTexts(window, {"A", "B", "C"});
    const std::vector<RowRecordPtr> records = Records(window);
    ASSERT_EQ(TextsOnPreview(window), std::vector<std::string>({"A", "B", "C"}));
    window.Model().ContentsChanged = false;

    // Dropping row 0 before row 3, at the end, gives B, C, A.
    DragRows(window, {0}, 3);
    EXPECT_EQ(Records(window), std::vector<RowRecordPtr>({records[1], records[2], records[0]}));
    // Numbers and preview wait for the timer.
    EXPECT_EQ(Column(window, Nr), std::vector<std::string>({"2", "3", "1"}));
    EXPECT_EQ(records[0]->Nr, 1);
    EXPECT_EQ(TextsOnPreview(window), std::vector<std::string>({"A", "B", "C"}));
    EXPECT_TRUE(window.Model().ContentsChanged);
    EXPECT_TRUE(window.Timer1()->isActive());
    EXPECT_TRUE(window.Timer1()->isSingleShot());
    EXPECT_EQ(window.Timer1()->interval(), 250);
    // The selection went with its row.
    EXPECT_EQ(ListSelection(window), std::vector<int>({2}));
    EXPECT_EQ(ShownSelection(window), std::vector<int>({2}));

    // A second drop before the first has been followed up.
    DragRows(window, {1}, 0);
    // Stopping the timer and emitting its timeout signal directly runs the deferred renumber and
    // redraw now, without waiting 250 ms. Before that, the second drop moves C, then at row 1, to
    // the front, giving C, B, A.
    window.Timer1()->stop();
    QMetaObject::invokeMethod(window.Timer1(), "timeout");

    EXPECT_EQ(Records(window), std::vector<RowRecordPtr>({records[2], records[1], records[0]}));
    EXPECT_EQ(Column(window, Nr), Numbers(3));
    EXPECT_EQ(records[2]->Nr, 1);
    EXPECT_EQ(records[0]->Nr, 3);
    EXPECT_EQ(TextsOnPreview(window), std::vector<std::string>({"C", "B", "A"}));
    // The selection followed C to row 0.
    EXPECT_EQ(ListSelection(window), std::vector<int>({0}));
}

TEST_F(WorksheetListTest, ShowSolutionRedrawsAndMarksTheWorksheetChanged)
{
    MainWindow& window = OpenWindow();
    Add(window, KindKeys::AdditionsN);
    // Counts the non-empty texts on the first page, which is a proxy for how many fields are
    // filled in.
    const auto textsShown = [&window] {
        std::vector<std::string> texts;
        CollectTexts(*window.Model().PagesArray.at(0)->PageContentVectorGraphics, texts);
        return std::count_if(texts.begin(), texts.end(), [](const std::string& text) { return !text.empty(); });
    };
    const auto blanks = textsShown();
    window.Model().ContentsChanged = false;

    // The blank fields show their values at once.
    window.CheckBox_ShowSolution()->click();
    EXPECT_TRUE(window.Model().ShowTaskSolution);
    EXPECT_TRUE(window.Model().ContentsChanged);
    // The solution values fill the blank fields, so more texts show; unchecking the box brings the
    // count back to the earlier value.
    EXPECT_GT(textsShown(), blanks);

    window.CheckBox_ShowSolution()->click();
    EXPECT_FALSE(window.Model().ShowTaskSolution);
    EXPECT_EQ(textsShown(), blanks);
}

}  // namespace
