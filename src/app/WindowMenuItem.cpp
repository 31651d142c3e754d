/*
 * A checkable menu action standing for one window, held through a QPointer that reads null once
 * the window is destroyed; triggering it brings that window to the front.
 */
#include "app/WindowMenuItem.h"

#include "model/Debug.h"

WindowMenuItem::WindowMenuItem(QWidget* window, QObject* parent) : QAction(parent), theMenuWindow(window)
{
    Debug::Log("M_WindowMenu.WindowMenuItem.Constructor");
    setCheckable(true);
    setChecked(false);
    connect(this, &QAction::triggered, this, [this] {
        // Choosing an entry changes no check mark; the next menu enabling does.
        setChecked(!isChecked());
        Event_Action();
    });
}

bool WindowMenuItem::IsWindow(const QWidget* window) const
{
    Debug::Log("M_WindowMenu.WindowMenuItem.IsWindow");
    return window && theMenuWindow.data() == window;
}

bool WindowMenuItem::Event_Action()
{
    Debug::Log("M_WindowMenu.WindowMenuItem.Action");
    QWidget* window = theMenuWindow.data();
    if (!window) return false;
    // Clears only the minimized flag, keeping any maximized or full-screen state, before the
    // window is shown and raised.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return false;
}
