#pragma once

class QWidget;

// What the program tells the desktop's window manager about its windows
// beyond what Qt says.
namespace WindowManagerHints {

// Marks a shown palette as belonging to all of the program's windows. On X11
// it becomes transient for the program's window group (WM_TRANSIENT_FOR set
// to the root window, as the EWMH describes), so that the window manager
// itself keeps it above every window of the program, also when it raises one
// on its own (a click on a title bar, a taskbar), keeps a window's dialogs
// above it, and minimises it alone. Qt names its hidden leader window
// instead, which not every window manager takes for the group. Elsewhere it
// does nothing.
void FloatOverTheProgramsWindows(QWidget& palette);

}  // namespace WindowManagerHints
