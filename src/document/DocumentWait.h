#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "platform/Replaceable.h"

struct sqlite3;

// How long the program waits for another program that holds a document
// (its lock for writing, or a reader that keeps a write from completing):
// once for a whole opening or save, whichever of its connections meets the
// lock, then it gives up (LclString_DocumentHeldByAnotherProgram).
namespace DocumentWait {

// The one wait of an opening or a save.
inline constexpr std::chrono::milliseconds Length{5000};
// SQLite tries the lock again after each pause of this long.
inline constexpr std::chrono::milliseconds Step{10};
static_assert(Length % Step == std::chrono::milliseconds(0));

using Clock = std::chrono::steady_clock;

// Pauses for pause (none for 0) and gives the time then. A test puts a
// clock of its own in its place, which the pauses move on.
struct PausingStep;
using Pausing = Replaceable<PausingStep, Clock::time_point(std::chrono::milliseconds pause)>;

// An opening or a save: while it lives, every connection of its thread
// waits against its one deadline, which starts when the first of them finds
// the document held.
class Operation {
public:
    Operation();
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    friend class Handler;
    friend bool WaitWhile(const std::function<bool()>& held);
    Operation* outer_ = nullptr;
    std::optional<Clock::time_point> deadline_;
};

// SQLite's busy handler on one connection while it lives: it waits against
// the deadline of its thread's operation, or outside any, one of its own.
class Handler {
public:
    explicit Handler(sqlite3* db);
    ~Handler();
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

private:
    static int Busy(void* handler, int count);

    sqlite3* db_;
    std::optional<Clock::time_point> own_;
};

// Waits, against the same deadline, for as long as held says another
// program holds the document: whether it still does when the wait ends.
bool WaitWhile(const std::function<bool()>& held);

// Whether SQLite's code (primary or extended) says that another program, or
// another connection, holds the file: SQLITE_BUSY or SQLITE_LOCKED.
bool HeldByAnother(int code);

}  // namespace DocumentWait
