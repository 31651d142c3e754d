#include "document/DocumentIdentity.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <array>

#include "document/DocumentFileSystem.h"
#include "document/DocumentFilesDetail.h"
#include "document/DocumentWait.h"
#include "document/SqliteFileFormats.h"

namespace DocumentFiles {

namespace {

// The change counter of the main database of the connection db, read
// through the file it has open: none where it cannot be read.
std::optional<std::uint32_t> CounterThrough(sqlite3* db)
{
    sqlite3_file* file = nullptr;
    std::array<unsigned char, SqliteFileFormats::HeaderBytes> header{};
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr ||
        file->pMethods->xRead(file, header.data(), static_cast<int>(header.size()), 0) != SQLITE_OK)
        return std::nullopt;
    return SqliteFileFormats::HeaderOf(header.data()).changeCounter;
}

}  // namespace

std::optional<DocumentIdentity> DocumentIdentityOf(const std::string& path, sqlite3* db)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    DocumentIdentity identity;
    // Opening a device may act on it, and a named pipe is read by nobody.
    // The identity and the counter are of one file, should the name lead to
    // another by now.
    if (S_ISREG(st.st_mode) && db) {
        identity.changeCounter = CounterThrough(db).value_or(0);
    } else if (S_ISREG(st.st_mode)) {
        const Detail::OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        const int fd = file.Fd();
        if (fd >= 0 && ::fstat(fd, &st) == 0)
            identity.changeCounter = SqliteFileFormats::ReadDatabaseHeader(fd).changeCounter;
    }
    identity.file = Detail::IdentityFrom(st);
    // An empty log holds nothing: a reader of the file may leave one.
    if (const auto log = IdentityOf(LogOf(path)); log && log->size > 0) identity.log = log;
    return identity;
}

std::optional<std::uint32_t> RolledBackCounter(const std::string& path, sqlite3* db)
{
    // SQLite takes up a log beside the file, whatever its header names, and
    // makes one where the header asks for it.
    if (const auto log = IdentityOf(LogOf(path)); log && log->size > 0) return std::nullopt;
    const Detail::OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    const int fd = file.Fd();
    struct stat st {};
    const bool journal = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                         !SqliteFileFormats::ReadDatabaseHeader(fd).writeAheadLog;
    return journal ? CounterThrough(db) : std::nullopt;
}

bool HoldsState(const std::string& path, sqlite3* db, const std::optional<DocumentIdentity>& read,
                std::optional<std::uint32_t> rolledBack)
{
    const std::optional<DocumentIdentity> now = DocumentIdentityOf(path, db);
    if (now == read) return true;
    if (!now || !read) return false;
    // Every commit made while a log lies beside the file goes into that log,
    // or into one made anew once it was taken in whole: the log read, there
    // as it was, has had none, whatever a checkpoint copied of it into the
    // file (or a rollback of a journal before it).
    if (read->log) return now->log == read->log;
    return rolledBack && !now->log && now->changeCounter == *rolledBack;
}

LogKeptOpen::LogKeptOpen(const std::string& path)
{
    // Its caches bounded as on any connection to a document, and read only
    // through the program's file system, which keeps a journal SQLite rolls
    // back from naming another file.
    const DocumentPageCache::Opening opening(&pages_);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
        DocumentFileSystem::BoundReading(db_, "main")) {
        const DocumentWait::Handler wait(db_);
        // Its first read rolls back a journal and takes the log up.
        if (sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

LogKeptOpen::~LogKeptOpen()
{
    sqlite3_close(db_);
}

}  // namespace DocumentFiles
