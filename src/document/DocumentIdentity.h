#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "document/DocumentFiles.h"
#include "document/DocumentPageCache.h"

struct sqlite3;

namespace DocumentFiles {

// A document file as a window last read or wrote it: the file itself; its
// header's change counter, which every commit to the file raises, where
// size and time may stay (within a tick of the clock); and the log beside
// it, which takes another program's commits, leaving the file as it was.
struct DocumentIdentity {
    FileIdentity file;
    std::uint32_t changeCounter = 0;
    // None where there is no log, or an empty one.
    std::optional<FileIdentity> log;
    bool operator==(const DocumentIdentity&) const = default;
};

// The identity of the document file at path (a symbolic link followed);
// none when there is no file. Only a regular file is opened, for its
// counter (0 for anything else). Given db, the counter is read through the
// file that connection has open as its main database, at path: a
// descriptor of the program's own would drop its locks as it closed.
std::optional<DocumentIdentity> DocumentIdentityOf(const std::string& path, sqlite3* db = nullptr);

// Where the cut-off document at path was completed in a copy from its
// journal alone: the change counter of the copy, which db reads, which the
// same rollback gives the document, and every commit there raises. None
// where a log keeps its content or lies beside it (taking a log up writes
// nothing: the identity tells its state). Asked while the copy holds its
// lock on the document and no connection of this process has it open.
std::optional<std::uint32_t> RolledBackCounter(const std::string& path, sqlite3* db);
// Whether the document at path, as db, the connection that completes what
// was cut off beside it, has just read it, holds the state read: the file
// and its log as read; where a log lay beside it, that log as it was; or,
// completed from a journal alone, the change counter rolledBack
// (RolledBackCounter), with no log beside it.
bool HoldsState(const std::string& path, sqlite3* db, const std::optional<DocumentIdentity>& read,
                std::optional<std::uint32_t> rolledBack);

// While it lives, a connection of its own has the document at path open,
// having completed what was cut off beside it (a journal rolled back, a
// log taken up, not in). SQLite takes a log into its file as the last
// connection to it closes: made before the connection that completes the
// document (DocumentConnection) and closed after it, it keeps that one's
// look at the schema from taking anything in, so it finds the log as it was
// (HoldsState). It reads the file's header alone, and holds nothing where
// it cannot: a failure the other connection meets again and says.
class LogKeptOpen {
public:
    explicit LogKeptOpen(const std::string& path);
    ~LogKeptOpen();
    LogKeptOpen(const LogKeptOpen&) = delete;
    LogKeptOpen& operator=(const LogKeptOpen&) = delete;

private:
    DocumentPageCache::Account pages_{1};
    sqlite3* db_ = nullptr;
};

}  // namespace DocumentFiles
