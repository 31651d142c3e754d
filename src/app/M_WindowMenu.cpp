/*
 * Keeps a window menu's per-window entries in step with the open windows. Each function finds the
 * menu on the given bar by object name and returns quietly when it is absent. Entries are
 * WindowMenuItem actions found by qobject_cast, so the menu's fixed items are never touched.
 * Captions are the window title without its modified mark, set through AccessKeys so entries get
 * keys as the menu's other items do.
 */
#include "app/M_WindowMenu.h"

#include <QMenu>
#include <QMenuBar>

#include "app/WindowMenuItem.h"
#include "app/WindowTitle.h"
#include "model/Debug.h"
#include "platform/qt/AccessKeys.h"
#include "platform/qt/Caption.h"

namespace {

QMenu* Named(QMenuBar& bar, const QString& menuName)
{
    // Matches the menu action's object name, not its shown text, so a translated title does not
    // affect the lookup.
    for (QAction* action : bar.actions())
        if (action->menu() && action->objectName() == menuName) return action->menu();
    return nullptr;
}

// A title shown as it reads: without the modified mark, and an ampersand in
// it is no access key. Entries get their keys as the menu's other items do.
QString EntryText(const QWidget* window)
{
    return Caption(WindowTitle::WithoutModifiedMark(window->windowTitle()));
}

}  // namespace

void M_WindowMenu::AddWindowToMenu(QMenuBar& bar, const QString& menuName, QWidget* window)
{
    Debug::Log("M_WindowMenu.AddWindowToMenu");
    QMenu* menu = Named(bar, menuName);
    // A null window adds no entry.
    if (!menu || !window) return;
    auto* entry = new WindowMenuItem(window, menu);
    menu->addAction(entry);
    AccessKeys::SetCaption(*entry, EntryText(window));
}

void M_WindowMenu::RemoveWindowFromMenu(QMenuBar& bar, const QString& menuName, const QWidget* window)
{
    Debug::Log("M_WindowMenu.RemoveWindowFromMenu");
    QMenu* menu = Named(bar, menuName);
    if (!menu) return;
    for (QAction* action : menu->actions()) {
        auto* entry = qobject_cast<WindowMenuItem*>(action);
        // Only the first entry for the window is removed, since the loop returns after it.
        if (entry && entry->IsWindow(window)) {
            menu->removeAction(entry);
            delete entry;
            // The entries below may take the key it leaves.
            AccessKeys::GiveIn(*menu);
            return;
        }
    }
}

void M_WindowMenu::CheckActiveWindowInMenu(QMenuBar& bar, const QString& menuName, const QWidget* window)
{
    Debug::Log("M_WindowMenu.CheckActiveWindowInMenu");
    QMenu* menu = Named(bar, menuName);
    if (!menu) return;
    for (QAction* action : menu->actions())
        if (auto* entry = qobject_cast<WindowMenuItem*>(action)) entry->setChecked(entry->IsWindow(window));
}

// The window argument is not used: every entry is refreshed from its own window.
void M_WindowMenu::UpdateMenuItemTextInMenu(QMenuBar& bar, const QString& menuName, const QWidget*)
{
    Debug::Log("M_WindowMenu.UpdateMenuItemTextInMenu");
    QMenu* menu = Named(bar, menuName);
    if (!menu) return;
    for (QAction* action : menu->actions()) {
        auto* entry = qobject_cast<WindowMenuItem*>(action);
        // An entry with no window keeps its old caption.
        if (entry && entry->theMenuWindow) AccessKeys::SetCaption(*entry, EntryText(entry->theMenuWindow));
    }
}
