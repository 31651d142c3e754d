#include "platform/qt/ModalDialogScope.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <utility>

namespace {

struct Waiting {
    QPointer<QObject> context;
    std::function<void()> step;
};

struct State {
    int held = 0;
    std::deque<Waiting> waiting;
    bool running = false;
    bool posted = false;
    // A modal window that is none of the program's dialogs: its closing is
    // heard from the window itself.
    QPointer<QWindow> watched;
};

State& Current()
{
    static State state;
    return state;
}

void Run();

// At the next turn of the loop, not now: a dialog closes before the code
// that opened it has its answer.
void Post()
{
    State& state = Current();
    if (state.posted || !QCoreApplication::instance()) return;
    state.posted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        Current().posted = false;
        Run();
    });
}

void Watch()
{
    State& state = Current();
    // A dialog of the program says itself when it has closed.
    if (state.held > 0) return;
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || modal == state.watched) return;
    state.watched = modal;
    const auto closed = [] {
        Current().watched = nullptr;
        Post();
    };
    const auto once = Qt::ConnectionType(Qt::AutoConnection | Qt::SingleShotConnection);
    QObject::connect(modal, &QWindow::visibleChanged, QCoreApplication::instance(), closed, once);
    QObject::connect(modal, &QObject::destroyed, QCoreApplication::instance(), closed, once);
}

void Run()
{
    State& state = Current();
    // A step that runs a dialog of its own comes back here: the steps after
    // it run once it has returned, in their order.
    if (state.running) return;
    state.running = true;
    while (!state.waiting.empty()) {
        if (ModalDialogScope::AnyUp()) {
            Watch();
            break;
        }
        Waiting next = std::move(state.waiting.front());
        state.waiting.pop_front();
        if (next.context) next.step();
    }
    state.running = false;
}

}  // namespace

ModalDialogScope::ModalDialogScope()
{
    ++Current().held;
}

ModalDialogScope::~ModalDialogScope()
{
    State& state = Current();
    if (--state.held == 0 && !state.waiting.empty()) Post();
}

bool ModalDialogScope::AnyUp()
{
    return Current().held > 0 || QGuiApplication::modalWindow();
}

void ModalDialogScope::WhenClosed(QObject* context, std::function<void()> step)
{
    State& state = Current();
    if (!state.running && state.waiting.empty() && !AnyUp()) {
        step();
        return;
    }
    state.waiting.push_back({context, std::move(step)});
    if (!state.running && AnyUp()) Watch();
    // Steps that wait while no dialog is up any more are on their way.
    else if (!state.running) Post();
}
