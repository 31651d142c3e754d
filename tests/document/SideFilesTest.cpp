// What lies beside a document in the place of its journal, log or log index
// is looked at as SQLite opens it, never through a symbolic link: a link (to
// another document's journal, to a user's file, to nothing), a folder or a
// named pipe there is refused, named, at the opening as at the save, and
// nothing it leads to is read.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/DocumentFiles.h"
#include "document/DocumentTestFiles.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"

namespace fs = std::filesystem;

namespace {

// Whether anything opened or read the file at path while the object lived.
class FileWatch {
public:
    explicit FileWatch(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_ACCESS | IN_MODIFY), 0) << path;
    }
    ~FileWatch() { ::close(fd_); }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    bool Touched() const
    {
        alignas(inotify_event) char events[4096];
        const ssize_t read = ::read(fd_, events, sizeof events);
        return read > 0 || (read < 0 && errno != EAGAIN);
    }

private:
    int fd_;
};

class SideFilesTest : public DocumentFileTest {};

TEST_F(SideFilesTest, WhatIsNoFileBesideADocumentIsRefusedNamedAndNothingItLeadsToIsRead)
{
    enum class Put { LinkToHotJournal, LinkToUsersFile, LinkToNothing, Pipe, Folder };
    const std::string link = "A symbolic link has that name.";
    const std::string pipe = "A named pipe, a device or a socket has that name.";
    const std::string folderName = "A folder has that name.";
    struct Case {
        const char* name;
        const char* suffix;
        Put put;
        const std::string& cause;
        // The document keeps its latest content in a write-ahead log.
        bool logMode = false;
        // The side file's name as the messages show it, where it is not
        // its name as the folder holds it.
        const char* shown = nullptr;
    };
    const Case cases[] = {
        {"journal-to-a-hot-journal.klvn", "-journal", Put::LinkToHotJournal, link},
        {"journal-to-notes.klvn", "-journal", Put::LinkToUsersFile, link},
        {"log-to-notes.klvn", "-wal", Put::LinkToUsersFile, link},
        {"log-index-to-notes.klvn", "-shm", Put::LinkToUsersFile, link},
        {"log-mode-index-to-notes.klvn", "-shm", Put::LinkToUsersFile, link, true},
        {"log-mode-journal-to-notes.klvn", "-journal", Put::LinkToUsersFile, link, true},
        {"journal-to-nothing.klvn", "-journal", Put::LinkToNothing, link},
        {"journal-pipe.klvn", "-journal", Put::Pipe, pipe},
        {"log-pipe.klvn", "-wal", Put::Pipe, pipe},
        {"journal-folder.klvn", "-journal", Put::Folder, folderName},
        {"log-folder.klvn", "-wal", Put::Folder, folderName},
        // A name with control characters, which a message would break at or
        // show as nothing, shows a space for each.
        {"line\nend\x7F.klvn", "-journal", Put::Folder, folderName, false, "line end .klvn-journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeDocument(c.name);
        if (c.logMode) RunSql(file, "PRAGMA journal_mode=WAL");
        const std::string side = file + c.suffix;
        // What a link leads to: another document's journal of a write cut
        // off, which would be taken for this one's, or a user's notes.
        std::string target;
        switch (c.put) {
        case Put::LinkToHotJournal: {
            const std::string other = MakeDocument(std::string("other-") + c.name, {"Houses", "Pyramids", "Chains"});
            KillWriterInsideTransaction(other);
            target = other + "-journal";
            break;
        }
        case Put::LinkToUsersFile:
            target = folder.File(std::string("notes-") + c.name);
            WriteBytes(target, "a user's notes");
            break;
        case Put::LinkToNothing: target = folder.File("nothing"); break;
        case Put::Pipe: ASSERT_EQ(::mkfifo(side.c_str(), 0600), 0); break;
        case Put::Folder: fs::create_directory(side); break;
        }
        if (!target.empty()) {
            ASSERT_EQ(::symlink(target.c_str(), side.c_str()), 0);
        }
        const std::string far = target.empty() || !fs::exists(target) ? std::string() : ReadBytes(target);
        const std::string before = ReadBytes(file);
        const std::string name = c.shown ? c.shown : fs::path(side).filename().string();
        {
            std::optional<FileWatch> watch;
            if (!far.empty()) watch.emplace(target);

            MainWindowModel window;
            WorksheetDocument document;
            const auto opened = document.WorksheetFile_Open(file, window);
            EXPECT_FALSE(opened.ok);
            EXPECT_EQ(opened.messages,
                      std::vector<std::string>{"\"" + name + "\" beside the document is in the way. " + c.cause});
            EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 0);

            WorksheetDocument holder;
            holder.theWorksheetDBFilePath = file;
            window.ContentsChanged = true;
            EXPECT_EQ(holder.Save_WorksheetToFile(window).messages,
                      std::vector<std::string>{"Error: Unable to save file. \"" + name +
                                               "\" beside the document cannot be removed. " + c.cause});
            EXPECT_TRUE(window.ContentsChanged);
            if (watch) {
                EXPECT_FALSE(watch->Touched()) << target;
            }
        }
        EXPECT_TRUE(ReadBytes(file) == before);
        struct stat st {};
        ASSERT_EQ(::lstat(side.c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), !target.empty());
        if (!far.empty()) {
            EXPECT_TRUE(ReadBytes(target) == far);
        }
    }
}

// A document that is not there is missing, whatever is in the way beside
// it: the opening says so as of any missing document.
TEST_F(SideFilesTest, AMissingDocumentIsMissingWhateverIsBesideIt)
{
    const std::string file = folder.File("gone.klvn");
    MainWindowModel window;
    const auto missing = WorksheetDocument().WorksheetFile_Open(file, window);
    ASSERT_FALSE(missing.ok);
    fs::create_directory(file + "-journal");
    ASSERT_EQ(::symlink(folder.File("nothing").c_str(), (file + "-wal").c_str()), 0);
    const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.messages, missing.messages);
    EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 0);
}

// The copy of a cut-off document takes its journal and log as SQLite opens
// them, never through a symbolic link, also one put in the journal's place
// after the opening looked beside the document (another user of a shared
// folder may put one there at any moment): nothing is copied, and nothing
// the link leads to is read.
TEST_F(SideFilesTest, TheCopyOfACutOffDocumentReadsNothingThroughALink)
{
    const std::string file = MakeDocument("copied.klvn");
    const std::string notes = folder.File("notes");
    WriteBytes(notes, "a user's notes");
    ASSERT_EQ(::symlink(notes.c_str(), (file + "-journal").c_str()), 0);
    const FileWatch watch(notes);
    const DocumentFiles::RecoveryCopy copy(file);
    // Looked at again under SQLite's lock, it has no journal of its own.
    EXPECT_EQ(copy.Why(), DocumentFiles::RecoveryCopy::Failure::NoLongerCutOff);
    EXPECT_TRUE(copy.Path().empty());
    EXPECT_FALSE(watch.Touched());
}

// Nor does the copy wait on a named pipe put in the document's or the
// journal's place after the opening looked at them: opened as any file is,
// a pipe would keep it waiting for a writer for ever. Nothing is copied.
TEST_F(SideFilesTest, TheCopyOfACutOffDocumentNeverWaitsOnANamedPipe)
{
    for (const char* suffix : {"", "-journal"}) {
        SCOPED_TRACE(suffix);
        const std::string file = MakeDocument(std::string("piped") + suffix + ".klvn");
        const std::string pipe = file + suffix;
        if (fs::exists(pipe)) fs::remove(pipe);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        const DocumentFiles::RecoveryCopy copy(file);
        EXPECT_EQ(copy.Why(), *suffix == 0 ? DocumentFiles::RecoveryCopy::Failure::Failed
                                           : DocumentFiles::RecoveryCopy::Failure::NoLongerCutOff);
        EXPECT_TRUE(copy.Path().empty());
    }
}

}  // namespace
