#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string_view>

#include "document/DocumentFiles.h"
#include "document/DocumentFilesDetail.h"
#include "document/SqliteFileFormats.h"

namespace fs = std::filesystem;

namespace DocumentFiles {

using Detail::NameLeadsTo;
using Detail::RemoveWhereItLeadsTo;

namespace {

constexpr std::string_view SaveFilePrefix = ".kalvon-";
constexpr std::size_t SaveFileRandomLength = 12;
constexpr std::string_view SaveFileAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

void SyncFolderOf(const std::string& file)
{
    const fs::path folder = fs::path(file).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    while (::fsync(fd) != 0 && errno == EINTR) continue;
    ::close(fd);
}

// Whether the file or folder at path is marked append-only or immutable
// (chattr +a, +i).
bool MarkedProtected(const std::string& path, bool folder)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    // The kernel reads and writes an int, whatever the request's type says.
    int flags = 0;
    const bool read = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    return read && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

// Whether the file open as fd, found as opened, is one an ended save left
// (RemoveLeftoverSaveFiles), its lock then held.
bool LeftByAnEndedSave(int fd, const struct stat& opened)
{
    if (!S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) return false;
    if (opened.st_size != 0) {
        if ((opened.st_mode & 07777) != (S_IRUSR | S_IWUSR)) return false;
        if (!SqliteFileFormats::StartsAsDatabase(fd)) return false;
    }
    return SaveFile::Lock(fd) == SaveFile::Locked::Taken;
}

std::string RandomSaveFileName()
{
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, SaveFileAlphabet.size() - 1);
    std::string name(SaveFilePrefix);
    for (std::size_t i = 0; i < SaveFileRandomLength; ++i) name += SaveFileAlphabet[pick(generator)];
    return name;
}

}  // namespace

int WhyNotWritable(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    // A folder is named before the new file is built.
    if (S_ISDIR(st.st_mode)) return EISDIR;
    // The rename replaces anything else (a named pipe, a device) whatever
    // its permissions.
    if (!S_ISREG(st.st_mode)) return 0;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    return 0;
}

Replacing MayReplace(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    struct stat folderStat {};
    // A folder that is not there is the save's to report.
    if (::stat(folder.c_str(), &folderStat) != 0) return Replacing::Allowed;
    struct stat fileStat {};
    if (::stat(path.c_str(), &fileStat) == 0 && S_ISREG(fileStat.st_mode)) {
        const uid_t me = ::geteuid();
        // In a shared folder only the file's owner, the folder's owner and
        // the superuser may replace a file.
        if ((folderStat.st_mode & S_ISVTX) != 0 && me != 0 && fileStat.st_uid != me && folderStat.st_uid != me)
            return Replacing::FileOfAnotherUser;
        if (MarkedProtected(path, false)) return Replacing::FileProtected;
    }
    // The new file is made and renamed in the folder: neither mark allows it.
    if (MarkedProtected(folder, true)) return Replacing::FolderProtected;
    return Replacing::Allowed;
}

SaveFile::SaveFile(const std::string& target) : target_(target)
{
    const fs::path folder = fs::path(target).parent_path();
    struct stat targetStat {};
    // Only a document lends the new one its permissions, not a pipe or device.
    const bool targetExists = ::stat(target.c_str(), &targetStat) == 0 && S_ISREG(targetStat.st_mode);
    bool refused = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = (folder / RandomSaveFileName()).string();
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error_ = errno;
            return;
        }
        struct stat opened {};
        const bool found = ::fstat(fd, &opened) == 0;
        // Held until the file is in place or removed, as later saves remove
        // the save files no save holds. One refused (another save's clean-up
        // holds it, or locks never take here) is removed, leaving nothing.
        // Where the disk keeps no locks, no clean-up can take it either.
        if (Lock(fd) == Locked::Held) {
            refused = true;
            if (found) RemoveWhereItLeadsTo(AT_FDCWD, candidate.c_str(), opened);
            ::close(fd);
            continue;
        }
        // Until it was locked, another save's clean-up may have removed it
        // as an ended save's, and the name may lead to another file since.
        if (!found || !NameLeadsTo(AT_FDCWD, candidate.c_str(), opened)) {
            ::close(fd);
            continue;
        }
        // The new document keeps who may read the old one (a new one has
        // what a new file gets); until it is in place only the save may read
        // and write it, whatever the umask.
        mode_ = targetExists ? targetStat.st_mode & 07777 : opened.st_mode & 07777;
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        if (targetExists && ::geteuid() == 0) owner_ = {targetStat.st_uid, targetStat.st_gid};
        fd_ = fd;
        path_ = candidate;
        return;
    }
    error_ = refused ? ENOLCK : EEXIST;
}

SaveFile::~SaveFile()
{
    // No other file that took the name is removed.
    struct stat opened {};
    if (!replaced_ && fd_ >= 0 && ::fstat(fd_, &opened) == 0) RemoveWhereItLeadsTo(AT_FDCWD, path_.c_str(), opened);
    if (fd_ >= 0) ::close(fd_);
}

bool SaveFile::Replace()
{
    if (path_.empty()) {
        error_ = ENOENT;
        return false;
    }
    // The superuser's save leaves the document its owner's, who could no
    // longer write it else: once it is written, since a superuser without
    // the right to pass over permissions could not open it again then.
    [[maybe_unused]] const int owned = owner_ ? ::fchown(fd_, owner_->first, owner_->second) : 0;
    // A disk that keeps no permissions (a FAT stick) refuses to set them and
    // shows every file alike; anywhere else a refusal is reported.
    ::fchmod(fd_, static_cast<mode_t>(mode_));
    struct stat st {};
    permissionsKept_ = ::fstat(fd_, &st) == 0 && (st.st_mode & 07777) == mode_;
    if (::rename(path_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        return false;
    }
    replaced_ = true;
    // The rename lasts once the folder is on disk; a failure here leaves a
    // complete document in place, and is not reported.
    SyncFolderOf(target_);
    return true;
}

std::optional<FileIdentity> SaveFile::Identity() const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return std::nullopt;
    return Detail::IdentityFrom(st);
}

bool SaveFile::Removed() const
{
    // A file still under its name was not removed.
    struct stat opened {};
    if (replaced_ || fd_ < 0 || ::fstat(fd_, &opened) != 0 || NameLeadsTo(AT_FDCWD, path_.c_str(), opened))
        return false;
    const fs::path folder = fs::path(target_).parent_path();
    struct stat st {};
    return ::stat(folder.empty() ? "." : folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SaveFile::IsSaveFileName(const std::string& name)
{
    if (name.size() != SaveFilePrefix.size() + SaveFileRandomLength) return false;
    if (name.compare(0, SaveFilePrefix.size(), SaveFilePrefix) != 0) return false;
    for (std::size_t i = SaveFilePrefix.size(); i < name.size(); ++i)
        if (SaveFileAlphabet.find(name[i]) == std::string_view::npos) return false;
    return true;
}

int RemoveJournals(const std::string& file)
{
    bool removed = false;
    int left = 0;
    for (const std::string& side : {JournalOf(file), LogOf(file), LogIndexOf(file)}) {
        if (::unlink(side.c_str()) == 0) removed = true;
        // A name too long for the folder cannot be there.
        else if (errno != ENOENT && errno != ENAMETOOLONG && left == 0) left = errno;
    }
    if (removed) SyncFolderOf(file);
    return left;
}

void RemoveLogIndexMade(const std::string& file)
{
    if (::unlink(LogIndexOf(file).c_str()) == 0) SyncFolderOf(file);
}

SaveFile::Locked SaveFile::Lock(int fd)
{
    if (const Locking::Handler& standIn = Locking::Current()) return standIn(fd);
    // On a file just made, the lock is held only by another save's clean-up
    // in the moment it looks at it, and refused only by a disk that keeps no
    // locks (some network disks).
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return errno == EWOULDBLOCK ? Locked::Held : Locked::NotSupported;
    return Locked::Taken;
}

void RemoveLeftoverSaveFiles(const std::string& folder)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!SaveFile::IsSaveFileName(name)) continue;
        // Only a regular file is opened, and for writing, which the lock
        // needs: never a named pipe or a device, nor through a link.
        struct stat st {};
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        const int fd = ::openat(dirFd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        // Judged as opened, and removed under its lock.
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && LeftByAnEndedSave(fd, opened))
            RemoveWhereItLeadsTo(dirFd, name.c_str(), opened);
        ::close(fd);
    }
    ::closedir(dir);
}

void KeepRunningAtFileSizeLimit()
{
    // Caught rather than ignored, so that the programs this one starts
    // (the browser for the help) get the default back.
    struct sigaction action {};
    action.sa_handler = [](int /*signal*/) {};
    sigemptyset(&action.sa_mask);
    // SA_RESTART asks again a call the signal interrupts, where another
    // program sent it.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace DocumentFiles
