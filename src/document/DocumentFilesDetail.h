#pragma once

// What the files of DocumentFiles share, and only they include: how a file
// beside a document is opened and looked at.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "document/DocumentFiles.h"

namespace DocumentFiles::Detail {

// A file opened for reading, closed with the object. Opening never blocks:
// a named pipe or a device put in place of a file opens at once and is then
// found out by fstat. A symbolic link is not followed, as SQLite follows
// none beside a database.
class OpenFile {
public:
    explicit OpenFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW))
    {
    }
    // Takes over fd, open already.
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Fd() const { return fd_; }
    // The size of the file as opened; -1 when none was, or no regular one.
    std::int64_t RegularSize() const
    {
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
        return st.st_size;
    }

private:
    int fd_;
};

// Missing, a regular file, or something else (a symbolic link among them).
enum class Kind { Missing, Regular, Other };

inline Kind KindOf(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return Kind::Missing;
    return S_ISREG(st.st_mode) ? Kind::Regular : Kind::Other;
}

// Whether name, in the folder open as folderFd (AT_FDCWD for a path),
// leads to the file found as opened, not through a symbolic link.
inline bool NameLeadsTo(int folderFd, const char* name, const struct stat& opened)
{
    struct stat named {};
    return ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

// Removes name where it still leads to the file found as opened.
inline void RemoveWhereItLeadsTo(int folderFd, const char* name, const struct stat& opened)
{
    if (NameLeadsTo(folderFd, name, opened)) ::unlinkat(folderFd, name, 0);
}

inline FileIdentity IdentityFrom(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace DocumentFiles::Detail
