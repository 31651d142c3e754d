// A journal left beside a document is rolled back as that file's own, by
// whoever left it: a record in it that names another file, as SQLite marks
// a transaction over several files, is never read, so the opening and the
// save touch no file but the document's.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "document/DocumentFiles.h"
#include "document/DocumentTestFiles.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/FaultyDisk.h"

namespace fs = std::filesystem;

namespace {

void AppendBigEndian(std::string& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

// Ends the journal of file with the record by which SQLite marks it as one
// of a transaction over several files: the name of the super-journal that
// lists them all, which a rollback reads as that list and then deletes.
void NameSuperJournal(const std::string& file, const std::string& superJournal)
{
    const std::string header = ReadBytes(file).substr(16, 2);
    std::uint32_t pageSize = (static_cast<unsigned char>(header[0]) << 8) | static_cast<unsigned char>(header[1]);
    if (pageSize == 1) pageSize = 65536;
    std::string record;
    // The page of the lock byte, which no page record has.
    AppendBigEndian(record, 0x40000000 / pageSize + 1);
    record += superJournal;
    AppendBigEndian(record, static_cast<std::uint32_t>(superJournal.size()));
    std::uint32_t sum = 0;
    for (const char c : superJournal) sum += static_cast<std::uint32_t>(static_cast<signed char>(c));
    AppendBigEndian(record, sum);
    record += "\xD9\xD5\x05\xF9\x20\xA1\x63\xD7";
    std::ofstream(file + "-journal", std::ios::binary | std::ios::app) << record;
}

// The kind and first text of every item of the window, in its order.
std::vector<std::string> Contents(const MainWindowModel& window)
{
    std::vector<std::string> contents;
    for (std::int64_t row = 0; row < window.LB_WorksheetItems.ListCount(); ++row) {
        const RowRecordPtr record = RowRecordAt(window.LB_WorksheetItems, row);
        contents.push_back(record->Item + ": " + record->Item_1_Content);
    }
    return contents;
}

// A file of the user's that a super-journal record names: made before, and
// as it was afterwards.
struct Victim {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::function<bool(const std::string& path)> unchanged;
};

const std::string Letter = "Dear reader,\n";

const Victim Victims[] = {
    {"a file", [](const std::string& path) { WriteBytes(path, Letter); },
     [](const std::string& path) { return fs::is_regular_file(path) && ReadBytes(path) == Letter; }},
    // A journal whose super-journal is missing would count as committed,
    // and the half-written file as complete.
    {"no file", [](const std::string&) {}, [](const std::string& path) { return !fs::exists(path); }},
    // Opening it for reading would wait for a writer for ever.
    {"a named pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     [](const std::string& path) { return fs::is_fifo(path); }},
};

class DocumentFileSystemTest : public DocumentFileTest {
protected:
    std::string MakeLongDocument(const std::string& name) { return MakeLargeDocument(folder.File(name)); }

    // Runs body with the victim in place, and then finds it as it was.
    static void WithVictim(const Victim& victim, const std::string& path, const std::function<void()>& body)
    {
        victim.make(path);
        body();
        EXPECT_TRUE(victim.unchanged(path)) << "the file named in the journal changed";
    }
};

TEST_F(DocumentFileSystemTest, AJournalNamingAnotherFileIsRolledBackAloneAtTheOpening)
{
    for (const Victim& victim : Victims) {
        SCOPED_TRACE(victim.name);
        const std::string file = MakeLongDocument(std::string(victim.name) + ".klvn");
        MainWindowModel before;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, before).ok);
        WithVictim(victim, folder.File(std::string(victim.name) + ".txt"), [&] {
            KillWriterInsideTransaction(file);
            NameSuperJournal(file, folder.File(std::string(victim.name) + ".txt"));
            MainWindowModel window;
            const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
            ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
            EXPECT_EQ(Contents(window), Contents(before));
        });
    }
}

TEST_F(DocumentFileSystemTest, AJournalNamingAnotherFileIsRolledBackAloneAtTheSave)
{
    for (const Victim& victim : Victims) {
        SCOPED_TRACE(victim.name);
        const std::string file = MakeLongDocument(std::string(victim.name) + ".klvn");
        MainWindowModel window;
        WorksheetDocument document;
        ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
        const std::vector<std::string> opened = Contents(window);
        WithVictim(victim, folder.File(std::string(victim.name) + ".txt"), [&] {
            // The journal appears beside the open document.
            KillWriterInsideTransaction(file);
            NameSuperJournal(file, folder.File(std::string(victim.name) + ".txt"));
            AddRecord(window, ItemOf("Chains"));
            // The killed writer changed the file: the user chose to replace it.
            const auto saved = document.Save_WorksheetToFile(window, WorksheetDocument::ChangedElsewhere::Replace);
            ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
        });
        EXPECT_FALSE(fs::exists(file + "-journal"));
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
        EXPECT_EQ(Contents(reopened), Contents(window));
        EXPECT_EQ(Contents(reopened).size(), opened.size() + 1);
    }
}

// The journal appears while the save writes its new file: SQLite meets it
// as the save attaches the old file to carry what a later version added.
TEST_F(DocumentFileSystemTest, AJournalNamingAnotherFileIsRolledBackAloneAtTheSavesAttach)
{
    const std::string file = MakeLongDocument("later.klvn");
    RunSql(file, "CREATE TABLE Later (Value TEXT); INSERT INTO Later VALUES ('kept')");
    MainWindowModel window;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
    const std::string victim = folder.File("victim.txt");
    WriteBytes(victim, Letter);
    // What the killed writer leaves, made on a copy and put in place then.
    const std::string cut = folder.File("cut.klvn");
    std::filesystem::copy_file(file, cut);
    KillWriterInsideTransaction(cut);
    NameSuperJournal(cut, victim);

    bool placed = false;
    FaultyDisk disk;
    disk.RunAtNextOpen(
        [](const std::string& path) { return DocumentFiles::SaveFile::IsSaveFileName(DocumentFiles::FileName(path)); },
        [&] {
            WriteBytes(file, ReadBytes(cut));
            WriteBytes(file + "-journal", ReadBytes(cut + "-journal"));
            placed = true;
        });
    // The killed writer changed the file: the user chose to replace it.
    const auto saved = document.Save_WorksheetToFile(window, WorksheetDocument::ChangedElsewhere::Replace);
    ASSERT_TRUE(placed);
    ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_EQ(ReadBytes(victim), Letter);
    EXPECT_FALSE(fs::exists(file + "-journal"));
    SQLite::Database db(file);
    EXPECT_EQ(db.execAndGet("SELECT Value FROM Later").getString(), "kept");
}

}  // namespace
