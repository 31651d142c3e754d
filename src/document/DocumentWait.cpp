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
    std::optional<Clock::time_point>& deadline = current ? current->deadline_ : static_cast<Handler*>(handler)->own_;
    const Clock::time_point now = Pause(std::chrono::milliseconds(0));
    if (!deadline) deadline = now + Length;
    // Once it has passed, every later lock of the operation gives up at once.
    if (now >= *deadline) return 0;
    Pause(Step);
    return 1;
}

bool HeldByAnother(int code)
{
    return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
}

}  // namespace DocumentWait
