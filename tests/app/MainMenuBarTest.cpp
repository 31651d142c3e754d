/*
 * Compares the shared menu bar against a table of menus and items (object name, caption with its
 * access key, shortcut and menu role). It then checks that every main window shows that one bar's
 * menus and that the Edit items act on whichever text field has focus. Items are matched by their
 * position in each menu and looked up again by name through Item and Child.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "app/MainMenuBar.h"

namespace {

// One expected menu item; its index in Menu::items is the position it must hold in its menu.
struct Row {
    const char* name;
    const char* caption;  // with its access key; "-" for a separator
    const char* keys;     // as this desktop reads them; "" for none
    QAction::MenuRole role;
};

// Short names for the two roles most rows use, so each table row fits on one line.
constexpr auto Plain = QAction::NoRole;
constexpr auto AppMenu = QAction::ApplicationSpecificRole;

// One expected top-level menu; name is both the object name of its title action and the key that
// bar.Child finds the menu by.
struct Menu {
    const char* name;
    const char* caption;
    std::vector<Row> items;
};

// The menu bar as the program's documentation lists it, each caption with
// the first of its letters that no caption before it in its menu took as its
// access key ("&Quit" brings its own).
const std::vector<Menu> Expected = {
    {"FileMenu",
     "&File",
     {
         {"MenuItem_App_About", "&About Kalvon", "", AppMenu},
         {"UntitledSeparator0", "-", "", AppMenu},
         {"MenuItem_App_CheckForUpdates", "&Check for updates...", "", AppMenu},
         {"UntitledSeparator", "-", "", AppMenu},
         {"MenuItem_File_New", "&New", "Ctrl+N", Plain},
         {"MenuItem_File_Open", "&Open...", "Ctrl+O", Plain},
         {"UntitledSeparator1", "-", "", Plain},
         {"MenuItem_File_Save", "&Save", "Ctrl+S", Plain},
         {"MenuItem_File_SaveAs", "Sa&ve As...", "Ctrl+Alt+Shift+S", Plain},
         {"UntitledSeparator2", "-", "", Plain},
         {"MenuItem_File_Close", "C&lose", "Ctrl+W", Plain},
         {"UntitledSeparator3", "-", "", Plain},
         {"MenuItem_File_PageSetup", "&Page Setup...", "Ctrl+Shift+P", Plain},
         {"MenuItem_File_Print", "P&rint...", "Ctrl+P", Plain},
         {"MenuItem_App_Quit", "&Quit", "Ctrl+Q", QAction::QuitRole},
     }},
    {"EditMenu",
     "&Edit",
     {
         {"EditUndo", "&Undo", "Ctrl+Z", Plain},
         {"UntitledMenu1", "-", "", Plain},
         {"EditCut", "&Cut", "Ctrl+X", Plain},
         {"EditCopy", "C&opy", "Ctrl+C", Plain},
         {"EditPaste", "&Paste", "Ctrl+V", Plain},
         {"EditClear", "&Delete", "", Plain},
         {"UntitledMenu0", "-", "", Plain},
         {"EditSelectAll", "&Select All", "Ctrl+A", Plain},
     }},
    {"ViewMenu", "&View", {{"MenuItem_View_ShowInspector", "&Show inspector", "Ctrl+Alt+I", Plain}}},
    {"WindowMenu",
     "&Window",
     {{"MenuItem_Window_Minimize", "&Minimize", "Ctrl+M", Plain}, {"UntitledSeparator5", "-", "", Plain}}},
    {"HelpMenu", "&Help", {{"MenuItem_Help", "&Kalvon Help", "", Plain}}},
};

}  // namespace

TEST(MainMenuBar, HoldsTheMenusAndItemsInTheirOrderWithTheirCaptionsAndKeys)
{
    const MainMenuBar& bar = MainMenuBar::Instance();
    const QList<QAction*> menus = bar.actions();
    // The bar's own actions are the menu titles, so their count must match before the loop indexes
    // them by m.
    ASSERT_EQ(menus.size(), static_cast<qsizetype>(Expected.size()));
    for (std::size_t m = 0; m < Expected.size(); ++m) {
        const Menu& menu = Expected[m];
        SCOPED_TRACE(menu.name);
        QAction* title = menus[static_cast<qsizetype>(m)];
        EXPECT_EQ(title->objectName(), menu.name);
        EXPECT_EQ(title->text(), menu.caption);
        // A menu title carries no shortcut of its own; only its items do.
        EXPECT_TRUE(title->shortcut().isEmpty());
        ASSERT_NE(title->menu(), nullptr);
        EXPECT_EQ(bar.Child(QLatin1String(menu.name)), title->menu());

        const QList<QAction*> items = title->menu()->actions();
        // Only the listed items at the start of each menu are checked, so a menu may hold further
        // actions after them.
        ASSERT_GE(items.size(), static_cast<qsizetype>(menu.items.size()));
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const Row& row = menu.items[i];
            SCOPED_TRACE(row.name);
            QAction* item = items[static_cast<qsizetype>(i)];
            EXPECT_EQ(item->objectName(), row.name);
            EXPECT_EQ(bar.Item(QLatin1String(row.name)), item);
            // A caption of "-" marks a separator, and a separator's text is not compared.
            EXPECT_EQ(item->isSeparator(), std::string(row.caption) == "-");
            if (!item->isSeparator()) {
                EXPECT_EQ(item->text(), row.caption);
            }
            // An empty keys string builds an empty QKeySequence, so an item listed without keys
            // must have no shortcut at all.
            EXPECT_EQ(item->shortcut(), QKeySequence(QLatin1String(row.keys)));
            EXPECT_EQ(item->menuRole(), row.role);
            EXPECT_TRUE(item->isVisible());
        }
    }
    // The stored form of the one shortcut with Option in it.
    EXPECT_EQ(bar.Item(QStringLiteral("MenuItem_File_SaveAs"))->property("KeyboardShortcut").toString(),
              "Cmd+Shift+Option+S");
    // An unknown name gives nullptr rather than failing.
    EXPECT_EQ(bar.Item(QStringLiteral("NoSuchItem")), nullptr);
}

// Every main window shows the one bar's menus, so both see the same items.
class MainMenuBarWindows : public MainWindowFixture {};

TEST_F(MainMenuBarWindows, EveryMainWindowShowsTheSameMenus)
{
    MainWindow& first = OpenWindow();
    MainWindow& second = OpenWindow();
    const QList<QAction*> shared = MainMenuBar::Instance().actions();
    // QList equality compares the action pointers, so both windows must hold the very same QAction
    // objects as the bar.
    EXPECT_EQ(first.menuBar()->actions(), shared);
    EXPECT_EQ(second.menuBar()->actions(), shared);
}

TEST_F(MainMenuBarWindows, EditItemsActOnTheFocusedTextField)
{
    MainWindow& window = OpenWindow();
    auto* field = new QLineEdit(QStringLiteral("twelve"), &window);
    field->show();
    field->setFocus();
    // Making the window active is what lets the field become QApplication::focusWidget; the ASSERT
    // stops the test if it did not.
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(QApplication::focusWidget(), field);
    MainMenuBar::Instance().Item(QStringLiteral("EditSelectAll"))->trigger();
    EXPECT_EQ(field->selectedText(), "twelve");
    // With the whole text selected, Delete removes all of it, and a single Undo then brings it
    // back.
    MainMenuBar::Instance().Item(QStringLiteral("EditClear"))->trigger();
    EXPECT_EQ(field->text(), "");
    MainMenuBar::Instance().Item(QStringLiteral("EditUndo"))->trigger();
    EXPECT_EQ(field->text(), "twelve");
}
