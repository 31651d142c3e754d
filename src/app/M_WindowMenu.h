#pragma once

class QMenuBar;
class QString;
class QWidget;

// The window menu's entries: one per open main window, after the menu's
// fixed items, the current window's entry checked.
namespace M_WindowMenu {

// Appends an entry titled with the window's title.
void AddWindowToMenu(QMenuBar& bar, const QString& menuName, QWidget* window);
// Removes the window's entry, if it has one.
void RemoveWindowFromMenu(QMenuBar& bar, const QString& menuName, const QWidget* window);
// Checks the window's entry and unchecks every other; window may be none.
void CheckActiveWindowInMenu(QMenuBar& bar, const QString& menuName, const QWidget* window);
// Gives every entry its own window's current title.
void UpdateMenuItemTextInMenu(QMenuBar& bar, const QString& menuName, const QWidget* window);

}  // namespace M_WindowMenu
