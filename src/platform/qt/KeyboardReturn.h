#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>

#include "platform/Replaceable.h"

// A dialog, a message or a small window of its own takes the activation
// from the window in front, and when it closes, the window system gives the
// activation to a window of its choosing (a dialog's parent: the worksheet
// window, also when the palette had the keyboard). One watch gives it back,
// whatever road opened what closed, to the window that was active before,
// and the keyboard focus to the widget that had it there, with its text
// cursor where it stood. It watches every dialog window and every small
// window the application shows, and every modal dialog the program holds
// up through ModalDialogScope (a stand-in, or a platform's own dialog that
// is no window of Qt's, among them). Nothing is given back to a window that
// has gone, is hidden or minimised, while another modal dialog is still up,
// nor from a small window the user had left for another window. A small
// window gives it only to a window the user went to: not one the window
// system activated as a dialog closed (until the user clicks or types in
// it, or goes to it by the window manager once the activations of that
// closing have passed), nor one the program raised for a prompt. A dialog
// over another gives it where that one would.
namespace KeyboardReturn {

// Starts the watch of the application's windows, once; every use below
// starts it as well.
void Watch();

// The activations a give-back caused (the given-back window's own, and the
// window system's around it) have passed, or none was asked for: a window
// that comes in front now is the user's.
bool Settled();

// How long, after the given-back window's own activation, the window
// system's activations as the dialog closed may still come in; a test that
// plays a slow window system sets it longer.
struct TrailingOwner;
using Trailing = Replaceable<TrailingOwner, std::chrono::milliseconds()>;

// A window of its own that closes as a dialog does (the about and the
// update window): watched as a dialog is.
void WatchAsDialog(QWidget& window);

// Held for the time of a modal dialog by ModalDialogScope.
class Held {
public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

private:
    QPointer<QWidget> window_;
    QPointer<QWidget> focus_;
    bool held_ = false;
};

}  // namespace KeyboardReturn
