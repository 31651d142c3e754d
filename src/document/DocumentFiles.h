#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "document/DocumentFileSystem.h"

#include "platform/Replaceable.h"

// File handling of worksheet documents, one part a file:
// - DocumentFiles.cpp: the paths of a document's files, and what tells one
//   file from another;
// - DocumentFilesBeside.cpp: what lies beside a document file, whether its
//   last write was cut off, and what a save may not remove;
// - DocumentFilesRecovery.cpp: the private copy in which SQLite completes
//   a cut-off document, and SQLite's reading of it;
// - DocumentFilesSaving.cpp: the steps of a save that builds the new
//   document beside the old one and puts it in place only when complete.
namespace DocumentFiles {

namespace Detail {
class OpenFile;
}

// Paths and identity.

// The absolute path with "." and ".." and symbolic links resolved as far as
// it exists. Documents are held and compared in this form, exactly.
std::string Canonical(const std::string& path);
// Whether the two paths lead to one file: the same canonical path, or, for
// files that exist, the same file (device and inode) reached through
// another path, such as a hard link or a bind mount. The identity is taken
// now, since a save puts a new file in the document's place.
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
// The identity of the file at path (a symbolic link followed); none when
// there is no file.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// The last component of path, as the window's title shows it.
std::string FileName(const std::string& path);

// The files SQLite keeps beside a database file while it writes it: the
// rollback journal, the write-ahead log and the log's index.
std::string JournalOf(const std::string& file);
std::string LogOf(const std::string& file);
std::string LogIndexOf(const std::string& file);

// Whether the folder takes the name of file's journal: SQLite can change
// file in place only through it.
bool JournalFits(const std::string& file);

// What lies beside a document.

enum class FileState {
    Missing,
    // Not a regular file (a folder, a named pipe, a device), or one of the
    // files SQLite would open beside it is none (SideFileThatIsNoFile):
    // never opened, since opening it could block or read without end, and
    // SQLite opens nothing beside it through a symbolic link.
    NotAFile,
    // Read in place: nothing lies beside it that SQLite would take in, or
    // a log that another program's connection uses, which SQLite reads
    // under its own locks.
    Complete,
    // Its last write may not have completed: a rollback journal SQLite
    // would roll back, or a write-ahead log no other program uses, lies
    // beside it, or it keeps its content in such a log and none is there.
    // Reading it needs SQLite to write (to recover it). What SQLite passes
    // over (an empty journal, a zeroed header, the journal of a writer at
    // work) is no write cut off.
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
// a database file of that name (a journal it would roll back, but beside an
// empty database, which it removes; a log holding a complete transaction),
// or a log of a version SQLite does not know, which keeps it from opening
// the file at all (unreadable). Such a file may not go, nor stay beside
// another file put in file's place.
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
        // database, and would not take the file it leads to for the
        // document's.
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
// The first of the files beside file that is no regular file of its own (a
// symbolic link, a folder, a named pipe, a device, a socket); none when
// each is missing or one. Looks without following a link.
std::optional<SideFileInTheWay> SideFileThatIsNoFile(const std::string& file);

// The first of the files beside file that a save could not remove; none
// when all can be. Looks without changing anything.
std::optional<SideFileInTheWay> SideFileInTheWayOf(const std::string& file);

// The recovery copy.

// A private copy of a cut-off database file with its journal or log, in a
// folder of its own removed with the object (or, where the program is
// killed, at its next start), in which SQLite recovers the last complete
// content without touching the original. The journal or log is copied only
// as far as SQLite reads it, its blocks of zeros left holes. The copy of
// the database is as long as SQLite keeps the original and holds only what
// SQLite writes: SQLite reads every other page from the original
// (DocumentFileSystem::ReadThroughCopy), so nothing of the original is read
// that SQLite does not read, whatever its length. None is read through a
// symbolic link.
//
// The original is read only under SQLite's own shared lock on it, taken as
// SQLite takes it before anything is measured, and held for the copy's
// life: no other program rolls the journal back or commits meanwhile (it
// waits, as for any reader, and gives up), and none takes a log into the
// file, which needs the first read mark of the log's index to itself: the
// copy holds it shared where it may make or open the index (elsewhere,
// Moved). The locks belong to the descriptor the copy reads through (open
// file description locks): closing another descriptor of the file, or a
// connection of this process, lets none go.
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
        // The part of the journal or log that SQLite would read is larger
        // than any copied (DocumentBounds::LargestSideFileBytes), or the
        // journal counts more records than any sound one holds: refused
        // uncopied.
        SideFileTooLarge,
        // The temporary folder has no room for the copies and for what
        // SQLite writes as it completes them.
        NoRoom,
        // The disk failed a read or a write of the copying (EIO).
        DiskFailed,
        // A file could not be copied, or SQLite would not open the document
        // with what lies beside it (a log of a version it does not know).
        Failed,
        // Another program held the document past the operation's one wait
        // (DocumentWait): its lock for writing, or its lock of the log's
        // index by which it takes the log into the file.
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
    // user), a checkpoint may write the file as it is read through. Looks
    // at the document's identity and change counter, and its log's header
    // and the frame after what was copied of it, as they were when the
    // copy began; false where the copy read under a read mark.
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
    // Makes the copy's folder in the temporary folder, and holds its lock
    // for the copy's life; false where it cannot.
    bool MakeFolder();
    // Takes SQLite's shared lock on the original, and the first read mark
    // of its log's index where it keeps or may keep its content in a log,
    // then looks again whether it is cut off: false, with why_, where not.
    bool Hold(const std::string& file);
    // Removes the log's index that Hold made, where no other program may
    // have it open.
    void RemoveLogIndexMade();

    std::string folder_;
    std::unique_ptr<Detail::OpenFile> folderHeld_;
    std::string path_;
    Failure why_ = Failure::None;
    // The original, open and locked while SQLite reads the copy through to
    // it.
    std::unique_ptr<Detail::OpenFile> original_;
    // The original's log index, open and locked meanwhile, and where Hold
    // made it, its name, and the original open to write, through which the
    // index made is removed under the document's exclusive lock.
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

// Removes the folders of recovery copies that openings left in the
// temporary folder as they were killed: each of this user's that no
// running opening holds (a copy holds its folder's lock for its life), and
// nothing else. Called once at start-up.
void RemoveLeftoverRecoveryCopies();

// The save's file and the steps that put it in place.

// Why a save may not replace the file at path: 0 when it may, or when there
// is none (whether one can be made there is the folder's affair); otherwise
// the system's error: EISDIR for a folder, EACCES or EPERM for a file that
// may not be written (nobody may write a file without write permissions,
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
    // Gives the file the target's permissions, or a new file's when there
    // was no target, and puts it in the target's place in one step, then
    // flushes the folder, so that the target is either the old or the new
    // file. The caller has ended whatever SQLite kept beside the target.
    bool Replace();
    // The system's error of the step that failed last; ENOLCK when no file
    // made in the folder could be locked.
    int Error() const { return error_; }
    // Whether the file is gone from its name, in a folder still there,
    // before it was put in place: another program took it for one an ended
    // save left and removed it while it was written, where locks do not
    // keep one program from taking the lock another holds (a network folder
    // whose locks each computer keeps for itself).
    bool Removed() const;
    // The identity of the file, as it stands.
    std::optional<FileIdentity> Identity() const;
    // After Replace: whether the file in place has the permissions asked
    // for. A disk that keeps no permissions shows every file alike, so the
    // new file reads back as the old one did.
    bool PermissionsKept() const { return permissionsKept_; }

    // Whether name has the form of the files this class makes.
    static bool IsSaveFileName(const std::string& name);

    // Takes the lock of the save file open as fd, without waiting.
    // Exclusive, so fd is open for writing: a network folder whose locks
    // are made of the server's byte-range locks takes one only so. Held:
    // another holds it, or locks never take there. NotSupported: the disk
    // keeps no locks at all (no lock service), where no save of the
    // program can hold one nor take one from another. A test puts a
    // stand-in in its place.
    enum class Locked { Taken, Held, NotSupported };
    static Locked Lock(int fd);
    using Locking = Replaceable<SaveFile, Locked(int fd)>;

private:
    std::string target_;
    std::string path_;
    int fd_ = -1;
    // The permissions the file takes when it is put in place.
    unsigned mode_ = 0;
    bool replaced_ = false;
    bool permissionsKept_ = true;
    int error_ = 0;
};

// Removes the journal, log and log index beside file, and flushes the
// folder when one was there. 0 when none is left afterwards, otherwise the
// system's error for one that is.
int RemoveJournals(const std::string& file);
// Removes the log index beside file, which SQLite made as it opened the
// file's log for a save that then failed.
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
