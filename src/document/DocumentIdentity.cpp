#include "document/DocumentIdentity.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "document/SqliteFileFormats.h"

namespace DocumentFiles {

namespace {

// The identity of the file of status st at path, with its change counter.
DocumentIdentity IdentityWith(const std::string& path, const struct stat& st, std::uint32_t changeCounter)
{
    DocumentIdentity identity;
    identity.changeCounter = changeCounter;
    identity.file = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                     static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
    // An empty log holds nothing: a reader of the file may leave one.
    if (const auto log = IdentityOf(LogOf(path)); log && log->size > 0) identity.log = log;
    return identity;
}

}  // namespace

std::optional<DocumentIdentity> DocumentIdentityOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    std::uint32_t changeCounter = 0;
    // Opening a device may act on it, and a named pipe is read by nobody.
    if (S_ISREG(st.st_mode)) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            // The identity and the counter of one file, should the name
            // lead to another by now.
            if (::fstat(fd, &st) == 0) changeCounter = SqliteFileFormats::ReadDatabaseHeader(fd).changeCounter;
            ::close(fd);
        }
    }
    return IdentityWith(path, st, changeCounter);
}

std::optional<DocumentIdentity> DocumentIdentityOf(const std::string& path, sqlite3* db)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    std::uint32_t changeCounter = 0;
    sqlite3_file* file = nullptr;
    std::array<unsigned char, SqliteFileFormats::HeaderBytes> header{};
    if (S_ISREG(st.st_mode) && sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
        file != nullptr && file->pMethods != nullptr &&
        file->pMethods->xRead(file, header.data(), static_cast<int>(header.size()), 0) == SQLITE_OK)
        changeCounter = SqliteFileFormats::HeaderOf(header.data()).changeCounter;
    return IdentityWith(path, st, changeCounter);
}

}  // namespace DocumentFiles
