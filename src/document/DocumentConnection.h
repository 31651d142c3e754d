#pragma once

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string>

// A connection to a document file. Every connection is set up so that
// nothing stored in a file runs (no trigger, no view, no function that the
// file's schema names). A file from outside may come from anywhere, damaged
// or made to do harm: on a connection to one, each statement's work is
// bounded by counting SQLite's steps, and no value is read that is larger
// than any the program writes. A save writes its new file from the
// program's own rows, which may take as long as the disk takes and hold
// together more than one value may. A connection serves one operation and
// is closed after it.
class DocumentConnection {
public:
    enum class Use {
        // A file from outside, read only.
        Reading,
        // A file from outside, changed in place: a cut-off write completed,
        // the columns of the current format added.
        Changing,
        // The new file of a save, written with the program's own rows.
        Writing,
    };

    // The work one statement may do on a file from outside, in steps of
    // SQLite's virtual machine: a hundred times what reading the largest
    // document that opens needs.
    static constexpr std::uint64_t MaxWork = 100'000'000;

    // Opens the file at path, which must exist. Throws SQLite::Exception.
    DocumentConnection(const std::string& path, Use use);

    SQLite::Database& Db() { return db_; }

private:
    static int Progress(void* steps);
    static int StatementStarts(unsigned type, void* steps, void* statement, void* sql);

    // Declared before the connection, which reports to it until closed.
    std::uint64_t steps_ = 0;
    SQLite::Database db_;
};
