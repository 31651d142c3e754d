#include "document/DocumentFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <system_error>

#include "document/DocumentFilesDetail.h"

namespace fs = std::filesystem;

namespace DocumentFiles {

std::string Canonical(const std::string& path)
{
    if (path.empty()) return {};
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    // Only a relative path fails here, where the working folder is gone.
    if (error) return fs::path(path).lexically_normal().string();
    fs::path canonical = fs::weakly_canonical(absolute, error);
    if (error) return absolute.lexically_normal().string();
    return canonical.lexically_normal().string();
}

bool SameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty()) return false;
    const std::string first = Canonical(a);
    const std::string second = Canonical(b);
    if (first == second) return true;
    struct stat firstStat {};
    struct stat secondStat {};
    return ::stat(first.c_str(), &firstStat) == 0 && ::stat(second.c_str(), &secondStat) == 0 &&
           firstStat.st_dev == secondStat.st_dev && firstStat.st_ino == secondStat.st_ino;
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Detail::IdentityFrom(st);
}

std::string FileName(const std::string& path)
{
    return fs::path(path).filename().string();
}

std::string JournalOf(const std::string& file)
{
    return file + "-journal";
}

std::string LogOf(const std::string& file)
{
    return file + "-wal";
}

std::string LogIndexOf(const std::string& file)
{
    return file + "-shm";
}

bool JournalFits(const std::string& file)
{
    const fs::path folder = fs::path(file).parent_path();
    // A file without a folder is in the working folder. Where pathconf
    // fails, NAME_MAX is what the file systems of Linux take alike.
    const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return FileName(JournalOf(file)).size() <= static_cast<std::size_t>(longest > 0 ? longest : NAME_MAX);
}

}  // namespace DocumentFiles
