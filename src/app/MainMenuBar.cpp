#include "app/MainMenuBar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <functional>

#include "model/String_Constants.h"
#include "platform/qt/AccessKeys.h"
#include "platform/qt/Caption.h"

using namespace String_Constants;

namespace {

QPointer<MainMenuBar>& TheBar()
{
    static QPointer<MainMenuBar> bar;
    return bar;
}

// The bar goes before the application object does.
void DeleteTheBar()
{
    delete TheBar().data();
}

// Delete takes the selection out of a text field.
void RemoveSelection(QLineEdit* field)
{
    field->del();
}

template <typename Field>
void RemoveSelection(Field* field)
{
    field->textCursor().removeSelectedText();
}

// The editing commands on a text field of one class; false when the focused
// widget is none of that class.
template <typename Field>
bool EditIn(QWidget* focus, const QString& item)
{
    auto* field = qobject_cast<Field*>(focus);
    if (!field) return false;
    if (item == QLatin1String("EditUndo")) field->undo();
    if (item == QLatin1String("EditCut")) field->cut();
    if (item == QLatin1String("EditCopy")) field->copy();
    if (item == QLatin1String("EditPaste")) field->paste();
    if (item == QLatin1String("EditClear")) RemoveSelection(field);
    if (item == QLatin1String("EditSelectAll")) field->selectAll();
    return true;
}

// Undo, Cut, Copy, Paste, Delete and Select All act on the focused text
// control, and Select All on a focused list as well.
void StandardEditing(const QString& item)
{
    QWidget* focus = QApplication::focusWidget();
    if (EditIn<QLineEdit>(focus, item) || EditIn<QTextEdit>(focus, item) || EditIn<QPlainTextEdit>(focus, item)) return;
    if (auto* list = qobject_cast<QAbstractItemView*>(focus))
        if (item == QLatin1String("EditSelectAll")) list->selectAll();
}

}  // namespace

MainMenuBar& MainMenuBar::Instance()
{
    QPointer<MainMenuBar>& bar = TheBar();
    if (!bar) {
        bar = new MainMenuBar;
        qAddPostRoutine(DeleteTheBar);
    }
    return *bar;
}

void MainMenuBar::ShowIn(QMainWindow& window)
{
#ifdef Q_OS_MACOS
    // There the parentless bar is the application's own.
    Q_UNUSED(window);
    Instance();
#else
    QMenuBar* bar = window.menuBar();
    for (QAction* menu : Instance().actions()) bar->addAction(menu);
#endif
}

void MainMenuBar::AccessKeysIn(QWidget& window, const std::function<QMenuBar*()>& shownBar)
{
    // A key the window has already stays as it is: a palette brought back
    // is given its keys again, and a second action of a key would make the
    // key trigger neither.
    QList<QKeySequence> own;
    for (const QAction* action : window.actions()) own += action->shortcuts();
    for (QAction* title : Instance().actions()) {
        QMenu* menu = title->menu();
        const QKeySequence key = QKeySequence::mnemonic(title->text());
        if (!menu || key.isEmpty() || own.contains(key)) continue;
        // A shortcut of the window comes before the text field's typing.
        auto* opens = new QAction(&window);
        opens->setShortcut(key);
        QObject::connect(opens, &QAction::triggered, &window, [&window, shownBar, title, menu] {
            QMenuBar* bar = shownBar();
            if (!bar) return;
            // The menu alone, not the bar: the bar of a window that is not
            // the active one would keep the keyboard once the menu closes.
            // The bar of a minimised window is nowhere in sight: the menu
            // then opens at the window its key was pressed in.
            menu->popup(bar->window()->isMinimized() ? window.mapToGlobal(QPoint(0, 0))
                                                     : bar->mapToGlobal(bar->actionGeometry(title).bottomLeft()));
            for (QAction* item : menu->actions())
                if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
                    menu->setActiveAction(item);
                    break;
                }
        });
        window.addAction(opens);
    }
}

void MainMenuBar::CommandsIn(QWidget& window)
{
    // A key the window has for itself stays its own.
    QList<QKeySequence> own;
    for (const QAction* action : window.actions()) own += action->shortcuts();
    // The same actions: a key pressed in a main window still triggers once.
    for (QAction* menu : Instance().actions()) {
        if (!menu->menu()) continue;
        for (QAction* item : menu->menu()->actions())
            if (!item->shortcut().isEmpty() && !own.contains(item->shortcut())) window.addAction(item);
    }
}

MainMenuBar::MainMenuBar() : QMenuBar(nullptr)
{
    setObjectName(QStringLiteral("MainMenuBar"));
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
}

QMenu* MainMenuBar::Child(const QString& name) const
{
    for (QAction* action : actions())
        if (action->menu() && action->objectName() == name) return action->menu();
    return nullptr;
}

QAction* MainMenuBar::Item(const QString& name) const
{
    for (QAction* menuAction : actions()) {
        if (menuAction->objectName() == name) return menuAction;
        if (!menuAction->menu()) continue;
        for (QAction* item : menuAction->menu()->actions())
            if (item->objectName() == name) return item;
    }
    return nullptr;
}

QKeySequence MainMenuBar::KeySequence(const QString& stored)
{
    if (stored.isEmpty()) return QKeySequence();
    QString keys = stored;
    keys.replace(QLatin1String("Cmd"), QLatin1String("Ctrl"));
    keys.replace(QLatin1String("Option"), QLatin1String("Alt"));
    return QKeySequence::fromString(keys, QKeySequence::PortableText);
}

void MainMenuBar::AppendMenu(const char* name, const std::string& text)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    menu->menuAction()->setVisible(true);
    addMenu(menu);
    AccessKeys::SetCaption(*menu->menuAction(), Caption(text));
}

QAction* MainMenuBar::AppendItem(const char* menuName, const char* name, ItemClass itemClass, const QString& text,
                                 const char* shortcut)
{
    QMenu* menu = Child(QLatin1String(menuName));
    auto* item = new QAction(menu);
    item->setObjectName(QLatin1String(name));
    item->setVisible(true);
    // A separator with a text would show it as a section heading.
    const bool separator = text == QLatin1String("-");
    if (separator) item->setSeparator(true);
    // Where the platform has an application menu, these items go there.
    switch (itemClass) {
    case ItemClass::MenuItem: item->setMenuRole(QAction::NoRole); break;
    case ItemClass::AppleMenuItem: item->setMenuRole(QAction::ApplicationSpecificRole); break;
    case ItemClass::QuitMenuItem: item->setMenuRole(QAction::QuitRole); break;
    }
    if (shortcut) {
        item->setProperty("KeyboardShortcut", QLatin1String(shortcut));
        item->setShortcut(KeySequence(QLatin1String(shortcut)));
    }
    menu->addAction(item);
    if (!separator) AccessKeys::SetCaption(*item, text);
    return item;
}

void MainMenuBar::Untitled0()
{
    AppendMenu("FileMenu", LclString_File());
    AppendItem("FileMenu", "MenuItem_App_About", ItemClass::AppleMenuItem, Caption(LclString_AboutMenuItem()), nullptr);
    AppendItem("FileMenu", "UntitledSeparator0", ItemClass::AppleMenuItem, QStringLiteral("-"), nullptr);
    AppendItem("FileMenu", "MenuItem_App_CheckForUpdates", ItemClass::AppleMenuItem,
               Caption(LclString_CheckForUpdates()), nullptr);
    AppendItem("FileMenu", "UntitledSeparator", ItemClass::AppleMenuItem, QStringLiteral("-"), nullptr);
    AppendItem("FileMenu", "MenuItem_File_New", ItemClass::MenuItem, Caption(LclString_New()), "Cmd+N");
    AppendItem("FileMenu", "MenuItem_File_Open", ItemClass::MenuItem, Caption(LclString_Open()), "Cmd+O");
    AppendItem("FileMenu", "UntitledSeparator1", ItemClass::MenuItem, QStringLiteral("-"), nullptr);
    AppendItem("FileMenu", "MenuItem_File_Save", ItemClass::MenuItem, Caption(LclString_Save()), "Cmd+S");
    AppendItem("FileMenu", "MenuItem_File_SaveAs", ItemClass::MenuItem, Caption(LclString_SaveAs()),
               "Cmd+Shift+Option+S");
    AppendItem("FileMenu", "UntitledSeparator2", ItemClass::MenuItem, QStringLiteral("-"), nullptr);
    AppendItem("FileMenu", "MenuItem_File_Close", ItemClass::MenuItem, Caption(LclString_Close()), "Cmd+W");
    AppendItem("FileMenu", "UntitledSeparator3", ItemClass::MenuItem, QStringLiteral("-"), nullptr);
    AppendItem("FileMenu", "MenuItem_File_PageSetup", ItemClass::MenuItem, Caption(LclString_PageSetup()),
               "Cmd+Shift+P");
    AppendItem("FileMenu", "MenuItem_File_Print", ItemClass::MenuItem, Caption(LclString_PrintPPP()), "Cmd+P");
    AppendItem("FileMenu", "MenuItem_App_Quit", ItemClass::QuitMenuItem, QLatin1String(QuitMenuItemText), "Cmd+Q");
}

void MainMenuBar::Untitled1()
{
    AppendMenu("EditMenu", LclString_Edit());
    AppendItem("EditMenu", "EditUndo", ItemClass::MenuItem, Caption(LclString_Undo()), "Cmd+Z");
    AppendItem("EditMenu", "UntitledMenu1", ItemClass::MenuItem, QStringLiteral("-"), nullptr);
    AppendItem("EditMenu", "EditCut", ItemClass::MenuItem, Caption(LclString_Cut()), "Cmd+X");
    AppendItem("EditMenu", "EditCopy", ItemClass::MenuItem, Caption(LclString_Copy()), "Cmd+C");
    AppendItem("EditMenu", "EditPaste", ItemClass::MenuItem, Caption(LclString_Paste()), "Cmd+V");
    AppendItem("EditMenu", "EditClear", ItemClass::MenuItem, Caption(LclString_Delete()), nullptr);
    AppendItem("EditMenu", "UntitledMenu0", ItemClass::MenuItem, QStringLiteral("-"), nullptr);
    AppendItem("EditMenu", "EditSelectAll", ItemClass::MenuItem, Caption(LclString_SelectAll()), "Cmd+A");
    for (QAction* item : Child(QStringLiteral("EditMenu"))->actions()) {
        if (item->isSeparator()) continue;
        const QString name = item->objectName();
        connect(item, &QAction::triggered, this, [name] { StandardEditing(name); });
    }
}

void MainMenuBar::Untitled2()
{
    AppendMenu("ViewMenu", LclString_View());
    AppendItem("ViewMenu", "MenuItem_View_ShowInspector", ItemClass::MenuItem, Caption(LclString_ShowInspector()),
               "Cmd+Option+I");
}

void MainMenuBar::Untitled3()
{
    AppendMenu("WindowMenu", LclString_Window());
    AppendItem("WindowMenu", "MenuItem_Window_Minimize", ItemClass::MenuItem, Caption(LclString_Minimize()), "Cmd+M");
    AppendItem("WindowMenu", "UntitledSeparator5", ItemClass::MenuItem, QStringLiteral("-"), nullptr);
}

void MainMenuBar::Untitled4()
{
    AppendMenu("HelpMenu", LclString_Help());
    AppendItem("HelpMenu", "MenuItem_Help", ItemClass::MenuItem, Caption(LclString_AppHelp()), nullptr);
}
