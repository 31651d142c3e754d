#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MainWindowDriver.h"
#include "MainWindowFixture.h"
#include "app/ListBoxView.h"
#include "kinds/KindTable.h"
#include "model/Globals.h"
#include "model/ItemOperations.h"
#include "model/KindKeys.h"
#include "model/MainWindowHooks.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"

namespace {

// An open inspector that records each refresh the item operations ask for.
class InspectorRefreshes : public MainWindowHooks {
public:
    void UpdateWorksheet() override {}
    void StartReorderTimer() override {}
    void ShowMessage(const std::string&) override {}
    bool ShowSolutionChecked() const override { return false; }
    void Beep() override {}
    bool StorePendingText() override { return true; }
    bool InspectorOpen() const override { return true; }
    void Inspector_GetCurrentVariables() override { ++refreshes; }
    void Inspector_ResetControls() override {}
    void Inspector_PrepareStaticControls() override {}
    void Inspector_PrepareDynamicControls() override {}
    void Inspector_RememberCurrentVariables() override {}

    int refreshes = 0;
};

int ShownRow(const ListBoxView& view)
{
    const QModelIndexList rows = view.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
}

// Whichever is built first, the item operations and a view of the worksheet
// list both hear of every selection change, and a view that goes takes only
// its own report with it.
TEST(ListBoxView, ShowsTheSelectionBesideTheItemOperationsInEitherOrder)
{
    for (const bool viewFirst : {true, false}) {
        SCOPED_TRACE(viewFirst ? "view first" : "operations first");
        MainWindowModel window;
        // The inspector shows the current window.
        Globals::theCurrentMainWindow = &window;
        ListBox& list = window.LB_WorksheetItems;
        for (const char* name : {"a", "b", "c"}) list.AddRow(name);
        InspectorRefreshes hooks;
        std::unique_ptr<ListBoxView> view;
        std::unique_ptr<ItemOperations> operations;
        if (viewFirst) view = std::make_unique<ListBoxView>(list);
        operations = std::make_unique<ItemOperations>(window, hooks, ItemKinds::Operations);
        if (!viewFirst) view = std::make_unique<ListBoxView>(list);

        list.SetListIndex(1);
        EXPECT_EQ(ShownRow(*view), 1);
        EXPECT_EQ(hooks.refreshes, 1);

        view.reset();
        list.SetListIndex(2);
        EXPECT_EQ(hooks.refreshes, 2);
        Globals::theCurrentMainWindow = nullptr;
    }
}

// The real lists of a worksheet window, and the selections each list
// reports to its listeners.
class ListKeysTest : public MainWindowFixture {
protected:
    ~ListKeysTest() override
    {
        for (const auto& [list, id] : listeners_) list->RemoveSelectionListener(id);
    }

    MainWindow& WindowWithItems(int count)
    {
        MainWindow& window = OpenWindow();
        for (int i = 0; i < count; ++i) MainWindowDriver::Add(window, KindKeys::EmptyRow);
        QApplication::setActiveWindow(&window);
        return window;
    }

    // From now on every report of the list lands in `told`.
    void Hear(ListBox& list)
    {
        listeners_.emplace_back(&list, list.AddSelectionListener([this, &list] { told.push_back(Selection(list)); }));
    }

    static std::vector<int> Selection(const ListBox& list)
    {
        std::vector<int> rows;
        for (std::int64_t row = 0; row < list.ListCount(); ++row)
            if (list.Selected(row)) rows.push_back(static_cast<int>(row));
        return rows;
    }

    static void Key(ListBoxView* view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        view->setFocus();
        QTest::keyClick(view, key, modifiers);
    }

    static void ClickRow(ListBoxView* view, int row)
    {
        view->scrollTo(view->model()->index(row, 0));
        MainWindowDriver::Click(view->viewport(), MainWindowDriver::RowCentre(view, row));
    }

    std::vector<std::vector<int>> told;

private:
    std::vector<std::pair<ListBox*, ListBox::ListenerId>> listeners_;
};

using Rows = std::vector<int>;

// Home and End, with Control too, select the first and the last row of
// either list and report it to the list's listeners as a click does.
TEST_F(ListKeysTest, HomeAndEndSelectTheFirstAndTheLastRow)
{
    MainWindow& window = WindowWithItems(5);
    for (ListBoxView* view : {window.LB_WorksheetItems(), window.LB_AvailableItems()}) {
        SCOPED_TRACE(view->objectName().toStdString());
        ListBox& list = view->List();
        const int last = static_cast<int>(list.ListCount()) - 1;
        ASSERT_GE(last, 4);
        ClickRow(view, 1);
        ASSERT_EQ(Selection(list), Rows{1});
        told.clear();
        Hear(list);
        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_End, Qt::NoModifier},
                                                                  {Qt::Key_Home, Qt::NoModifier},
                                                                  {Qt::Key_End, Qt::ControlModifier},
                                                                  {Qt::Key_Home, Qt::ControlModifier}};
        for (const auto& [key, modifiers] : keys) Key(view, key, modifiers);
        EXPECT_EQ(told, (std::vector<Rows>{{last}, {0}, {last}, {0}}));
        EXPECT_EQ(list.ListIndex(), 0);
        EXPECT_EQ(ShownRow(*view), 0);
    }
}

// Home and End, with Control too, select the first (last) row alone also
// when the current row is there already: of several rows selected in the
// worksheet list, or of none in the item library. The list's listeners hear
// it as of a click.
TEST_F(ListKeysTest, HomeAndEndOnTheRowAlreadyCurrentSelectItAlone)
{
    MainWindow& window = WindowWithItems(5);
    struct Case {
        const char* what;
        ListBoxView* view;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"End in the worksheet", window.LB_WorksheetItems(), Qt::Key_End, Qt::NoModifier},
        {"Ctrl+End in the worksheet", window.LB_WorksheetItems(), Qt::Key_End, Qt::ControlModifier},
        {"Home in the worksheet", window.LB_WorksheetItems(), Qt::Key_Home, Qt::NoModifier},
        {"Ctrl+Home in the worksheet", window.LB_WorksheetItems(), Qt::Key_Home, Qt::ControlModifier},
        {"End in the library", window.LB_AvailableItems(), Qt::Key_End, Qt::NoModifier},
        {"Ctrl+Home in the library", window.LB_AvailableItems(), Qt::Key_Home, Qt::ControlModifier},
    };
    Hear(window.LB_WorksheetItems()->List());
    Hear(window.LB_AvailableItems()->List());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListBox& list = c.view->List();
        const int end = c.key == Qt::Key_End ? static_cast<int>(list.ListCount()) - 1 : 0;
        if (c.view == window.LB_WorksheetItems()) {
            // Rows 2 to 5 of 5 (1 to 4 of 5), the current row at the end.
            ClickRow(c.view, end == 0 ? 3 : 1);
            Key(c.view, c.key, Qt::ShiftModifier);
            ASSERT_EQ(Selection(list).size(), 4u);
        } else {
            // Control with Space takes the selection from the current row.
            ClickRow(c.view, end);
            Key(c.view, Qt::Key_Space, Qt::ControlModifier);
            ASSERT_EQ(Selection(list), Rows{});
        }
        ASSERT_EQ(c.view->currentIndex().row(), end);
        told.clear();

        Key(c.view, c.key, c.modifiers);
        EXPECT_EQ(told, std::vector<Rows>{{end}});
        EXPECT_EQ(ShownRow(*c.view), end);
    }
}

// Return and Enter on a row of the item library add its kind after the
// worksheet's selected row, as a double-click does, also when the row was
// only current; a held key adds once. In the worksheet list they change
// nothing.
TEST_F(ListKeysTest, ReturnOnALibraryRowAddsItsKind)
{
    MainWindow& window = WindowWithItems(2);
    ListBoxView* library = window.LB_AvailableItems();
    ListBoxView* worksheet = window.LB_WorksheetItems();
    const auto kindRow = [](std::string_view key) {
        const auto at = std::find(ItemKinds::Keys().begin(), ItemKinds::Keys().end(), key);
        return static_cast<int>(at - ItemKinds::Keys().begin());
    };
    const auto kinds = [&window] {
        std::vector<std::string> items;
        for (const RowRecordPtr& record : MainWindowDriver::Records(window)) items.push_back(record->Item);
        return items;
    };
    const auto empty = std::string(KindKeys::EmptyRow);
    const auto text = std::string(KindKeys::Text);
    const auto additions = std::string(KindKeys::AdditionsN);

    ClickRow(worksheet, 0);
    ClickRow(library, kindRow(KindKeys::Text));
    Key(library, Qt::Key_Return);
    EXPECT_EQ(kinds(), (std::vector<std::string>{empty, text, empty}));
    EXPECT_EQ(MainWindowDriver::ListSelection(window), std::vector<int>{1});

    library->setCurrentIndex(library->model()->index(kindRow(KindKeys::AdditionsN), 0));
    Key(library, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(library->List().ListIndex(), -1);
    Key(library, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(kinds(), (std::vector<std::string>{empty, text, additions, empty}));
    EXPECT_EQ(MainWindowDriver::ListSelection(window), std::vector<int>{2});
    EXPECT_EQ(library->List().ListIndex(), kindRow(KindKeys::AdditionsN));

    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    QApplication::sendEvent(library, &held);
    EXPECT_EQ(kinds().size(), 4u);

    // The worksheet's rows keep their tasks, and the worksheet is unchanged.
    window.Model().ContentsChanged = false;
    ClickRow(worksheet, 2);
    const std::string tasks = RowRecordAt(window.Model().LB_WorksheetItems, 2)->Item_1_Content;
    ASSERT_FALSE(tasks.empty());
    Key(worksheet, Qt::Key_Return);
    Key(worksheet, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(kinds(), (std::vector<std::string>{empty, text, additions, empty}));
    EXPECT_EQ(RowRecordAt(window.Model().LB_WorksheetItems, 2)->Item_1_Content, tasks);
    EXPECT_EQ(MainWindowDriver::ListSelection(window), std::vector<int>{2});
    EXPECT_FALSE(window.Model().ContentsChanged);
    EXPECT_TRUE(worksheet->hasFocus());
}

// Return or Enter held on a library row adds one item for each press,
// however the desktop sends the key's repeats: marked as repeats or not,
// as a release and a press at one time (X11), or as presses alone. A press
// after a release at another time, or after the list lost the keyboard while
// the key was down, is a new press; so is one the desktop gives no time.
TEST_F(ListKeysTest, ReturnHeldOnALibraryRowAddsOncePerPress)
{
    MainWindow& window = WindowWithItems(0);
    ListBoxView* library = window.LB_AvailableItems();
    ListBoxView* worksheet = window.LB_WorksheetItems();
    ClickRow(library, 0);
    struct Step {
        QEvent::Type type;  // FocusOut: the keyboard goes to the worksheet list and back
        quint64 time = 0;
        bool repeat = false;
    };
    const QEvent::Type press = QEvent::KeyPress;
    const QEvent::Type release = QEvent::KeyRelease;
    struct Case {
        const char* what;
        Qt::Key key;
        std::vector<Step> steps;
        std::size_t added;
    };
    const Case cases[] = {
        {"repeats as a release and a press at one time",
         Qt::Key_Return,
         {{press, 10}, {release, 500}, {press, 500}, {release, 530}, {press, 530}, {release, 600}},
         1},
        {"keypad Enter's repeats the same",
         Qt::Key_Enter,
         {{press, 10}, {release, 500}, {press, 500}, {release, 530}, {press, 530}, {release, 600}},
         1},
        {"repeats marked as such",
         Qt::Key_Return,
         {{press, 10}, {release, 500, true}, {press, 500, true}, {release, 600}},
         1},
        {"repeats as presses alone", Qt::Key_Return, {{press, 10}, {press, 500}, {press, 530}, {release, 600}}, 1},
        {"a second press", Qt::Key_Return, {{press, 10}, {release, 100}, {press, 300}, {release, 400}}, 2},
        {"a press after the list lost the keyboard",
         Qt::Key_Return,
         {{press, 10}, {QEvent::FocusOut}, {press, 300}, {release, 400}},
         2},
        {"presses without time", Qt::Key_Return, {{press}, {release}, {press}, {release}}, 2},
    };
    quint64 base = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = MainWindowDriver::Records(window).size();
        library->setFocus();
        const Qt::KeyboardModifiers modifiers = c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        for (const Step& step : c.steps) {
            if (step.type == QEvent::FocusOut) {
                worksheet->setFocus();
                library->setFocus();
                continue;
            }
            QKeyEvent event(step.type, c.key, modifiers, QStringLiteral("\r"), step.repeat);
            if (step.time != 0) event.setTimestamp(base + step.time);
            QApplication::sendEvent(library, &event);
        }
        EXPECT_EQ(MainWindowDriver::Records(window).size() - before, c.added);
        base += 1000;
    }
}

// Page Down and Page Up move by as many rows as the list shows, and stop
// at its ends.
TEST_F(ListKeysTest, PageKeysMoveByTheRowsTheListShows)
{
    MainWindow& window = WindowWithItems(30);
    for (ListBoxView* view : {window.LB_WorksheetItems(), window.LB_AvailableItems()}) {
        SCOPED_TRACE(view->objectName().toStdString());
        ListBox& list = view->List();
        const int last = static_cast<int>(list.ListCount()) - 1;
        const int page = view->viewport()->height() / view->rowHeight(0);
        ASSERT_GT(page, 2);
        ASSERT_LT(page, last);
        ClickRow(view, 0);
        told.clear();
        Hear(list);

        std::vector<Rows> expected;
        for (int row = 0; row < last;) expected.push_back({row = std::min(last, row + page)});
        for (int row = last; row > 0;) expected.push_back({row = std::max(0, row - page)});
        // The list scrolls along.
        const auto shown = [view](int row) {
            return view->viewport()->rect().contains(view->visualRect(view->currentIndex().siblingAtRow(row)));
        };
        for (std::size_t i = 0; i < expected.size() / 2 + 1; ++i) Key(view, Qt::Key_PageDown);
        EXPECT_TRUE(shown(last));
        for (std::size_t i = 0; i < expected.size() / 2 + 1; ++i) Key(view, Qt::Key_PageUp);
        EXPECT_TRUE(shown(0));
        EXPECT_EQ(told, expected);
        EXPECT_EQ(ShownRow(*view), 0);
    }
}

// In the worksheet list Shift with Home, End and the page keys extends the
// selection from the row clicked last, as Shift with the arrow keys does;
// Control changes nothing about it.
TEST_F(ListKeysTest, ShiftExtendsTheWorksheetSelectionAsWithTheArrowKeys)
{
    MainWindow& window = WindowWithItems(30);
    ListBoxView* view = window.LB_WorksheetItems();
    ListBox& list = view->List();
    const int page = view->viewport()->height() / view->rowHeight(0);
    ASSERT_GT(page, 5);
    ClickRow(view, 5);
    Hear(list);
    const auto span = [](int first, int last) {
        Rows rows;
        for (int row = first; row <= last; ++row) rows.push_back(row);
        return rows;
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Down, shift},     {Qt::Key_End, shift},    {Qt::Key_Home, shift},
        {Qt::Key_PageDown, shift}, {Qt::Key_PageUp, shift}, {Qt::Key_End, shift | Qt::ControlModifier}};
    for (const auto& [key, modifiers] : keys) Key(view, key, modifiers);
    EXPECT_EQ(told, (std::vector<Rows>{span(5, 6), span(5, 29), span(0, 5), span(5, page), span(0, 5), span(5, 29)}));
    EXPECT_EQ(list.ListIndex(), 5);
    EXPECT_EQ(MainWindowDriver::ShownSelection(window), span(5, 29));
}

// Home and End, with Control too, on the row that is current already make
// it the start of a following Shift selection, as they do from another row.
TEST_F(ListKeysTest, HomeAndEndOnTheCurrentRowStartTheNextShiftSelection)
{
    MainWindow& window = WindowWithItems(9);
    ListBoxView* view = window.LB_WorksheetItems();
    ListBox& list = view->List();
    const auto span = [](int first, int last) {
        Rows rows;
        for (int row = first; row <= last; ++row) rows.push_back(row);
        return rows;
    };
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers control = Qt::ControlModifier;
    struct Case {
        const char* what;
        int clicked;
        Qt::Key to;  // with Shift, from the clicked row to the first or last
        Qt::KeyboardModifiers modifiers;
        Qt::Key then;  // with Shift
        Rows selected;
    };
    const Case cases[] = {
        {"Home, then Shift+End", 3, Qt::Key_Home, Qt::NoModifier, Qt::Key_End, span(0, 8)},
        {"Ctrl+Home, then Shift+End", 3, Qt::Key_Home, control, Qt::Key_End, span(0, 8)},
        {"End, then Shift+Home", 5, Qt::Key_End, Qt::NoModifier, Qt::Key_Home, span(0, 8)},
        {"Ctrl+End, then Shift+Up", 5, Qt::Key_End, control, Qt::Key_Up, span(7, 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickRow(view, c.clicked);
        Key(view, c.to, shift);
        ASSERT_EQ(Selection(list).size(), 4u);
        Key(view, c.to, c.modifiers);
        ASSERT_EQ(Selection(list).size(), 1u);
        Key(view, c.then, shift);
        EXPECT_EQ(Selection(list), c.selected);
        EXPECT_EQ(MainWindowDriver::ShownSelection(window), c.selected);
    }
}

// Where two images of the same size differ, inside `area` and outside it.
struct Changes {
    QRect inside;
    QRect outside;
};

Changes Changed(const QImage& a, const QImage& b, const QRect& area)
{
    Changes changes;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                (area.contains(x, y) ? changes.inside : changes.outside) |= QRect(x, y, 1, 1);
    return changes;
}

// The list with the keyboard focus draws the style's focus mark around
// itself and around its current row, across the row's shown columns; an
// empty list around itself.
TEST_F(ListKeysTest, TheFocusedListMarksItselfAndItsCurrentRow)
{
    MainWindow& window = WindowWithItems(3);
    for (ListBoxView* view : {window.LB_WorksheetItems(), window.LB_AvailableItems()}) {
        SCOPED_TRACE(view->objectName().toStdString());
        ClickRow(view, 1);
        Key(view, Qt::Key_Down);
        ASSERT_TRUE(view->hasFocus());
        ASSERT_EQ(view->currentIndex().row(), 2);
        const QImage focused = view->grab().toImage();
        view->clearFocus();
        ASSERT_FALSE(view->hasFocus());
        const Changes changed = Changed(focused, view->grab().toImage(), view->viewport()->geometry());

        EXPECT_EQ(changed.outside, view->rect()) << "no mark around the list";
        QRect row;
        for (int column = 0; column < view->model()->columnCount(); ++column)
            if (!view->isColumnHidden(column)) row |= view->visualRect(view->model()->index(2, column));
        row.translate(view->viewport()->pos());
        ASSERT_FALSE(changed.inside.isEmpty()) << "no mark on the current row";
        EXPECT_TRUE(row.contains(changed.inside)) << "the mark leaves the current row";
        EXPECT_LE(changed.inside.left(), row.left() + 2);
        EXPECT_GE(changed.inside.right(), row.right() - 2) << "the mark spans only a cell";
    }

    ListBoxView* empty = OpenWindow().LB_WorksheetItems();
    QApplication::setActiveWindow(empty->window());
    empty->setFocus();
    ASSERT_TRUE(empty->hasFocus());
    const QImage focused = empty->grab().toImage();
    empty->clearFocus();
    EXPECT_EQ(Changed(focused, empty->grab().toImage(), empty->viewport()->geometry()).outside, empty->rect());
}

}  // namespace
