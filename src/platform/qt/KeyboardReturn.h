#pragma once

#include <QPointer>
#include <QWidget>

// A modal dialog takes the activation from the window in front, and when it
// closes, the window system gives the activation to the dialog's parent. Held
// for the time of such a dialog, this gives it back to the window that was
// active before instead, and the keyboard focus to the widget that had it
// there, with its text cursor where it stood.
class KeyboardReturn {
public:
    // Holds only while `window` is the active window; else it does nothing.
    explicit KeyboardReturn(QWidget* window);
    // Gives the activation back, unless forgone, or the window has gone,
    // is hidden or minimised, or another modal dialog is still up.
    ~KeyboardReturn();
    KeyboardReturn(const KeyboardReturn&) = delete;
    KeyboardReturn& operator=(const KeyboardReturn&) = delete;

    // The dialog's outcome leaves the activation to the window system, as
    // when it closed the window the dialog was about.
    void Forgo() { window_.clear(); }

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
};
