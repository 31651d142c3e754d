#include "platform/qt/KeyboardReturn.h"

#include <QApplication>

KeyboardReturn::KeyboardReturn(QWidget* window)
{
    if (!window || QApplication::activeWindow() != window) return;
    window_ = window;
    focus_ = window->focusWidget();
}

KeyboardReturn::~KeyboardReturn()
{
    if (!window_ || !window_->isVisible() || window_->isMinimized() || QApplication::activeModalWidget()) return;
    // Set before the activation, which then gives the focus to it.
    if (focus_ && focus_->window() == window_ && focus_->isEnabled() && focus_->isVisible())
        focus_->setFocus(Qt::ActiveWindowFocusReason);
    window_->raise();
    window_->activateWindow();
}
