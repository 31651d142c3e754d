#include "document/DocumentIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/SqliteFileFormats.h"

namespace DocumentFiles {

std::optional<DocumentIdentity> DocumentIdentityOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    DocumentIdentity identity;
    // Opening a device may act on it, and a named pipe is read by nobody.
    if (S_ISREG(st.st_mode)) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            // The identity and the counter of one file, should the name
            // lead to another by now.
            if (::fstat(fd, &st) == 0) identity.changeCounter = SqliteFileFormats::ReadDatabaseHeader(fd).changeCounter;
            ::close(fd);
        }
    }
    identity.file = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                     static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
    // An empty log holds nothing: a reader of the file may leave one.
    if (const auto log = IdentityOf(LogOf(path)); log && log->size > 0) identity.log = log;
    return identity;
}

}  // namespace DocumentFiles
