// Saves and openings that meet a disk that stalls, fills up or may not be
// written: slow, never failed, for a stall; one message that says what
// stands in the way, the document as it was and the worksheet still marked
// changed, for the rest.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/syscall.h>

#include <cstddef>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "document/DocumentFiles.h"
#include "document/DocumentTestFiles.h"
#include "document/WorksheetDocument.h"
#include "model/DocumentLimits.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/FaultyDisk.h"
#include "support/OtherProgram.h"

namespace fs = std::filesystem;

namespace {

// Longer than SQLite's work on a document was ever allowed to take.
constexpr std::chrono::seconds Stall{6};

const std::string UnableToSave = "Error: Unable to save file.";
const std::string DiskError = "The disk reported an error.";
// A later table whose unique index two equal records break: a save that
// carries it undoes the index's part.
const std::string BrokenUniqueIndex =
    "CREATE TABLE Twice (a INTEGER); INSERT INTO Twice VALUES (1), (1); CREATE INDEX Once ON Twice (a); "
    "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = replace(sql, 'CREATE INDEX', "
    "'CREATE UNIQUE INDEX') WHERE name = 'Once'; PRAGMA writable_schema = OFF; ";

// How a save in a child process ended, as the child wrote it down.
std::string Outcome(const DocumentResult& result, const MainWindowModel& window)
{
    std::string outcome = result.ok ? "saved" : "not saved";
    outcome += window.ContentsChanged ? ", marked changed" : ", unmarked";
    for (const std::string& message : result.messages) outcome += "\n" + message;
    return outcome;
}

struct ChildEnd {
    // What the child wrote, and its wait status.
    std::string output;
    int status = -1;
};

// Runs body in a child process, for what may not be done to the test's own
// process (a file-size limit, another user, a system call refused), and
// returns what it returned. The child ends with status 0 unless something
// ended it first.
ChildEnd InChild(const std::function<std::string()>& body)
{
    OtherProgram child(
        [&body](const OtherProgram::Link& link) {
            std::string output;
            try {
                output = body();
            } catch (const std::exception& e) {
                output = std::string("exception: ") + e.what();
            }
            link.Write(output);
        },
        OtherProgram::Start::AtOnce);
    ChildEnd end;
    end.output = child.Output();
    end.status = child.Ended();
    return end;
}

// Sets or clears the append-only and immutable marks of a file or folder
// (chattr); false where the system or the user cannot.
bool Mark(const std::string& path, int marks)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = (flags & ~(FS_APPEND_FL | FS_IMMUTABLE_FL)) | marks;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// In the calling process from now on, changing a file's permissions fails
// as on a disk that refuses it; false where that cannot be arranged.
bool RefuseChangingPermissions()
{
#if defined(__x86_64__)
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmod, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmodat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_chmod, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
#else
    return false;
#endif
}

// Has the calling process, from now on, see the files as in a namespace of
// its own for users and mounts, which the system lets any process make
// unless it is switched off: the process is who it was, files of the users
// it does not know show as the system's overflow user, and what it mounts
// it alone sees. Empty when done, else why not.
std::string OwnUsersAndMounts()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "no namespace of its own";
    const auto put = [](const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        const bool put = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) ::close(fd);
        return put;
    };
    if (!put("/proc/self/setgroups", "deny") ||
        !put("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
        return "its users not mapped";
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "its mounts not its own";
    return {};
}

class SaveTroubleTest : public ::testing::Test {
protected:
    // A worksheet of count text items, each textBytes long, saved as a new
    // document at file.
    void MakeDocument(const std::string& file, int count, std::size_t textBytes)
    {
        window.SetDefaultPageValues();
        for (int i = 0; i < count; ++i) {
            auto record = ItemOf("Text");
            record.Item_1_Content = "<text>" + std::string(textBytes, static_cast<char>('a' + i % 26)) + "</text>";
            AddRecord(window, record);
        }
        ASSERT_TRUE(document.SaveAs_WorksheetToFile(window, file).ok);
    }

    // The window's document takes the file at file as another program (a
    // later version) left it, as an opening does: the save asks nothing.
    void Reopen(const std::string& file)
    {
        MainWindowModel opened;
        ASSERT_TRUE(document.WorksheetFile_Open(file, opened).ok);
    }

    // The save ended with the one message given, left the document and the
    // folder as they were, and the worksheet marked changed.
    void ExpectRefused(const DocumentResult& result, const std::string& file, const std::string& before,
                       std::size_t files, const std::string& message)
    {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.messages, std::vector<std::string>{message});
        EXPECT_TRUE(window.ContentsChanged);
        EXPECT_TRUE(ReadBytes(file) == before) << "the document changed";
        EXPECT_EQ(folder.FileCount(), files);
    }

    // The save failed, and left the document and the folder as they were.
    void ExpectUnchanged(const DocumentResult& saved, const std::string& file, const std::string& before)
    {
        EXPECT_FALSE(saved.ok);
        EXPECT_TRUE(ReadBytes(file) == before) << "the document changed";
        EXPECT_EQ(folder.FileCount(), 1u);
    }

    // Saves the worksheet again and again, the disk set up by fail for each
    // number of reads it lets through, until a save meets no refused read;
    // that save must go through, each before it be checked by refused. The
    // number of saves refused.
    int SavesAsReadsFail(const std::function<void(FaultyDisk& disk, int reads)>& fail,
                         const std::function<void(const DocumentResult& saved)>& refused)
    {
        int refusedSaves = 0;
        for (int reads = 0;; ++reads) {
            SCOPED_TRACE(reads);
            window.ContentsChanged = true;
            FaultyDisk disk;
            fail(disk, reads);
            const auto saved = document.Save_WorksheetToFile(window);
            if (disk.FailedReads() == 0) {
                EXPECT_TRUE(saved.ok);
                return refusedSaves;
            }
            ++refusedSaves;
            refused(saved);
            if (reads >= 1000) {
                ADD_FAILURE() << "a save still meets a refused read after 1000 reads";
                return refusedSaves;
            }
        }
    }

    // The number of rows the document at file opens with; -1 where it does
    // not open.
    static int RowsOnOpening(const std::string& file)
    {
        MainWindowModel reopened;
        if (!WorksheetDocument().WorksheetFile_Open(file, reopened).ok) return -1;
        return reopened.LB_WorksheetItems.ListCount();
    }

    TempFolder folder;
    MainWindowModel window;
    WorksheetDocument document;
};

// A network share that stalls, a slow stick or a laptop put to sleep while
// the rows are written make the save slow, not failed.
TEST_F(SaveTroubleTest, ASaveThatStallsLongerThanAnyBoundOnTimeCompletes)
{
    const std::string file = folder.File("Stalled.klvn");
    MakeDocument(file, 60, 200);
    AddRecord(window, ItemOf("Group"));
    window.ContentsChanged = true;

    FaultyDisk disk;
    disk.PauseAtNextLock(SQLITE_LOCK_RESERVED, Stall);
    const auto saved = document.Save_WorksheetToFile(window);
    EXPECT_EQ(disk.Pauses(), 1);
    ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_TRUE(saved.messages.empty());
    EXPECT_FALSE(window.ContentsChanged);

    EXPECT_EQ(RowsOnOpening(file), 61);
}

// Reading stalls the same way, and the document opens whole.
TEST_F(SaveTroubleTest, AnOpeningThatStallsLongerThanAnyBoundOnTimeCompletes)
{
    const std::string file = folder.File("Stalled.klvn");
    MakeDocument(file, 60, 200);

    FaultyDisk disk;
    disk.PauseAtNextLock(SQLITE_LOCK_SHARED, Stall);
    MainWindowModel reopened;
    const auto opened = WorksheetDocument().WorksheetFile_Open(file, reopened);
    EXPECT_EQ(disk.Pauses(), 1);
    ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    EXPECT_EQ(reopened.LB_WorksheetItems.ListCount(), 60);
}

// A disk that fills up or fails while the rows are written ends the save at
// once, with one message that says why, whatever number of rows was left.
TEST_F(SaveTroubleTest, ADiskThatFailsHalfWayEndsTheSaveWithOneMessageAndTheFileAsItWas)
{
    struct Case {
        int code;
        int systemError;
        const char* cause;
    };
    const Case cases[] = {
        {SQLITE_FULL, ENOSPC, "The disk is full."},
        {SQLITE_IOERR_WRITE, EDQUOT, "The disk is full."},
        {SQLITE_IOERR_WRITE, EIO, "The disk reported an error."},
        // A disk the system makes read-only after an error of its own.
        {SQLITE_IOERR_WRITE, EROFS, "The disk is read-only."},
        {SQLITE_IOERR_WRITE, EACCES, "The folder is read-only."},
        {SQLITE_IOERR_WRITE, EPERM, "The folder is read-only."},
        {SQLITE_READONLY, 0, "The file is read-only."},
    };
    const std::string file = folder.File("Large.klvn");
    // Larger than SQLite keeps in memory, so rows reach the disk before the end.
    MakeDocument(file, 40, 100'000);
    const std::string before = ReadBytes(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>changed</text>";
        window.ContentsChanged = true;
        FaultyDisk disk;
        disk.FailWritesAfter(3, c.code, c.systemError);
        const auto saved = document.Save_WorksheetToFile(window);
        EXPECT_GT(disk.FailedWrites(), 0);
        ExpectRefused(saved, file, before, 1, UnableToSave + " " + c.cause);
    }
}

// Only what the old file holds leaves a table of a later version out: a
// disk that fills up or fails while such a table is copied into the new
// file fails the save, as it does anywhere else, also where what the save
// writes after the table would still fit.
TEST_F(SaveTroubleTest, ADiskThatFailsWhileATableOfALaterVersionIsCopiedFailsTheSave)
{
    struct Case {
        int allowed;
        int code;
        int systemError;
        const char* cause;
        // Where set, only the writes past this many bytes of a file fail.
        std::int64_t mostBytes = -1;
    };
    // The worksheet takes a few writes and pages; the table hundreds.
    const Case cases[] = {
        {10, SQLITE_FULL, ENOSPC, "The disk is full."},
        {100, SQLITE_IOERR_WRITE, EIO, "The disk reported an error."},
        {0, SQLITE_FULL, ENOSPC, "The disk is full.", 256 * 1024},
    };
    const std::string file = folder.File("Later.klvn");
    MakeDocument(file, 2, 10);
    RunSql(file,
           "CREATE TABLE Later (Value BLOB); INSERT INTO Later SELECT randomblob(4000) FROM (WITH RECURSIVE "
           "n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 250) SELECT x FROM n)");
    Reopen(file);
    const std::string before = ReadBytes(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        window.ContentsChanged = true;
        FaultyDisk disk;
        if (c.mostBytes >= 0) disk.FailWritesPast(c.mostBytes, c.code, c.systemError);
        else disk.FailWritesAfter(c.allowed, c.code, c.systemError);
        const auto saved = document.Save_WorksheetToFile(window);
        EXPECT_GT(disk.FailedWrites(), 0);
        ExpectRefused(saved, file, before, 1, UnableToSave + " " + c.cause);
    }
}

// A disk that fails as the save opens the old document again, to copy a
// table of a later version from it, is named in plain words, not in
// SQLite's.
TEST_F(SaveTroubleTest, ADiskThatFailsAsTheOldDocumentIsOpenedAgainIsNamed)
{
    const std::string file = folder.File("Reopened.klvn");
    MakeDocument(file, 2, 10);
    RunSql(file, "CREATE TABLE Later (Value INTEGER); INSERT INTO Later VALUES (1)");
    Reopen(file);
    const std::string before = ReadBytes(file);
    window.ContentsChanged = true;
    FaultyDisk disk;
    // Its third opening attaches it to the save's connection; those before
    // read its tables and look at its schema.
    int opens = 0;
    disk.FailNextOpen([&](const std::string& path) { return path == file && ++opens == 3; }, SQLITE_CANTOPEN, EIO);
    const auto saved = document.Save_WorksheetToFile(window);
    EXPECT_EQ(disk.FailedOpens(), 1);
    ExpectRefused(saved, file, before, 1, UnableToSave + " " + DiskError);
}

// The new file is on disk before it takes the document's name, so that a
// power cut right after a save leaves the old document or the new one,
// never an empty or torn file in its place: a disk that refuses to flush
// the new file fails the save.
TEST_F(SaveTroubleTest, ADiskThatRefusesToFlushTheNewFileFailsTheSaveAndKeepsTheDocument)
{
    const std::string file = folder.File("Flushed.klvn");
    MakeDocument(file, 5, 100);
    const std::string before = ReadBytes(file);
    RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>changed</text>";
    window.ContentsChanged = true;

    {
        FaultyDisk disk;
        disk.FailSyncs(SQLITE_IOERR_FSYNC, EIO);
        const auto saved = document.Save_WorksheetToFile(window);
        EXPECT_GT(disk.FailedSyncs(), 0);
        ExpectRefused(saved, file, before, 1, UnableToSave + " " + DiskError);
    }

    // A disk that flushes has the new file flushed after its last write.
    FaultyDisk disk;
    ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
    std::vector<FaultyDisk::Event> events;
    for (const FaultyDisk::Event& event : disk.Events())
        if (DocumentFiles::SaveFile::IsSaveFileName(DocumentFiles::FileName(event.file))) events.push_back(event);
    ASSERT_FALSE(events.empty());
    EXPECT_FALSE(events.back().write) << "written after the last flush";
}

// The save file's first page, SQLite's header, is on disk before anything
// else of it is written: a save killed at any moment leaves a file that is
// empty or begins as an SQLite database, which the next save knows for one
// of its own and removes.
TEST_F(SaveTroubleTest, TheSaveFilesHeaderReachesTheDiskBeforeAnythingElseIsWritten)
{
    const std::string file = folder.File("Ordered.klvn");
    MakeDocument(file, 20, 10'000);
    AddRecord(window, ItemOf("Group"));

    FaultyDisk disk;
    ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
    std::vector<FaultyDisk::Event> events;
    for (const FaultyDisk::Event& event : disk.Events())
        if (DocumentFiles::SaveFile::IsSaveFileName(DocumentFiles::FileName(event.file))) events.push_back(event);
    const auto firstFlush = std::find_if(events.begin(), events.end(), [](const auto& e) { return !e.write; });
    ASSERT_NE(firstFlush, events.end());
    ASSERT_NE(firstFlush, events.begin()) << "flushed before the header was written";
    EXPECT_EQ(std::count_if(events.begin(), firstFlush, [](const auto& e) { return e.offset != 0; }), 0)
        << "written before the header reached the disk";
    EXPECT_GT(std::count_if(firstFlush, events.end(), [](const auto& e) { return e.write; }), 20);
}

// A file or folder that may not be written, or a folder where the file
// should be, is named in one message before anything is written.
TEST_F(SaveTroubleTest, WhatMayNotBeWrittenIsNamedInOneMessage)
{
    const std::string file = folder.File("Kept.klvn");
    MakeDocument(file, 3, 10);
    window.ContentsChanged = true;
    const std::string before = ReadBytes(file);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);

    // Saved in place, and chosen in Save As from another worksheet.
    ExpectRefused(document.Save_WorksheetToFile(window), file, before, 1, UnableToSave + " The file is read-only.");
    WorksheetDocument other;
    ExpectRefused(other.SaveAs_WorksheetToFile(window, file), file, before, 1,
                  UnableToSave + " The file is read-only.");
    EXPECT_FALSE(other.HasFile());

    fs::create_directory(folder.File("Taken.klvn"));
    const auto taken = other.SaveAs_WorksheetToFile(window, folder.File("Taken.klvn"));
    EXPECT_EQ(taken.messages, std::vector<std::string>{UnableToSave + " A folder has that name."});
    const auto missing = other.SaveAs_WorksheetToFile(window, folder.File("Gone/New.klvn"));
    EXPECT_EQ(missing.messages, std::vector<std::string>{UnableToSave + " The folder no longer exists."});

    // The superuser writes into any folder.
    if (::geteuid() != 0) {
        const std::string closed = folder.File("Closed");
        fs::create_directory(closed);
        ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
        const auto refused = other.SaveAs_WorksheetToFile(window, closed + "/New.klvn");
        EXPECT_EQ(refused.messages, std::vector<std::string>{UnableToSave + " The folder is read-only."});
        EXPECT_TRUE(fs::is_empty(closed));
    }
    EXPECT_TRUE(window.ContentsChanged);
    EXPECT_FALSE(other.HasFile());

    // A journal beside a document in a folder that may not be written, which
    // the save could not remove. The superuser writes into any folder: there
    // the save runs as another user.
    const std::string shut = folder.File("Shut");
    fs::create_directory(shut);
    const std::string inShut = shut + "/Kept.klvn";
    MakeDocument(inShut, 2, 10);
    WriteBytes(inShut + "-journal", "");
    ASSERT_EQ(::chmod(inShut.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.File("").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shut.c_str(), 0555), 0);
    const ChildEnd end = InChild([&] {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            return std::string("no other user");
        window.ContentsChanged = true;
        return Outcome(WorksheetDocument().SaveAs_WorksheetToFile(window, inShut), window);
    });
    ASSERT_EQ(::chmod(shut.c_str(), 0755), 0);
    ASSERT_TRUE(WIFEXITED(end.status));
    EXPECT_EQ(end.output, "not saved, marked changed\n" + UnableToSave +
                              " \"Kept.klvn-journal\" beside the document cannot be removed. The folder is read-only.");

    // Writable again, it saves.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_TRUE(document.Save_WorksheetToFile(window).ok);
}

// A save under a file-size limit (ulimit -f, as on some shared machines)
// that the new file would pass: one message, the document as it was, and
// the program still running with its worksheets.
TEST_F(SaveTroubleTest, ASaveBeyondTheFileSizeLimitEndsWithOneMessageAndTheProgramRunning)
{
    const std::string file = folder.File("Limited.klvn");
    MakeDocument(file, 3, 10);
    const std::string before = ReadBytes(file);
    RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>" + std::string(1 << 20, 'x') + "</text>";
    window.ContentsChanged = true;

    const ChildEnd end = InChild([this] {
        DocumentFiles::KeepRunningAtFileSizeLimit();
        const rlimit limit{256 * 1024, 256 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
        return Outcome(document.Save_WorksheetToFile(window), window);
    });
    ASSERT_TRUE(WIFEXITED(end.status)) << "ended by signal " << WTERMSIG(end.status);
    EXPECT_EQ(end.output,
              "not saved, marked changed\n" + UnableToSave + " The file would be larger than the system allows.");
    EXPECT_TRUE(ReadBytes(file) == before) << "the document changed";
    EXPECT_EQ(folder.FileCount(), 1u);
}

// A disk that fails a read is named as such, not as a damaged document:
// wherever an opening, or a save reading the old document, meets it.
TEST_F(SaveTroubleTest, AReadThatTheDiskRefusesIsNamedAsTheDisksError)
{
    const std::string file = folder.File("Unreadable.klvn");
    MakeDocument(file, 12, 3000);
    // A table of a later version, copied by the save from the old file.
    RunSql(file, "CREATE TABLE Later (Value BLOB); INSERT INTO Later VALUES (randomblob(20000))");
    Reopen(file);
    const std::string before = ReadBytes(file);

    int refusedOpenings = 0;
    for (int reads = 0;; ++reads) {
        SCOPED_TRACE(reads);
        FaultyDisk disk;
        disk.FailReadsAfter(file, reads, SQLITE_IOERR_CORRUPTFS, EIO);
        MainWindowModel opened;
        const auto result = WorksheetDocument().WorksheetFile_Open(file, opened);
        if (disk.FailedReads() == 0) {
            EXPECT_TRUE(result.ok);
            break;
        }
        if (result.ok) continue;
        ++refusedOpenings;
        EXPECT_EQ(result.messages, std::vector<std::string>{DiskError});
        ASSERT_LT(reads, 1000);
    }
    EXPECT_GT(refusedOpenings, 5);

    RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>changed</text>";
    const int refusedSaves = SavesAsReadsFail(
        [&](FaultyDisk& disk, int reads) { disk.FailReadsAfter(file, reads, SQLITE_IOERR_CORRUPTFS, EIO); },
        [&](const DocumentResult& saved) { ExpectRefused(saved, file, before, 1, UnableToSave + " " + DiskError); });
    EXPECT_GT(refusedSaves, 5);
}

// A file that the system keeps this process from replacing although it may
// write it: another user's in a shared folder, or one marked append-only or
// immutable, or in a folder so marked, or one so marked beside it. Named for
// what it is before the new file is built.
TEST_F(SaveTroubleTest, AFileThatMayNotBeReplacedIsNamedBeforeAnythingIsWritten)
{
    enum class Marked { File, Folder, Journal };
    struct Case {
        const char* name;
        Marked marked;
        int marks;
        const char* cause;
    };
    const Case cases[] = {
        {"Appended.klvn", Marked::File, FS_APPEND_FL, "The file is protected against changes."},
        {"Immutable.klvn", Marked::File, FS_IMMUTABLE_FL, "The file is protected against changes."},
        {"InAppendedFolder.klvn", Marked::Folder, FS_APPEND_FL, "The folder is protected against changes."},
        // A journal beside the document, which the save would remove.
        {"Journaled.klvn", Marked::Journal, FS_IMMUTABLE_FL,
         "\"Journaled.klvn-journal\" beside the document cannot be removed. The file is protected against changes."},
    };
    std::string notTried;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string guarded = folder.File(std::string("Guarded-") + c.name);
        std::filesystem::create_directory(guarded);
        const std::string file = guarded + "/" + c.name;
        MakeDocument(file, 2, 10);
        if (c.marked == Marked::Journal) WriteBytes(file + "-journal", "");
        window.ContentsChanged = true;
        const std::string before = ReadBytes(file);
        const std::string marked = c.marked == Marked::Folder ? guarded
                                   : c.marked == Marked::File ? file
                                                              : file + "-journal";
        if (!Mark(marked, c.marks)) {
            notTried += std::string(notTried.empty() ? "" : ", ") + c.name + " (no such mark can be set here)";
            continue;
        }
        const auto saved = document.Save_WorksheetToFile(window);
        const bool cleared = Mark(marked, 0);
        ASSERT_TRUE(cleared);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.messages, std::vector<std::string>{UnableToSave + " " + c.cause});
        EXPECT_TRUE(window.ContentsChanged);
        EXPECT_TRUE(ReadBytes(file) == before) << "the document changed";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(guarded), {}), c.marked == Marked::Journal ? 2 : 1);
    }

    // Another user's file in a folder everyone writes into, as /tmp: the
    // superuser may replace it, so the save runs as another user.
    if (::geteuid() != 0) {
        notTried += std::string(notTried.empty() ? "" : ", ") +
                    "Theirs.klvn (another user's file needs the superuser to make)";
        GTEST_SKIP() << "Not tried: " << notTried;
    }
    ASSERT_EQ(::chmod(folder.File("").c_str(), 0755), 0);
    const std::string shared = folder.File("Shared");
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string file = shared + "/Theirs.klvn";
    MakeDocument(file, 2, 10);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    window.ContentsChanged = true;
    const std::string before = ReadBytes(file);
    const ChildEnd end = InChild([this] {
        constexpr uid_t nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) return std::string("no other user");
        return Outcome(document.Save_WorksheetToFile(window), window);
    });
    ASSERT_TRUE(WIFEXITED(end.status));
    EXPECT_EQ(end.output, "not saved, marked changed\n" + UnableToSave + " The file belongs to another user.");
    EXPECT_TRUE(ReadBytes(file) == before) << "the document changed";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(shared), {}), 1);
    if (!notTried.empty()) GTEST_SKIP() << "Not tried: " << notTried;
}

// Whether a file may be replaced is asked as the system answers it: a file
// this user may not write is read-only, though others may write it; in a
// folder everyone writes into (as /tmp) only the file's owner, the folder's
// owner and the superuser replace a file, and in any other folder anyone who
// may write into it; and a folder in the file's place is named a folder,
// wherever it stands. The files of another user need the superuser to make,
// and the saves then run as another user but for the superuser's own.
TEST_F(SaveTroubleTest, AFileIsReplacedByWhomTheSystemLetsReplaceIt)
{
    if (::geteuid() != 0) GTEST_SKIP() << "files of another user need the superuser to make";
    constexpr uid_t Superuser = 0;
    constexpr uid_t Someone = 65534;
    const std::string saved = "saved, unmarked";
    const std::string refused = "not saved, marked changed\n" + UnableToSave;
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        // A folder in the file's place, else a document of these.
        bool folderInItsPlace;
        uid_t fileOwner;
        mode_t fileMode;
        uid_t saver;
        std::string outcome;
    };
    const Case cases[] = {
        {"ReadOnlyToThem", 0777, Superuser, false, Superuser, 0464, Someone, refused + " The file is read-only."},
        {"WritableInAFolderOfAll", 0777, Superuser, false, Superuser, 0666, Someone, saved},
        {"OwnInAShared", 01777, Superuser, false, Someone, 0644, Someone, saved},
        {"TheirsInOwnShared", 01777, Someone, false, Superuser, 0666, Someone, saved},
        {"TheirsToTheSuperuser", 01777, Someone, false, Someone, 0644, Superuser, saved},
        {"AFolderInAShared", 01777, Superuser, true, Superuser, 0777, Someone,
         refused + " A folder has that name.\n" + refused + " A folder has that name."},
    };
    ASSERT_EQ(::chmod(folder.File("").c_str(), 0755), 0);
    window.SetDefaultPageValues();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string place = folder.File(c.name);
        fs::create_directory(place);
        const std::string file = place + "/Document.klvn";
        if (c.folderInItsPlace) fs::create_directory(file);
        else ASSERT_TRUE(WorksheetDocument().SaveAs_WorksheetToFile(window, file).ok);
        ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chown(place.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(place.c_str(), c.folderMode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        const ChildEnd end = InChild([&] {
            if (c.saver != Superuser &&
                (::setgroups(0, nullptr) != 0 || ::setgid(c.saver) != 0 || ::setuid(c.saver) != 0))
                return std::string("no other user");
            window.ContentsChanged = true;
            std::string outcome = Outcome(WorksheetDocument().SaveAs_WorksheetToFile(window, file), window);
            // Save As names what is no file before it asks who may replace
            // it; a save to the document's own name meets the folder there.
            if (c.folderInItsPlace) {
                WorksheetDocument document;
                document.theWorksheetDBFilePath = file;
                window.ContentsChanged = true;
                outcome += "\n" + Outcome(document.Save_WorksheetToFile(window), window);
            }
            return outcome;
        });
        ASSERT_TRUE(WIFEXITED(end.status));
        EXPECT_EQ(end.output, c.outcome);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.outcome == saved) << "replaced or kept";
        // The superuser's save leaves the document its owner's, who could
        // no longer write it else.
        if (c.saver == Superuser) {
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
        }
    }
}

// Another user's file in a shared folder, and one beside the document
// there, are named so also where the tests do not run as the superuser,
// who could make such a file: this process sees one of the system's files
// (its list of users, which only the superuser writes) mounted, for it
// alone, over files of its own in the system's temporary folder. The
// superuser may replace any file, so where the tests run as the superuser
// the saves run as another user.
TEST_F(SaveTroubleTest, AnotherUsersFileInASharedFolderIsNamedAlsoWithoutTheSuperuser)
{
    MakeDocument(folder.File("Mine.klvn"), 2, 10);
    const std::string bytes = ReadBytes(folder.File("Mine.klvn"));
    const ChildEnd end = InChild([&]() -> std::string {
        // Not the overflow user (65534), whose files those of the users
        // the namespace does not know would seem to be.
        constexpr uid_t Someone = 54321;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Someone) != 0 || ::setuid(Someone) != 0 ||
                                 ::prctl(PR_SET_DUMPABLE, 1) != 0))
            return "no other user";
        if (const std::string why = OwnUsersAndMounts(); !why.empty()) return "cannot be arranged: " + why;
        const std::string theirs = "/etc/passwd";
        const std::string shared = std::filesystem::temp_directory_path().string();
        struct stat st {};
        if (::stat(shared.c_str(), &st) != 0 || (st.st_mode & S_ISVTX) == 0 || st.st_uid == ::geteuid() ||
            ::stat(theirs.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid == ::geteuid())
            return "cannot be arranged: no shared folder or file of another user";
        std::string document = shared + "/kalvon-shared-XXXXXX.klvn";
        std::string target = shared + "/kalvon-theirs-XXXXXX.klvn";
        for (std::string* file : {&document, &target}) {
            const int fd = ::mkstemps(file->data(), 5);
            if (fd < 0) return "cannot be arranged: no file of its own";
            ::close(fd);
        }
        WriteBytes(document, bytes);
        const std::string journal = document + "-journal";
        WriteBytes(journal, "");
        std::string outcome;
        if (::mount(theirs.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
            ::mount(theirs.c_str(), journal.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            window.ContentsChanged = true;
            outcome = Outcome(WorksheetDocument().SaveAs_WorksheetToFile(window, target), window) + "\n" +
                      Outcome(WorksheetDocument().SaveAs_WorksheetToFile(window, document), window);
            // The random part of the document's name, as the test names it.
            const std::string name = std::filesystem::path(document).filename().string();
            for (std::size_t at; (at = outcome.find(name)) != std::string::npos;)
                outcome.replace(at, name.size(), "Shared.klvn");
        } else {
            outcome = "cannot be arranged: no mount of its own";
        }
        for (const std::string& file : {target, journal}) ::umount2(file.c_str(), MNT_DETACH);
        for (const std::string& file : {target, journal, document}) ::unlink(file.c_str());
        return outcome;
    });
    ASSERT_TRUE(WIFEXITED(end.status));
    if (end.output.starts_with("cannot be arranged")) GTEST_SKIP() << end.output;
    EXPECT_EQ(end.output, "not saved, marked changed\n" + UnableToSave +
                              " The file belongs to another user.\nnot saved, marked changed\n" + UnableToSave +
                              " \"Shared.klvn-journal\" beside the document cannot be removed. The file belongs to "
                              "another user.");
}

// A disk that refuses to set permissions: a document others could read
// would be readable by its owner alone, which the save says once it has
// completed. A disk that keeps no permissions shows every file alike, so
// there the new file reads back as the old one did and nothing is said.
TEST_F(SaveTroubleTest, PermissionsThatCouldNotBeKeptAreNamedAfterTheSave)
{
    struct Case {
        mode_t mode;
        const char* outcome;
    };
    const Case cases[] = {
        {0664, "saved, unmarked\nThe document was saved, but its permissions could not be kept."},
        {0600, "saved, unmarked"},
    };
    const std::string file = folder.File("Shared.klvn");
    MakeDocument(file, 2, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The save before was made in another process.
        Reopen(file);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>" + std::to_string(c.mode) + "</text>";
        window.ContentsChanged = true;
        const ChildEnd end = InChild([this] {
            // A new file is made readable by its owner alone.
            ::umask(077);
            if (!RefuseChangingPermissions()) return std::string("cannot refuse");
            return Outcome(document.Save_WorksheetToFile(window), window);
        });
        ASSERT_TRUE(WIFEXITED(end.status));
        if (end.output == "cannot refuse") GTEST_SKIP() << "system calls cannot be refused here";
        EXPECT_EQ(end.output, c.outcome);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
        EXPECT_EQ(RowRecordAt(reopened.LB_WorksheetItems, 0)->Item_1_Content,
                  "<text>" + std::to_string(c.mode) + "</text>");
    }
}

// What the next opening would refuse is never written: a value longer in
// its stored form than a document holds, texts longer in all, or more items
// than it holds.
TEST_F(SaveTroubleTest, WhatADocumentCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    const std::string file = folder.File("Bounded.klvn");
    MakeDocument(file, 3, 10);
    const std::string before = ReadBytes(file);
    const std::string tooLong = UnableToSave + " The text is too long for a document. Please shorten it.";
    const std::size_t bound = DocumentLimits::MaxValueBytes;
    const RowRecordPtr record = RowRecordAt(window.LB_WorksheetItems, 1);

    record->Item_2_Content = std::string(bound + 1, 'x');
    window.ContentsChanged = true;
    ExpectRefused(document.Save_WorksheetToFile(window), file, before, 1, tooLong);
    // Quotes are stored as markers four times as long.
    record->Item_2_Content.clear();
    record->Type = std::string(bound / 4 + 1, '"');
    ExpectRefused(document.Save_WorksheetToFile(window), file, before, 1, tooLong);
    // Nor as a new file.
    const auto savedAs = WorksheetDocument().SaveAs_WorksheetToFile(window, folder.File("New.klvn"));
    EXPECT_EQ(savedAs.messages, std::vector<std::string>{tooLong});
    EXPECT_EQ(folder.FileCount(), 1u);

    // The largest value a document holds is written and opens again.
    record->Type = std::string(bound / 4, '"');
    ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
    EXPECT_TRUE(RowRecordAt(reopened.LB_WorksheetItems, 1)->Type == record->Type);

    // A value of the settings row is held to the same bound.
    const std::string saved = ReadBytes(file);
    const std::string mode = window.LayoutMode;
    window.LayoutMode = std::string(bound + 1, 'c');
    window.ContentsChanged = true;
    ExpectRefused(document.Save_WorksheetToFile(window), file, saved, 1, tooLong);
    window.LayoutMode = mode;

    // Nor texts longer in all than an opening takes: 33 of the longest
    // quotes, neither in place nor as a new file.
    {
        MainWindowModel texts;
        texts.SetDefaultPageValues();
        auto quoted = ItemOf("Text");
        quoted.Type = std::string(bound / 4, '\'');
        for (int i = 0; i < 33; ++i) AddRecord(texts, quoted);
        texts.ContentsChanged = true;
        const std::string atMost = UnableToSave + " A document holds at most 512 MB of text.";
        EXPECT_EQ(document.Save_WorksheetToFile(texts).messages, std::vector<std::string>{atMost});
        EXPECT_TRUE(ReadBytes(file) == saved);
        EXPECT_EQ(WorksheetDocument().SaveAs_WorksheetToFile(texts, folder.File("Texts.klvn")).messages,
                  std::vector<std::string>{atMost});
        EXPECT_EQ(folder.FileCount(), 1u);
    }

    while (window.LB_WorksheetItems.ListCount() <= DocumentLimits::MaxItems) AddRecord(window, ItemOf("Group"));
    window.ContentsChanged = true;
    ExpectRefused(document.Save_WorksheetToFile(window), file, saved, 1,
                  UnableToSave + " A document holds at most 10,000 items.");
}

// A save ended by a kill while it writes its file (the session closed, the
// system out of memory) leaves the file behind; the next save into the
// folder that completes removes it, whatever moment the kill came at: here
// the system kills the save as its file passes a size.
TEST_F(SaveTroubleTest, ASaveKilledWhileItWritesLeavesNothingThatTheNextSaveKeeps)
{
    const std::string file = folder.File("Killed.klvn");
    // Larger than SQLite keeps in memory, so rows reach the file before the
    // commit.
    MakeDocument(file, 40, 100'000);
    const std::string before = ReadBytes(file);
    for (const rlim_t size : {rlim_t{1000}, rlim_t{64 * 1024}, rlim_t{2 * 1024 * 1024}}) {
        SCOPED_TRACE(size);
        RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>" + std::to_string(size) + "</text>";
        window.ContentsChanged = true;
        const ChildEnd end = InChild([&] {
            // Killed at the size, without a core dump.
            ::prctl(PR_SET_DUMPABLE, 0);
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{size, size};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no limit");
            return Outcome(document.Save_WorksheetToFile(window), window);
        });
        ASSERT_TRUE(WIFSIGNALED(end.status)) << end.output;
        EXPECT_EQ(WTERMSIG(end.status), SIGXFSZ);
        EXPECT_TRUE(ReadBytes(file) == before) << "the document changed";
    }
    EXPECT_EQ(folder.FileCount(), 4u);

    const auto saved = document.Save_WorksheetToFile(window);
    ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_EQ(folder.FileCount(), 1u);
    EXPECT_EQ(RowsOnOpening(file), 40);
}

// Where locks never take, every file a save makes is removed again before
// it tries another name, and the save says why it could not write.
TEST_F(SaveTroubleTest, WhereLocksNeverTakeASaveLeavesNoFileAndSaysSo)
{
    const std::string file = folder.File("Unlocked.klvn");
    MakeDocument(file, 2, 10);
    const std::string before = ReadBytes(file);
    window.ContentsChanged = true;
    int tries = 0;
    const DocumentFiles::SaveFile::Locking::Guard never([&](int) {
        ++tries;
        return DocumentFiles::SaveFile::Locked::Held;
    });
    const std::string cannotLock = UnableToSave + " Files in this folder cannot be locked.";
    ExpectRefused(document.Save_WorksheetToFile(window), file, before, 1, cannotLock);
    EXPECT_GT(tries, 1);
    const auto savedAs = WorksheetDocument().SaveAs_WorksheetToFile(window, folder.File("New.klvn"));
    EXPECT_EQ(savedAs.messages, std::vector<std::string>{cannotLock});
    EXPECT_EQ(folder.FileCount(), 1u);
}

// A disk with no lock service keeps no locks for anyone: a save writes its
// file unlocked, as no other save's clean-up can take that file's lock, and
// the clean-up leaves what it cannot lock.
TEST_F(SaveTroubleTest, WhereTheDiskKeepsNoLocksASaveStillCompletes)
{
    const std::string file = folder.File("NoLockService.klvn");
    MakeDocument(file, 2, 10);
    AddRecord(window, ItemOf("Group"));
    const std::string leftover = folder.File(".kalvon-000000000000");
    WriteBytes(leftover, "");
    ASSERT_EQ(::chmod(leftover.c_str(), 0600), 0);
    const DocumentFiles::SaveFile::Locking::Guard noLocks(
        [](int) { return DocumentFiles::SaveFile::Locked::NotSupported; });
    const auto saved = document.Save_WorksheetToFile(window);
    ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_TRUE(fs::exists(leftover));
    EXPECT_EQ(folder.FileCount(), 2u);
    EXPECT_EQ(RowsOnOpening(file), 3);
}

// Until a save has locked its new file, the file is empty and free like
// one that an ended save left, and another save's clean-up in the same
// folder may remove it: the save finds its file gone from the name and
// makes another.
TEST_F(SaveTroubleTest, ASaveFileRemovedBeforeItIsLockedIsMadeAgain)
{
    const std::string file = folder.File("Shared.klvn");
    MakeDocument(file, 2, 10);
    AddRecord(window, ItemOf("Group"));
    bool cleanedUp = false;
    bool removedBeforeLocked = false;
    const DocumentFiles::SaveFile::Locking::Guard cleanUpFirst([&](int fd) {
        if (!cleanedUp) {
            cleanedUp = true;
            DocumentFiles::RemoveLeftoverSaveFiles(folder.File(""));
            struct stat st {};
            removedBeforeLocked = ::fstat(fd, &st) == 0 && st.st_nlink == 0;
        }
        return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? DocumentFiles::SaveFile::Locked::Taken
                                                   : DocumentFiles::SaveFile::Locked::Held;
    });
    const auto saved = document.Save_WorksheetToFile(window);
    EXPECT_TRUE(removedBeforeLocked);
    ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_EQ(folder.FileCount(), 1u);
    EXPECT_EQ(RowsOnOpening(file), 3);
}

// A save file removed before it was locked may have its name taken at once
// by another save's new file: the save leaves that file alone (nothing of
// its own is written there) and makes another.
TEST_F(SaveTroubleTest, ASaveFileWhoseNameAnotherSaveTookBeforeItWasLockedIsMadeAgain)
{
    const std::string file = folder.File("Shared.klvn");
    MakeDocument(file, 2, 10);
    AddRecord(window, ItemOf("Group"));
    bool taken = false;
    int another = -1;
    const DocumentFiles::SaveFile::Locking::Guard takenFirst([&](int fd) {
        if (!taken) {
            taken = true;
            std::string name;
            for (const auto& entry : std::filesystem::directory_iterator(folder.File("")))
                if (DocumentFiles::SaveFile::IsSaveFileName(entry.path().filename().string()))
                    name = entry.path().string();
            DocumentFiles::RemoveLeftoverSaveFiles(folder.File(""));
            another = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        }
        return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? DocumentFiles::SaveFile::Locked::Taken
                                                   : DocumentFiles::SaveFile::Locked::Held;
    });
    const auto saved = document.Save_WorksheetToFile(window);
    ASSERT_GE(another, 0);
    ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    struct stat st {};
    EXPECT_EQ(::fstat(another, &st), 0);
    EXPECT_EQ(st.st_size, 0);
    ::close(another);
    EXPECT_EQ(RowsOnOpening(file), 3);
}

// A save file's name may lead to another file between its opening and its
// removal (another save's clean-up removed it, and another save made its
// new file under the name): neither the save that gives its file up nor the
// clean-up removes that other file.
TEST_F(SaveTroubleTest, NoSaveFileIsRemovedThroughANameAnotherFileTookSince)
{
    const std::string file = folder.File("Shared.klvn");
    MakeDocument(file, 2, 10);
    const std::string another = folder.File("Another.klvn");
    // Puts another file under the name of the save file open as fd.
    const auto takeName = [&](int fd) {
        for (const auto& entry : fs::directory_iterator(folder.File(""))) {
            struct stat named {};
            struct stat opened {};
            if (DocumentFiles::SaveFile::IsSaveFileName(entry.path().filename().string()) &&
                ::stat(entry.path().c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 &&
                named.st_ino == opened.st_ino) {
                WriteBytes(another, "another save's file");
                ASSERT_EQ(::rename(another.c_str(), entry.path().c_str()), 0);
                return;
            }
        }
        FAIL() << "no save file open";
    };
    const auto countOthers = [&] {
        int others = 0;
        for (const auto& entry : fs::directory_iterator(folder.File("")))
            if (DocumentFiles::SaveFile::IsSaveFileName(entry.path().filename().string()) &&
                ReadBytes(entry.path().string()) == "another save's file")
                ++others;
        return others;
    };
    {
        SCOPED_TRACE("a save whose file another save's clean-up holds");
        bool first = true;
        const DocumentFiles::SaveFile::Locking::Guard heldOnce([&](int fd) {
            if (!std::exchange(first, false)) return DocumentFiles::SaveFile::Locked::Taken;
            takeName(fd);
            return DocumentFiles::SaveFile::Locked::Held;
        });
        AddRecord(window, ItemOf("Group"));
        const auto saved = document.Save_WorksheetToFile(window);
        ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
        EXPECT_EQ(countOthers(), 1);
    }
    {
        SCOPED_TRACE("a clean-up");
        for (const auto& entry : fs::directory_iterator(folder.File("")))
            if (DocumentFiles::SaveFile::IsSaveFileName(entry.path().filename().string())) fs::remove(entry.path());
        const std::string leftover = folder.File(".kalvon-000000000000");
        WriteBytes(leftover, "");
        ASSERT_EQ(::chmod(leftover.c_str(), 0600), 0);
        const DocumentFiles::SaveFile::Locking::Guard takenMeanwhile([&](int fd) {
            takeName(fd);
            return DocumentFiles::SaveFile::Locked::Taken;
        });
        DocumentFiles::RemoveLeftoverSaveFiles(folder.File(""));
        EXPECT_EQ(countOthers(), 1);
    }
}

// Where one program's lock does not keep another from taking it (a network
// folder whose locks each computer keeps for itself), another program's
// clean-up may remove the file a save is writing, even before SQLite opens
// it: the save says so, and the document stays as it was.
TEST_F(SaveTroubleTest, ASaveWhoseFileAnotherProgramRemovedSaysSo)
{
    const std::string file = folder.File("Network.klvn");
    MakeDocument(file, 2, 10);
    const std::string before = ReadBytes(file);
    RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>changed</text>";
    const DocumentFiles::SaveFile::Locking::Guard excludingNothing(
        [](int) { return DocumentFiles::SaveFile::Locked::Taken; });
    const auto cleanUp = [this] { DocumentFiles::RemoveLeftoverSaveFiles(folder.File("")); };
    const std::pair<const char*, std::function<void(FaultyDisk&)>> moments[] = {
        {"as SQLite opens it",
         [&](FaultyDisk& disk) {
             disk.RunAtNextOpen(
                 [](const std::string& path) {
                     return DocumentFiles::SaveFile::IsSaveFileName(fs::path(path).filename().string());
                 },
                 cleanUp);
         }},
        {"as the save begins to write it",
         [&](FaultyDisk& disk) { disk.RunAtNextLock(SQLITE_LOCK_RESERVED, cleanUp); }},
    };
    for (const auto& [moment, arrange] : moments) {
        SCOPED_TRACE(moment);
        window.ContentsChanged = true;
        FaultyDisk disk;
        arrange(disk);
        ExpectRefused(document.Save_WorksheetToFile(window), file, before, 1,
                      UnableToSave + " Another program removed the file being written. The document is unchanged.");
    }
    // The folder itself moved away as the save began to write: named as the
    // folder gone, not as the file removed.
    const std::string moved = folder.File("").substr(0, folder.File("").size() - 1) + "-moved";
    window.ContentsChanged = true;
    DocumentResult saved;
    {
        FaultyDisk disk;
        disk.RunAtNextLock(SQLITE_LOCK_RESERVED, [&] { fs::rename(folder.File(""), moved); });
        saved = document.Save_WorksheetToFile(window);
    }
    fs::rename(moved, folder.File(""));
    EXPECT_EQ(saved.messages, std::vector<std::string>{UnableToSave + " The folder no longer exists."});
    EXPECT_TRUE(ReadBytes(file) == before) << "the document changed";
}

// What another program puts beside the document while the save writes, in
// the place of a journal the save would remove, is named as it is found
// before the document is replaced, which stays as it was.
TEST_F(SaveTroubleTest, WhatIsPutBesideTheDocumentWhileASaveWritesIsNamed)
{
    const std::string file = folder.File("Beside.klvn");
    MakeDocument(file, 2, 10);
    const std::string before = ReadBytes(file);
    RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>changed</text>";
    window.ContentsChanged = true;
    DocumentResult saved;
    {
        FaultyDisk disk;
        disk.RunAtNextLock(SQLITE_LOCK_RESERVED, [&] { fs::create_directory(file + "-journal"); });
        saved = document.Save_WorksheetToFile(window);
    }
    ExpectRefused(
        saved, file, before, 2,
        UnableToSave + " \"Beside.klvn-journal\" beside the document cannot be removed. A folder has that name.");
}

// A read of the old document refused otherwise than as damage (the file
// locked by another program, or taken from this one as the save reads it)
// fails the save, as a disk's error does: the tables of a later version it
// was copying are never left out of a save that goes through. Wherever the
// refusal comes, an index being undone, as one whose rule a record breaks
// is, included; a lock refused is said in the program's words.
TEST_F(SaveTroubleTest, AReadRefusedAsLockedOrForbiddenFailsTheSave)
{
    const std::string file = folder.File("Refused.klvn");
    MakeDocument(file, 4, 100);
    RunSql(file, "CREATE TABLE Later (Value BLOB); INSERT INTO Later VALUES (randomblob(20000)); " + BrokenUniqueIndex);
    const std::string before = ReadBytes(file);
    RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>changed</text>";
    for (const int code : {SQLITE_BUSY, SQLITE_LOCKED, SQLITE_READONLY, SQLITE_CANTOPEN, SQLITE_PERM}) {
        SCOPED_TRACE(code);
        WriteBytes(file, before);
        Reopen(file);
        const bool held = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        const int refusedSaves = SavesAsReadsFail(
            [&](FaultyDisk& disk, int reads) { disk.FailReadsAfter(file, reads, code, EACCES); },
            [&](const DocumentResult& saved) {
                ExpectUnchanged(saved, file, before);
                // Wherever a lock is refused, the save says why under its
                // heading, never in SQLite's words ("database is locked").
                if (!held) return;
                ASSERT_EQ(saved.messages.size(), 1u);
                EXPECT_TRUE(saved.messages[0].starts_with(UnableToSave + " ")) << saved.messages[0];
                EXPECT_EQ(saved.messages[0].find("locked"), std::string::npos) << saved.messages[0];
            });
        EXPECT_GT(refusedSaves, 5);
    }
}

// A read of the new file that the disk fails fails the save wherever it
// comes, as SQLite reads the new file's schema again after a part it undid
// (an index whose rule a record breaks) included: the parts after it are
// never left out of a save that goes through.
TEST_F(SaveTroubleTest, AReadOfTheNewFileThatTheDiskFailsFailsTheSave)
{
    const std::string file = folder.File("Undone.klvn");
    MakeDocument(file, 4, 100);
    RunSql(file, BrokenUniqueIndex + "CREATE TABLE Later (Value TEXT); INSERT INTO Later VALUES ('kept')");
    Reopen(file);
    const std::string before = ReadBytes(file);
    RowRecordAt(window.LB_WorksheetItems, 0)->Item_1_Content = "<text>changed</text>";
    const int refusedSaves = SavesAsReadsFail(
        [&](FaultyDisk& disk, int reads) {
            disk.RunAtNextOpen(
                [&disk, reads](const std::string& path) {
                    if (!DocumentFiles::SaveFile::IsSaveFileName(fs::path(path).filename().string())) return false;
                    disk.FailReadsAfter(path, reads, SQLITE_IOERR_READ, EIO);
                    return true;
                },
                [] {});
        },
        [&](const DocumentResult& saved) { ExpectUnchanged(saved, file, before); });
    EXPECT_GT(refusedSaves, 0);
}

// Save As onto a name that leads, through symbolic links, to what is no
// file is refused before anything is written, in Save's words: the rename
// would put the worksheet in the place of what the link leads to, in its
// own folder (a device, as the superuser). A named pipe at the name itself
// holds nothing and is replaced, as the save dialog asked.
TEST_F(SaveTroubleTest, SaveAsRefusesANameThatLeadsToNoFile)
{
    // Another folder, as /dev is.
    const TempFolder elsewhere;
    const std::string pipe = elsewhere.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string socket = elsewhere.File("socket");
    const int bound = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(bound, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socket.size(), sizeof address.sun_path);
    std::copy(socket.begin(), socket.end(), address.sun_path);
    ASSERT_EQ(::bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(bound);
    fs::create_directory(elsewhere.File("folder"));

    const std::string noFile = UnableToSave + " It is a named pipe, a device or a socket, not a document.";
    const struct {
        const char* name;
        std::string leadsTo;
        bool itself;  // what leadsTo names is moved to the name, no link
        std::string message;
    } cases[] = {
        {"to-pipe.klvn", pipe, false, noFile},
        {"to-socket.klvn", socket, false, noFile},
        {"to-folder.klvn", elsewhere.File("folder"), false, UnableToSave + " A folder has that name."},
        {"socket.klvn", socket, true, noFile},
    };
    window.SetDefaultPageValues();
    AddRecord(window, ItemOf("Text"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string chosen = folder.File(c.name);
        if (c.itself) ASSERT_EQ(::rename(c.leadsTo.c_str(), chosen.c_str()), 0);
        else ASSERT_EQ(::symlink(c.leadsTo.c_str(), chosen.c_str()), 0);
        window.ContentsChanged = true;
        WorksheetDocument other;
        const DocumentResult saved = other.SaveAs_WorksheetToFile(window, chosen);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(window.ContentsChanged);
        EXPECT_FALSE(other.HasFile());
        if (c.itself) ASSERT_EQ(::rename(chosen.c_str(), c.leadsTo.c_str()), 0);
        else EXPECT_TRUE(fs::is_symlink(chosen));
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_socket(socket));
    EXPECT_TRUE(fs::is_empty(elsewhere.File("folder")));
    EXPECT_EQ(elsewhere.FileCount(), 3u);
    EXPECT_EQ(folder.FileCount(), std::size(cases) - 1);

    const std::string piped = folder.File("piped.klvn");
    ASSERT_EQ(::mkfifo(piped.c_str(), 0600), 0);
    WorksheetDocument other;
    EXPECT_TRUE(other.SaveAs_WorksheetToFile(window, piped).ok);
    EXPECT_TRUE(fs::is_regular_file(piped));
}

}  // namespace
