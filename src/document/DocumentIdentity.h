#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "document/DocumentFiles.h"

struct sqlite3;

namespace DocumentFiles {

// A document file as a window last read or wrote it. Besides the file
// itself (FileIdentity), SQLite's change counter from its header, which
// every transaction SQLite commits to the file raises, where size and time
// may stay as they were (within the step of the file system's clock); and
// the write-ahead log beside it, which takes another program's
// transactions while that program keeps one, leaving the file as it was.
struct DocumentIdentity {
    FileIdentity file;
    std::uint32_t changeCounter = 0;
    // None where there is no log, or an empty one.
    std::optional<FileIdentity> log;
    bool operator==(const DocumentIdentity&) const = default;
};

// The identity of the document file at path (a symbolic link followed);
// none when there is no file. Only a regular file is opened, to read its
// header: the counter is 0 for anything else, and for a file that is no
// database.
std::optional<DocumentIdentity> DocumentIdentityOf(const std::string& path);
// The same, its counter read through the file that the connection db has
// open as its main database, at path: a descriptor of the program's own
// would drop that connection's locks on the file as it closed.
std::optional<DocumentIdentity> DocumentIdentityOf(const std::string& path, sqlite3* db);

}  // namespace DocumentFiles
