// What a save says when it cannot write, and where it writes a name that
// is a symbolic link leading nowhere: each cause in the program's words,
// and its own words where the system or SQLite give none.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/DocumentTestFiles.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"
#include "support/CraftedFiles.h"
#include "support/FaultyDisk.h"
#include "support/PermissionsHeld.h"

namespace fs = std::filesystem;

namespace {

const std::string UnableToSave = "Error: Unable to save file.";

class SaveCausesTest : public ::testing::Test {
protected:
    SaveCausesTest()
    {
        window.SetDefaultPageValues();
        AddRecord(window, ItemOf("Text"));
        AddRecord(window, ItemOf("Pyramids"));
    }

    TempFolder folder;
    MainWindowModel window;
};

// A folder the user may not enter (no permission to search it), writable
// or not, is said to be so by Save and by Save As, a folder inside it too,
// never taken for a folder that is read-only; a folder the user may enter
// but not write is read-only. Nothing is written. As any user, the
// superuser too.
TEST_F(SaveCausesTest, AFolderTheUserMayNotEnterIsSaidSo)
{
    const std::string mayNotEnter = UnableToSave + " You do not have permission to open its folder.";
    const struct {
        const char* what;
        mode_t mode;
        std::string message;
    } cases[] = {
        {"writable, not to be entered", 0600, mayNotEnter},
        {"only writable", 0200, mayNotEnter},
        {"neither", 0400, mayNotEnter},
        {"read-only", 0500, UnableToSave + " The folder is read-only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shut = folder.File(std::string("shut-") + std::to_string(c.mode));
        fs::create_directories(shut + "/inner");
        WorksheetDocument saved;
        ASSERT_TRUE(saved.SaveAs_WorksheetToFile(window, shut + "/Kept.klvn").ok);
        const std::string before = ReadBytes(shut + "/Kept.klvn");
        ASSERT_EQ(::chmod(shut.c_str(), c.mode), 0);
        // A folder inside one that may be entered is a folder of its own.
        std::vector<std::string> names{shut + "/New.klvn"};
        if (c.mode != 0500) names.push_back(shut + "/inner/New.klvn");
        std::vector<std::vector<std::string>> messages;
        {
            const PermissionsHeld permissions;
            ASSERT_TRUE(permissions.Held()) << "the superuser's permissions could not be set aside";
            window.ContentsChanged = true;
            messages.push_back(saved.Save_WorksheetToFile(window).messages);
            for (const std::string& name : names) {
                WorksheetDocument other;
                messages.push_back(other.SaveAs_WorksheetToFile(window, name).messages);
                EXPECT_FALSE(other.HasFile());
            }
        }
        ASSERT_EQ(::chmod(shut.c_str(), 0700), 0);
        EXPECT_EQ(messages, std::vector<std::vector<std::string>>(names.size() + 1, {c.message}));
        EXPECT_TRUE(window.ContentsChanged);
        EXPECT_TRUE(ReadBytes(shut + "/Kept.klvn") == before);
        EXPECT_EQ(std::distance(fs::directory_iterator(shut), fs::directory_iterator()), 2);
        EXPECT_TRUE(fs::is_empty(shut + "/inner"));
    }
}

// A document whose file the user may write but no longer read (its
// permissions changed since it was opened), which the save reads for what
// it keeps of it, is said so under the save's heading, not in SQLite's
// words; and a file put in the place of its folder, or of one on the way
// to it, is named as what it is, not as a folder gone. Nothing is written.
// As any user, the superuser too.
TEST_F(SaveCausesTest, AWriteOnlyDocumentAndAFileInPlaceOfItsFolderAreSaidSo)
{
    const std::string writeOnly = folder.File("WriteOnly.klvn");
    WorksheetDocument unreadable;
    ASSERT_TRUE(unreadable.SaveAs_WorksheetToFile(window, writeOnly).ok);
    const std::string before = ReadBytes(writeOnly);
    ASSERT_EQ(::chmod(writeOnly.c_str(), 0200), 0);
    window.ContentsChanged = true;
    DocumentResult saved;
    {
        const PermissionsHeld permissions;
        ASSERT_TRUE(permissions.Held()) << "the superuser's permissions could not be set aside";
        saved = unreadable.Save_WorksheetToFile(window);
    }
    ASSERT_EQ(::chmod(writeOnly.c_str(), 0600), 0);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.messages, std::vector<std::string>{UnableToSave + " You do not have permission to read it."});
    EXPECT_TRUE(ReadBytes(writeOnly) == before);

    for (const char* inPlaceOf : {"Inner", "Inner/Deeper"}) {
        SCOPED_TRACE(inPlaceOf);
        const std::string outer = folder.File("Outer");
        fs::create_directories(outer + "/Inner/Deeper");
        WorksheetDocument document;
        ASSERT_TRUE(document.SaveAs_WorksheetToFile(window, outer + "/Inner/Deeper/Sheet.klvn").ok);
        fs::remove_all(outer + "/" + inPlaceOf);
        WriteBytes(outer + "/" + inPlaceOf, "not a folder");
        window.ContentsChanged = true;
        const DocumentResult refused = document.Save_WorksheetToFile(window);
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.messages,
                  std::vector<std::string>{UnableToSave + " A file has taken the place of its folder."});
        EXPECT_EQ(ReadBytes(outer + "/" + inPlaceOf), "not a folder");
        fs::remove_all(outer);
    }
}

// A disk that fails the save's writes without a system error behind the
// failure is named as the disk's error, not in the system's words for no
// error ("Success").
TEST_F(SaveCausesTest, ADiskFailureWithoutASystemErrorIsTheDisksError)
{
    const std::string file = folder.File("Failing.klvn");
    WorksheetDocument document;
    ASSERT_TRUE(document.SaveAs_WorksheetToFile(window, file).ok);
    const std::string before = ReadBytes(file);
    window.ContentsChanged = true;
    FaultyDisk disk;
    disk.FailWritesAfter(1, SQLITE_IOERR_WRITE, 0);
    const DocumentResult saved = document.Save_WorksheetToFile(window);
    EXPECT_GT(disk.FailedWrites(), 0);
    EXPECT_EQ(saved.messages, std::vector<std::string>{UnableToSave + " The disk reported an error."});
    EXPECT_TRUE(ReadBytes(file) == before);
}

// A document whose schema SQLite cannot read within the memory it may take
// fails the save over it in the program's words, as its opening does, not
// in SQLite's.
TEST_F(SaveCausesTest, AnOldDocumentThatNeedsTooMuchMemoryFailsTheSaveInTheProgramsWords)
{
    const std::string file = folder.File("Views.klvn");
    WorksheetDocument document;
    ASSERT_TRUE(document.SaveAs_WorksheetToFile(window, file).ok);
    std::string schema;
    for (int i = 0; i < 300; ++i)
        schema += "CREATE VIEW v" + std::to_string(i) +
                  " AS WITH a AS (SELECT 1), b AS (SELECT 2) SELECT * FROM a, b; ";
    RunSql(file, schema);
    MainWindowModel opened;
    ASSERT_TRUE(document.WorksheetFile_Open(file, opened).ok);
    const std::string before = ReadBytes(file);

    const sqlite3_int64 hard = sqlite3_hard_heap_limit64(-1);
    const sqlite3_int64 soft = sqlite3_soft_heap_limit64(-1);
    sqlite3_hard_heap_limit64(sqlite3_memory_used() + (std::int64_t{256} << 10));
    window.ContentsChanged = true;
    const DocumentResult saved = document.Save_WorksheetToFile(window);
    sqlite3_hard_heap_limit64(hard);
    sqlite3_soft_heap_limit64(soft);
    EXPECT_EQ(saved.messages,
              std::vector<std::string>{UnableToSave + " The document needs more memory than a document of its "
                                                      "size: it may be damaged."});
    EXPECT_TRUE(ReadBytes(file) == before);
}

// Save As onto a symbolic link that leads nowhere, which holds nothing,
// replaces the link by the document, as the save dialog asked, named as the
// user named it: neither refused as no file nor written where the link
// leads, into a folder that does not exist either.
TEST_F(SaveCausesTest, SaveAsOntoALinkThatLeadsNowhereReplacesTheLink)
{
    for (const char* leadsTo : {"Real.klvn", "Gone/Real.klvn"}) {
        SCOPED_TRACE(leadsTo);
        const std::string link = folder.File("Link.klvn");
        fs::remove(link);
        ASSERT_EQ(::symlink(leadsTo, link.c_str()), 0);
        window.ContentsChanged = true;
        WorksheetDocument document;
        const DocumentResult saved = document.SaveAs_WorksheetToFile(window, link);
        EXPECT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
        EXPECT_FALSE(window.ContentsChanged);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
        EXPECT_EQ(document.theWorksheetDBFileName, "Link.klvn");
        EXPECT_EQ(folder.FileCount(), 1u);
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(link, reopened).ok);
        EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Pyramids"}));
    }
}

}  // namespace
