#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "document/DocumentFileSystem.h"

#include "platform/Replaceable.h"

// File handling of worksheet documents, one part a file:
// - DocumentFiles.cpp: the paths of a document's files, what tells one file
//   from another, and what lies beside a document file: whether its last
//   write was cut off, and what a save may not remove;
// - DocumentFilesRecovery.cpp: the private copy in which SQLite completes
//   a cut-off document, and SQLite's reading of it;
// - DocumentFilesSaving.cpp: the steps of a save that builds the new
//   document beside the old one and puts it in place only when complete.
namespace DocumentFiles {

namespace Detail {
class OpenFile;
}

// The absolute path with "." and ".." and symbolic links resolved as far as
// it exists. Documents are held and compared in this form, exactly.
std::string Canonical(const std::string& path);
// Whether the two paths lead to one file: the same canonical path, or the
// same existing file (device and inode) through another path, such as a
// hard link or a bind mount; taken now, as a save puts a new file in place.
bool SameFile(const std::string& a, const std::string& b);
// What tells a file from every other while it lasts, whatever name leads
// to it: its device and inode, and its size and modification time, which a
// new file given the inode of one removed meanwhile does not share.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of the file at path (a link followed); none where none is.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// The last component of path, as the window's title shows it.
std::string FileName(const std::string& path);

// The rollback journal, write-ahead log and log index SQLite keeps beside file.
std::string JournalOf(const std::string& file);
std::string LogOf(const std::string& file);
std::string LogIndexOf(const std::string& file);

// Whether the folder takes the name of file's journal: SQLite can change
// file in place only through it.
bool JournalFits(const std::string& file);

enum class FileState {
    Missing,
    // Not a regular file, or one of the files SQLite would open beside it
    // is none (SideFileThatIsNoFile): never opened, since opening it could
    // block or read without end.
    NotAFile,
    // Read in place: nothing lies beside it that SQLite would take in, or a
    // log another program's connection uses, read under SQLite's locks.
    Complete,
    // Its last write may not have completed: beside it lies a journal SQLite
    // would roll back or a log no other program uses, or its header asks
    // for a log and none is there. Reading it needs SQLite to write. What
    // SQLite passes over (an empty journal, a zeroed header, the journal of
    // a writer at work) is no write cut off.
    CutOff,
};
// Looks at path without blocking and without changing anything.
FileState StateOf(const std::string& file);
// Whether a connection of another process has the log beside file open.
// Both are asked only where no connection of this process has the document
// open: they look at the log index's locks through a descriptor of their
// own, whose closing drops the locks of this process's connections.
bool LogInUse(const std::string& file);

// The journal or log beside file that holds changes SQLite would take into
// a database of that name (a journal it would roll back, but beside an
// empty database; a log holding a complete transaction), or a log of a
// version SQLite does not know, which keeps it from opening the file at all
// (unreadable). Such a file may not go, nor stay beside a new file.
struct SideFileHolding {
    std::string path;
    bool unreadable = false;
};
std::optional<SideFileHolding> SideFileHoldingChanges(const std::string& file);

// What keeps a document from being opened or saved with a journal, log or
// log index beside it: each must be missing, or a regular file (and for a
// save one that this process may remove from the folder).
struct SideFileInTheWay {
    enum class Why {
        // A symbolic link, whatever it leads to: SQLite opens none beside a
        // database.
        Link,
        Folder,
        NotAFile,
        // The system's error of writing into the folder is in error.
        FolderNotWritable,
        FileOfAnotherUser,
        FileProtected,
        FolderProtected,
    };
    std::string path;
    Why why = Why::NotAFile;
    int error = 0;
};
// The first of the files beside file that is no regular file of its own,
// a symbolic link among them; none when each is missing or one.
std::optional<SideFileInTheWay> SideFileThatIsNoFile(const std::string& file);

// The first of the files beside file that a save could not remove.
std::optional<SideFileInTheWay> SideFileInTheWayOf(const std::string& file);

// A private copy of a cut-off database file with its journal or log, in a
// folder of its own removed with the object (or, where the program is
// killed, at its next start), in which SQLite recovers the last complete
// content without touching the original. The journal or log is copied as
// far as SQLite reads it, blocks of zeros left holes; the database copy
// holds only what SQLite writes, and SQLite reads every other page from the
// original (DocumentFileSystem::ReadThroughCopy). Nothing is read through a
// symbolic link.
//
// The original is read only under SQLite's shared lock and, for a log, the
// first read mark of its index (Hold; elsewhere, Moved), held for the
// copy's life by the descriptor the copy reads through (open file
// description locks, which closing no other descriptor lets go): no other
// program rolls the journal back, commits or takes the log in meanwhile
// (it waits, as for any reader, and gives up).
class RecoveryCopy {
public:
    explicit RecoveryCopy(const std::string& file);
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;

    // The copy of the database file; empty when copying failed.
    const std::string& Path() const { return path_; }

    enum class Failure {
        None,
        // The journal or log is larger than any copied (LargestSideFileBytes
        // of what SQLite reads, or more records than a sound journal holds):
        // refused uncopied.
        SideFileTooLarge,
        // The temporary folder has no room for the copies and what SQLite
        // writes as it completes them.
        NoRoom,
        // The disk failed a read or a write of the copying (EIO).
        DiskFailed,
        // A file could not be copied, or SQLite would not open the document
        // with what lies beside it (a log of an unknown version).
        Failed,
        // Another program held the document (its lock for writing, or the
        // log index's, by which it takes the log in) past the one wait.
        Held,
        // Looked at again under the lock, the document is no longer cut
        // off (another program completed it, or took up its log), or its
        // name leads to another file: none is copied.
        NoLongerCutOff,
    };
    // Why there is no copy.
    Failure Why() const { return why_; }

    // Whether another program may have changed the original since the copy
    // began to read it: where no read mark of its log's index could be held
    // (a folder the user may only read, an index or a document of another
    // user), a checkpoint may write the file as it is read through. Compares
    // the document's identity and change counter, its log's header and the
    // frame after what was copied, with the copy's first look.
    bool Moved() const;

    // The room left to this process in folder, in bytes; -1 when the
    // system does not tell. A test puts a stand-in in its place.
    static std::int64_t Room(const std::string& folder);
    using Measuring = Replaceable<RecoveryCopy, std::int64_t(const std::string& folder)>;
    // Writes into a copy, as pwrite does: the bytes written, or -1 with
    // errno. A test puts a disk's answers in place: a full disk, a quota met.
    static ssize_t Write(int fd, const void* data, std::size_t size, off_t offset);
    using Writing = Replaceable<RecoveryCopy, ssize_t(int fd, const void* data, std::size_t size, off_t offset)>;

private:
    // Makes the copy's folder, holding its lock for the copy's life.
    bool MakeFolder();
    // Takes SQLite's shared lock on the original, as SQLite takes it, and
    // the first read mark of its log's index where it keeps or may keep its
    // content in a log, then looks again whether it is cut off: false, with
    // why_, where not.
    bool Hold(const std::string& file);
    // Removes the log index Hold made, where no other program may use it.
    void RemoveLogIndexMade();

    std::string folder_;
    std::unique_ptr<Detail::OpenFile> folderHeld_;
    std::string path_;
    Failure why_ = Failure::None;
    // The original, open and locked while SQLite reads the copy through.
    std::unique_ptr<Detail::OpenFile> original_;
    // The original's log index, open and locked meanwhile; where Hold made
    // it, its name and the original open to write, to remove it.
    std::unique_ptr<Detail::OpenFile> logIndex_;
    std::string logIndexMade_;
    std::unique_ptr<Detail::OpenFile> writable_;
    // What Moved compares, where no read mark is held.
    struct Look {
        std::optional<FileIdentity> document;
        std::uint32_t changeCounter = 0;
        std::optional<FileIdentity> log;
        std::string logHeader;
        std::string nextFrame;
        bool operator==(const Look&) const = default;
    };
    Look LookAt() const;
    std::string file_;
    std::optional<Look> unguarded_;
    // How much of the log was copied; -1 until it is.
    std::int64_t logCopied_ = -1;
    // The copy of the database as SQLite reads it through to the original.
    std::shared_ptr<DocumentFileSystem::ReadThrough> through_;
};

// Removes the recovery copies' folders that killed openings left in the
// temporary folder: each of this user's whose lock no running opening
// holds, and nothing else. Called once at start-up.
void RemoveLeftoverRecoveryCopies();

// Why a save may not replace the file at path: 0 when it may, or when there
// is none; otherwise the system's error: EISDIR for a folder, EACCES or
// EPERM for a file that may not be written (without write permissions,
// the superuser neither), EROFS for a read-only disk.
int WhyNotWritable(const std::string& path);

// What keeps this process from putting a new file in the place of the one
// at path, although it may write there: the system refuses to remove or
// replace a file of another user in a shared folder (one with the sticky
// bit, as /tmp), and any file or folder marked append-only or immutable.
enum class Replacing {
    Allowed,
    FileOfAnotherUser,
    FileProtected,
    FolderProtected,
};
// Looks at the file, if any, and its folder, without changing anything.
Replacing MayReplace(const std::string& path);

// The file a save builds the new document in: in the target's folder, to be
// renamed over the target, under a short name of fixed length, so that any
// name the folder takes can be saved. Locked while the object lives, which
// tells later saves that it is in use, and removed with it unless put in
// the target's place. Whoever writes it flushes it to disk before Replace.
class SaveFile {
public:
    explicit SaveFile(const std::string& target);
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Empty when the file could not be created.
    const std::string& Path() const { return path_; }
    // Gives the file the target's permissions (a new file's without one)
    // and renames it over the target, then flushes the folder: the target
    // is the old or the new file. The caller has ended whatever SQLite kept
    // beside the target.
    bool Replace();
    // The system's error of the step that failed last; ENOLCK when no file
    // made in the folder could be locked.
    int Error() const { return error_; }
    // Whether the file is gone from its name, in a folder still there,
    // before it was put in place: another program took it for an ended
    // save's where locks do not keep it from the lock this holds (a network
    // folder whose locks each computer keeps for itself).
    bool Removed() const;
    // The identity of the file, as it stands.
    std::optional<FileIdentity> Identity() const;
    // After Replace: whether the file in place has the permissions asked
    // for (as it reads back on a disk that keeps none).
    bool PermissionsKept() const { return permissionsKept_; }

    // Whether name has the form of the files this class makes.
    static bool IsSaveFileName(const std::string& name);

    // Takes the lock of the save file open as fd, without waiting:
    // exclusive, so fd is open for writing (a network folder whose locks
    // are the server's byte-range locks takes one only so). Held: another
    // holds it, or locks never take there. NotSupported: the disk keeps no
    // locks, and no save can hold one. A test puts a stand-in in its place.
    enum class Locked { Taken, Held, NotSupported };
    static Locked Lock(int fd);
    using Locking = Replaceable<SaveFile, Locked(int fd)>;

private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
    // The permissions the file takes when it is put in place, and, for the
    // superuser's save, the owner and group it gives it back to.
    unsigned mode_ = 0;
    std::optional<std::pair<uid_t, gid_t>> owner_;
    bool replaced_ = false;
    bool permissionsKept_ = true;
    int error_ = 0;
};

// Removes the journal, log and log index beside file, and flushes the
// folder when one was there. 0 when none is left afterwards, otherwise the
// system's error for one that is.
int RemoveJournals(const std::string& file);
// Removes the log index SQLite made beside file for a save that failed.
void RemoveLogIndexMade(const std::string& file);

// Removes the save files that saves ended before completing (the program
// killed, the machine stopped) left in folder, whatever their age, and
// nothing else: a file under a save file's name that, as opened (never
// through a symbolic link), is a regular file of the program's user, empty
// (a save ended before it set the permissions) or the user's alone and
// begun as an SQLite database, whose lock no running save holds; removed
// only while its name still leads to it.
void RemoveLeftoverSaveFiles(const std::string& folder);

// A write beyond the file-size limit of the process (ulimit -f) fails with
// EFBIG, which a save reports, instead of ending the program with SIGXFSZ
// and every unsaved worksheet with it. Called once at start-up.
void KeepRunningAtFileSizeLimit();

}  // namespace DocumentFiles
