#include "document/DocumentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/Text.h"

namespace fs = std::filesystem;

namespace DocumentFiles {

namespace {

bool SyncDescriptorOf(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    int status;
    do {
        status = ::fsync(fd);
    } while (status != 0 && errno == EINTR);
    ::close(fd);
    return status == 0;
}

}  // namespace

std::string Canonical(const std::string& path)
{
    if (path.empty()) return {};
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    if (error) return fs::path(path).lexically_normal().string();
    fs::path canonical = fs::weakly_canonical(absolute, error);
    if (error) return absolute.lexically_normal().string();
    return canonical.lexically_normal().string();
}

std::string FileName(const std::string& path)
{
    return fs::path(path).filename().string();
}

std::string CreateFileBeside(const std::string& target)
{
    const fs::path targetPath(target);
    const fs::path folder = targetPath.parent_path();
    struct stat targetStat {};
    const bool targetExists = ::stat(target.c_str(), &targetStat) == 0 && S_ISREG(targetStat.st_mode);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "." + targetPath.filename().string() + "." + Text::FromInt(::getpid()) + "-" +
                                 Text::FromInt(++counter) + ".tmp";
        const std::string candidate = (folder / name).string();
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        // The new document replaces the old one and keeps who may read it.
        if (targetExists) ::fchmod(fd, targetStat.st_mode & 07777);
        ::close(fd);
        return candidate;
    }
    return {};
}

bool Sync(const std::string& path)
{
    return SyncDescriptorOf(path, O_RDONLY);
}

bool ReplaceFile(const std::string& source, const std::string& target)
{
    if (::rename(source.c_str(), target.c_str()) != 0) return false;
    // The rename itself lasts only once the folder is on disk; a failure here
    // leaves a complete document in place, so it is not reported.
    const fs::path folder = fs::path(target).parent_path();
    SyncDescriptorOf(folder.empty() ? std::string(".") : folder.string(), O_RDONLY | O_DIRECTORY);
    return true;
}

void Remove(const std::string& path)
{
    if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace DocumentFiles
