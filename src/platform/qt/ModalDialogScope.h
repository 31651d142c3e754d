#pragma once

#include <functional>

#include "platform/qt/KeyboardReturn.h"

class QObject;

// A dialog's answer is for the window it was opened from. What would bring
// another window in front meanwhile, such as a document handed over by a
// later start, waits here until the dialog has closed and its answer is
// stored.
class ModalDialogScope {
public:
    // Held by each of the program's modal dialogs, and by a stand-in that
    // replaces one, for the time it is up. When it closes, the keyboard
    // goes back where it was (KeyboardReturn).
    ModalDialogScope();
    // Once the last one has closed, what waits runs at the next turn of the
    // event loop, after the caller has dealt with the answer.
    ~ModalDialogScope();
    ModalDialogScope(const ModalDialogScope&) = delete;
    ModalDialogScope& operator=(const ModalDialogScope&) = delete;

    // A modal dialog is up: one of the program's, or any window shown
    // modally.
    static bool AnyUp();

    // Runs step at once when no modal dialog is up and nothing waits; else
    // once the dialogs have closed, after what waited before it. A step
    // whose context has gone by then is dropped.
    static void WhenClosed(QObject* context, std::function<void()> step);

private:
    // For the dialog's time: the keyboard goes back as it closes.
    KeyboardReturn::Held keyboard_;
};
