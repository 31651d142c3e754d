#pragma once

#include <SQLiteCpp/Database.h>

#include <chrono>
#include <cstdint>
#include <string>

// A connection to a document file, which is outside input: it may come from
// anywhere, damaged or made to do harm. Every connection to one is set up
// so that nothing stored in the file runs (no trigger, no view, no function
// that the file's schema names), the work SQLite may do while the
// connection is open is bounded, and no value is larger than any the
// program writes. A connection serves one operation and is closed after it.
class DocumentConnection {
public:
    // The longest text the program stores in one cell, and the longest it
    // reads: a text item's text stays far below it.
    static constexpr int MaxValueBytes = 16 * 1024 * 1024;
    // The work SQLite may do on one connection, in steps of its virtual
    // machine: a hundred times what the largest document that opens needs
    // to be read, and done in about a second.
    static constexpr std::uint64_t MaxWork = 100'000'000;
    // And in time, for steps that take long each (an expression of the
    // file's schema, such as a CHECK constraint, over long values).
    static constexpr std::chrono::seconds MaxTime{5};

    // Opens the file at path, which must exist. Throws SQLite::Exception.
    DocumentConnection(const std::string& path, bool writable);

    SQLite::Database& Db() { return db_; }

private:
    struct Work {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        std::uint64_t steps = 0;
    };

    static int Progress(void* work);

    // Declared before the connection, which reports to it until closed.
    Work work_;
    SQLite::Database db_;
};
