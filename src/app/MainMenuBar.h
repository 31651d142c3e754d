#pragma once

#include <QMenuBar>
#include <QString>
#include <functional>
#include <string>

class QAction;
class QKeySequence;
class QMainWindow;
class QMenu;

// The program's one menu bar: File, Edit, View, Window and Help. Menus and
// items are found by name. Every main window shows these same menus in its
// own bar, so a change to an item shows in every window.
class MainMenuBar : public QMenuBar {
    Q_OBJECT
public:
    // The single bar, built on first use.
    static MainMenuBar& Instance();
    // Puts the bar's menus into the window's own menu bar.
    static void ShowIn(QMainWindow& window);
    // Lets the items' shortcuts work while window, which has no menu bar,
    // is the active one (the palette, the about and the update window). A
    // key that the window has an action of its own for stays with that
    // action, as Ctrl+W that closes the about window itself.
    static void CommandsIn(QWidget& window);
    // Lets Alt and the access key of a menu's title open that menu while
    // window, which has no menu bar, is the active one (the palette), as the
    // key opens it in the worksheet window: under its title in the bar that
    // shownBar gives (the current worksheet window's), its first item
    // chosen. A text field of window never takes the key as typing, also
    // while there is no bar to show the menu.
    static void AccessKeysIn(QWidget& window, const std::function<QMenuBar*()>& shownBar);

    // A menu by name ("WindowMenu"); none when there is no such menu.
    QMenu* Child(const QString& name) const;
    // Any menu or item by name; none when there is none.
    QAction* Item(const QString& name) const;

    // The stored shortcut text ("Cmd+Shift+Option+S") as this desktop's
    // keys: Command is Control here and Option is Alt.
    static QKeySequence KeySequence(const QString& stored);

private:
    MainMenuBar();

    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();

    enum class ItemClass { MenuItem, AppleMenuItem, QuitMenuItem };
    void AppendMenu(const char* name, const std::string& text);
    QAction* AppendItem(const char* menuName, const char* name, ItemClass itemClass, const QString& text,
                        const char* shortcut);
};
