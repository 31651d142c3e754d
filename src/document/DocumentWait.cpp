#include "document/DocumentWait.h"

#include <sqlite3.h>

#include <thread>
#include <utility>

namespace DocumentWait {

namespace {

// The operation under way on this thread; a connection's handler runs on the
// thread that steps its statements.
thread_local Operation* current = nullptr;

Clock::time_point Pause(std::chrono::milliseconds pause)
{
    if (const Pausing::Handler& replaced = Pausing::Current()) return replaced(pause);
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
    return Clock::now();
}

// Starts the wait against deadline where none has started and pauses one
// step: false; true, without a pause, once it has passed (every later lock
// of the operation then gives up at once).
bool WaitedOut(std::optional<Clock::time_point>& deadline)
{
    const Clock::time_point now = Pause(std::chrono::milliseconds(0));
    if (!deadline) deadline = now + Length;
    if (now >= *deadline) return true;
    Pause(Step);
    return false;
}

}  // namespace

Operation::Operation() : outer_(std::exchange(current, this)) {}

Operation::~Operation()
{
    current = outer_;
}

Handler::Handler(sqlite3* db) : db_(db)
{
    sqlite3_busy_handler(db_, &Handler::Busy, this);
}

Handler::~Handler()
{
    sqlite3_busy_handler(db_, nullptr, nullptr);
}

int Handler::Busy(void* handler, int /*count*/)
{
    return WaitedOut(current ? current->deadline_ : static_cast<Handler*>(handler)->own_) ? 0 : 1;
}

bool WaitWhile(const std::function<bool()>& held)
{
    std::optional<Clock::time_point> own;
    std::optional<Clock::time_point>& deadline = current ? current->deadline_ : own;
    while (held())
        if (WaitedOut(deadline)) return true;
    return false;
}

bool HeldByAnother(int code)
{
    return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
}

}  // namespace DocumentWait
