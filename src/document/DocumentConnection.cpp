#include "document/DocumentConnection.h"

#include <sqlite3.h>

namespace {

// SQLite calls the progress handler after this many steps.
constexpr int StepsPerCall = 1000;
// Another process writing the same file gets this long to finish.
constexpr int BusyTimeoutMs = 2000;

void Configure(sqlite3* db, int option, int value)
{
    sqlite3_db_config(db, option, value, nullptr);
}

}  // namespace

DocumentConnection::DocumentConnection(const std::string& path, bool writable)
    // A connection serves one operation on one thread and needs no lock of
    // its own.
    : db_(path, (writable ? SQLite::OPEN_READWRITE : SQLite::OPEN_READONLY) | SQLite::OPEN_NOMUTEX, BusyTimeoutMs)
{
    sqlite3* db = db_.getHandle();
    // Nothing of the file's schema may run or change what SQLite does:
    // triggers and views are off, functions named in the schema must be
    // harmless, and the file cannot be damaged through SQL.
    Configure(db, SQLITE_DBCONFIG_DEFENSIVE, 1);
    Configure(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
    Configure(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0);
    Configure(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0);
    Configure(db, SQLITE_DBCONFIG_ENABLE_FKEY, 0);
    Configure(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, MaxValueBytes);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_progress_handler(db, StepsPerCall, &DocumentConnection::Progress, &work_);
    // A damaged page is found when it is read, not used.
    db_.exec("PRAGMA cell_size_check=ON");
}

int DocumentConnection::Progress(void* work)
{
    auto& done = *static_cast<Work*>(work);
    done.steps += StepsPerCall;
    // Non-zero ends the running statement with SQLITE_INTERRUPT.
    return done.steps > MaxWork || std::chrono::steady_clock::now() - done.start > MaxTime ? 1 : 0;
}
