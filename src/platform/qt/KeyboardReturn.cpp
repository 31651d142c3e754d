#include "platform/qt/KeyboardReturn.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* ClosesAsADialogProperty = "ClosesAsADialog";

// How long the window system takes at most to carry out an activation the
// give-back asked for; one it has not carried out by then it never will (a
// window system that keeps a program from taking the activation). A user's
// own move comes later than that.
constexpr std::chrono::milliseconds Unanswered = 1000ms;
// After the given-back window's activation, how long the window system's
// own activations as the dialog closed may still come in (the window under
// the dialog, a window focused before it).
constexpr std::chrono::milliseconds TrailingPeriod = 250ms;

// Where the keyboard goes back to.
struct Home {
    QPointer<QWidget> window;
    QPointer<QWidget> focus;
};

// A window that takes the keyboard for a while and gives it back as it
// closes: one of Qt's dialog windows (a message box, a file, printer or
// colour dialog), or a window marked so.
bool ClosesAsADialog(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return type == Qt::Dialog || type == Qt::Sheet || window.property(ClosesAsADialogProperty).toBool();
}

bool IsModal(const QWidget& window)
{
    return window.windowModality() != Qt::NonModal;
}

// A window the user works in (a worksheet window, the palette): no dialog
// or small window, which gives the keyboard back itself, and no menu.
bool IsPlace(const QWidget& window)
{
    const Qt::WindowType type = window.windowType();
    return !ClosesAsADialog(window) && type != Qt::Popup && type != Qt::ToolTip;
}

class Watcher : public QObject {
public:
    using QObject::QObject;

    // What is up of the program's modal dialogs (ModalDialogScope).
    int held = 0;

    bool ModalUp(const QWidget* besides) const
    {
        const QWidget* modal = QApplication::activeModalWidget();
        return held > 0 || (modal && modal != besides);
    }

    // The activations the give-back itself caused have passed.
    bool Settled() const { return settling_.hasExpired(); }

    Home Take() const
    {
        // Given back a moment ago: the window system may not have carried
        // the activation out yet (a save's message after its dialog). One
        // it has not carried out by now it never will.
        if (returning_.window && !Settled()) return returning_;
        QWidget* window = QApplication::activeWindow();
        if (window && ClosesAsADialog(*window) && IsModal(*window)) {
            // Over another modal dialog: where that dialog gives it back,
            // also when it closes first.
            for (const auto& [up, home] : shown_)
                if (up == window) return home;
            window = nullptr;
        }
        // Over a dialog shown before the watch began, or while another
        // program is in front (a refusal of a document a later start handed
        // over), the window the user was in last.
        if (!window) window = lastActive_.data();
        return {window, window ? window->focusWidget() : nullptr};
    }

    void GiveBack(const Home& home, const QWidget* closing)
    {
        QWidget* window = home.window;
        if (!window || !window->isVisible() || window->isMinimized() || ModalUp(closing)) return;
        // Set before the activation, which then gives the focus to it.
        QWidget* focus = home.focus;
        if (focus && focus->window() == window && focus->isEnabled() && focus->isVisible())
            focus->setFocus(Qt::ActiveWindowFocusReason);
        window->raise();
        // Active already: no activation is asked for, and none awaited.
        if (QApplication::activeWindow() == window) return;
        returning_ = home;
        settling_.setRemainingTime(Unanswered);
        window->activateWindow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
             type == QEvent::NonClientAreaMouseButtonPress) &&
            watched->isWidgetType()) {
            UserActed(*static_cast<QWidget*>(watched)->window());
            return false;
        }
        if ((type != QEvent::Show && type != QEvent::Hide && type != QEvent::WindowActivate) ||
            !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow()) return false;
        if (type == QEvent::WindowActivate) {
            Activated(*window);
            return false;
        }
        // A window minimised or restored neither opens nor closes.
        if (event->spontaneous() || !ClosesAsADialog(*window)) return false;
        if (type == QEvent::Show) Opened(*window);
        else Closed(*window);
        return false;
    }

private:
    // A window activated: one that is no dialog is the user's going there,
    // unless the program or the window system brought it forward.
    void Activated(QWidget& window)
    {
        const bool givenBack = returning_.window == &window && !Settled();
        if (givenBack) {
            returning_ = {};
            const KeyboardReturn::Trailing::Handler& trailing = KeyboardReturn::Trailing::Current();
            settling_.setRemainingTime(trailing ? trailing() : TrailingPeriod);
        }
        // No other window is reached while a modal dialog is up: one that
        // comes in front meanwhile is the program's doing (a window raised
        // for its question) or the window system's.
        if (!IsPlace(window) || ModalUp(nullptr)) return;
        // As a dialog or small window closes, the window system activates
        // windows of its choosing (its parent, the window focused before),
        // around the one the keyboard is given back to: until those have
        // passed, only that one is the user's. Afterwards a window comes in
        // front by the user's own move (a title bar, a task bar, Alt+Tab, a
        // restore), and the give-back is over.
        if (!Settled() && !givenBack) return;
        lastActive_ = &window;
    }

    // A key pressed or a button clicked in window: the user is there.
    void UserActed(QWidget& window)
    {
        settling_ = QDeadlineTimer(0ms);
        returning_ = {};
        if (IsPlace(window) && !ModalUp(nullptr)) lastActive_ = &window;
    }

    void Opened(QWidget& window)
    {
        Forget();
        for (const auto& [up, home] : shown_)
            if (up == &window) return;
        shown_.emplace_back(&window, Take());
    }

    void Closed(QWidget& window)
    {
        const auto it = std::find_if(shown_.begin(), shown_.end(),
                                     [&window](const auto& up) { return up.first == &window; });
        if (it == shown_.end()) return;
        Home home = std::move(it->second);
        shown_.erase(it);
        Forget();
        if (!IsModal(window)) {
            // A window the user can leave gives back only the keyboard it
            // holds, to the window the user was in last.
            const QWidget* active = QApplication::activeWindow();
            if (active && active != &window) return;
            if (lastActive_ && lastActive_ != home.window) home = {lastActive_, lastActive_->focusWidget()};
        }
        GiveBack(home, &window);
    }

    // Windows deleted without being hidden.
    void Forget()
    {
        shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [](const auto& up) { return up.first.isNull(); }),
                     shown_.end());
    }

    // The last window activated that is no dialog: the one the user was in.
    QPointer<QWidget> lastActive_;
    // The window the keyboard was given back to, until it is active.
    Home returning_;
    // Until it expires, the activations the give-back caused may come in.
    QDeadlineTimer settling_{0ms};
    std::vector<std::pair<QPointer<QWidget>, Home>> shown_;
};

Watcher* TheWatch()
{
    static QPointer<Watcher> watch;
    if (!watch && QCoreApplication::instance()) {
        watch = new Watcher(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    return watch;
}

}  // namespace

namespace KeyboardReturn {

void Watch()
{
    TheWatch();
}

bool Settled()
{
    const Watcher* watch = TheWatch();
    return !watch || watch->Settled();
}

void WatchAsDialog(QWidget& window)
{
    TheWatch();
    window.setProperty(ClosesAsADialogProperty, true);
}

Held::Held()
{
    Watcher* watch = TheWatch();
    if (!watch) return;
    held_ = true;
    const Home home = watch->Take();
    window_ = home.window;
    focus_ = home.focus;
    ++watch->held;
}

Held::~Held()
{
    Watcher* watch = TheWatch();
    if (!watch || !held_) return;
    --watch->held;
    watch->GiveBack({window_, focus_}, nullptr);
}

}  // namespace KeyboardReturn
