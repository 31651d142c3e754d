#include "document/DocumentConnection.h"

#include <sqlite3.h>

#include "model/DocumentLimits.h"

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

DocumentConnection::DocumentConnection(const std::string& path, Use use)
    // A connection serves one operation on one thread and needs no lock of
    // its own.
    : db_(path, (use == Use::Reading ? SQLite::OPEN_READONLY : SQLite::OPEN_READWRITE) | SQLite::OPEN_NOMUTEX,
          BusyTimeoutMs)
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
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    if (use != Use::Writing) {
        // A larger value is refused before it is in memory. A row may hold
        // more: its values are read one by one.
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(DocumentLimits::MaxValueBytes));
        // Counted, never timed: a slow disk makes the work slow, not larger.
        sqlite3_progress_handler(db, StepsPerCall, &DocumentConnection::Progress, &steps_);
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &DocumentConnection::StatementStarts, &steps_);
    }
    // A damaged page is found when it is read, not used.
    db_.exec("PRAGMA cell_size_check=ON");
}

int DocumentConnection::Progress(void* steps)
{
    auto& done = *static_cast<std::uint64_t*>(steps);
    done += StepsPerCall;
    // Non-zero ends the running statement with SQLITE_INTERRUPT.
    return done > MaxWork ? 1 : 0;
}

int DocumentConnection::StatementStarts(unsigned /*type*/, void* steps, void* /*statement*/, void* /*sql*/)
{
    *static_cast<std::uint64_t*>(steps) = 0;
    return 0;
}
