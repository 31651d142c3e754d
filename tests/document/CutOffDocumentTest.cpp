// Documents whose last changes lie in a journal or log beside them (a
// writer cut off by a crash, another program's write-ahead log): completed
// in a copy, bounded as they are completed, and saved without leaving
// anything SQLite could apply to the new file.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/DocumentBounds.h"
#include "document/DocumentFiles.h"
#include "document/DocumentSource.h"
#include "document/DocumentTestFiles.h"
#include "document/DocumentWait.h"
#include "document/SqliteFileFormats.h"
#include "document/WorksheetDocument.h"
#include "model/DocumentLimits.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"
#include "support/FaultyDisk.h"
#include "support/OtherProgram.h"
#include "support/PermissionsHeld.h"

namespace fs = std::filesystem;

namespace {

void CopyFile(const std::string& from, const std::string& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

class CutOffDocumentTest : public RefusedDocumentTest {};

// Copies file and the journal of a write to it that is cut off half way
// (the file itself already partly written) to cut. pragmas set how SQLite
// writes.
void MakeCutOffCopy(const std::string& file, const std::string& cut, const std::string& pragmas = {})
{
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    if (!pragmas.empty()) db.exec(pragmas);
    // A small cache makes SQLite write changed pages into the file before
    // the transaction ends, as it does with any large change.
    db.exec("PRAGMA cache_size = 10");
    db.exec("BEGIN");
    db.exec("UPDATE Data SET Item = 'Changed', Item_1_Content = printf('%.*c', 20000, 'n')");
    CopyFile(file, cut);
    CopyFile(file + "-journal", cut + "-journal");
    db.exec("ROLLBACK");
}

// Copies file, after the change sql, and the write-ahead log that holds the
// change (complete, but not yet taken into the file) to logged.
void MakeLoggedCopy(const std::string& file, const std::string& sql, const std::string& logged)
{
    SQLite::Database db(file, SQLite::OPEN_READWRITE);
    db.exec("PRAGMA journal_mode = WAL");
    db.exec("PRAGMA wal_autocheckpoint = 0");
    db.exec(sql);
    CopyFile(file, logged);
    CopyFile(file + "-wal", logged + "-wal");
}

// A document that SQLite first completes, from a journal a writer left or
// from a write-ahead log, on a copy: its schema is bounded there as well,
// before SQLite reads it long.
TEST_F(CutOffDocumentTest, TheSchemaOfADocumentCutOffOrInAWriteAheadLogIsBoundedAsItIsCompleted)
{
    const std::string farMore = MakeLargeDocument(folder.File("far-more.klvn"));
    const FarMorePage damaged = EnterFarMore(farMore);
    const std::string longView = MakeLargeDocument(folder.File("long-view.klvn"));
    RunSql(longView, LongViews(1, DocumentLimits::MaxSchemaStatementBytes + 1));
    for (const auto& [original, message] : {std::pair{farMore, TooManyObjects}, std::pair{longView, SchemaTooLong}}) {
        const std::string cut = original + "-cut.klvn";
        MakeCutOffCopy(original, cut);
        const std::string logged = original + "-logged.klvn";
        MakeLoggedCopy(original, "UPDATE Data SET Item = 'Houses' WHERE ID = 2", logged);
        for (const std::string& file : {cut, logged}) {
            if (original == farMore) DamageFarMore(file, damaged);
            ExpectRefused(file, message, "Error: Unable to save file. " + message);
        }
    }
}

TEST_F(CutOffDocumentTest, ADocumentCutOffInARollbackJournalOpensWithItsLastContentAndSavesSound)
{
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(original, cut);
    // The fixture holds what a crash leaves: a file already partly written.
    ASSERT_NE(ReadBytes(cut), ReadBytes(original));
    const std::string cutBytes = ReadBytes(cut);
    const std::string journalBytes = ReadBytes(cut + "-journal");

    MainWindowModel window;
    WorksheetDocument document;
    const auto opened = document.WorksheetFile_Open(cut, window);
    ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    ASSERT_EQ(window.LB_WorksheetItems.ListCount(), 40);
    EXPECT_EQ(RowRecordAt(window.LB_WorksheetItems, 39)->Item_1_Content, "<text>" + std::string(3000, 'n') + "</text>");
    EXPECT_EQ(ItemsOf(window), std::vector<std::string>(40, "Text"));
    // Reading completed a copy; the file and its journal are as they were.
    EXPECT_EQ(ReadBytes(cut), cutBytes);
    EXPECT_EQ(ReadBytes(cut + "-journal"), journalBytes);

    // Saving over it leaves no journal that SQLite could apply to the new file.
    AddRecord(window, ItemOf("Group"));
    ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
    EXPECT_FALSE(fs::exists(cut + "-journal"));
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(cut, reopened).ok);
    EXPECT_EQ(reopened.LB_WorksheetItems.ListCount(), 41);
    SQLite::Database db(cut);
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
}

// A document with both a journal of a write cut off and a log beside it, as
// no SQLite leaves them but a file may come (SQLite rolls the journal back,
// then takes the log up), opens as SQLite completes it, and its save, which
// completes it in place first, takes that for no change of another program.
TEST_F(CutOffDocumentTest, ADocumentWithAJournalAndALogBesideItSavesUnasked)
{
    const std::string original = MakeDocument("original.klvn", {"Text", "Group"});
    const std::string logged = folder.File("logged.klvn");
    fs::copy_file(original, folder.File("to-log.klvn"));
    MakeLoggedCopy(folder.File("to-log.klvn"), "UPDATE Data SET Item = 'Houses' WHERE ID = 2", logged);
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(original, cut);
    CopyFile(logged + "-wal", cut + "-wal");

    MainWindowModel window;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(cut, window).ok);
    const std::vector<std::string> completed = ItemsOf(window);
    ASSERT_EQ(completed.size(), 2u);
    AddRecord(window, ItemOf("Chains"));
    window.ContentsChanged = true;
    const DocumentResult saved = document.Save_WorksheetToFile(window);
    EXPECT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_FALSE(saved.changedElsewhere);
    EXPECT_FALSE(fs::exists(cut + "-journal"));
    EXPECT_FALSE(fs::exists(cut + "-wal"));
    std::vector<std::string> expected = completed;
    expected.push_back("Chains");
    EXPECT_EQ(ItemsOf(window), expected);
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(cut, reopened).ok);
    EXPECT_EQ(ItemsOf(reopened), expected);
}

// A document that keeps its latest content in a write-ahead log opens with
// it, whether the log beside it holds its last write, or SQLite took the log
// in and removed it as the writer closed, or one killed left it empty: read
// from a completed copy, so
// that nothing appears beside the document (SQLite makes a log and its
// index beside such a file it reads in place). It saves sound.
TEST_F(CutOffDocumentTest, ADocumentWithItsLastWriteInAWriteAheadLogOpensWithItAndSavesSound)
{
    const std::string original = MakeDocument("original.klvn", {"Text", "Group"});
    const std::string logged = folder.File("logged.klvn");
    MakeLoggedCopy(original, "UPDATE Data SET Item = 'Houses' WHERE ID = 2", logged);
    const std::string logMode = MakeDocument("log-mode.klvn", {"Text", "Houses"});
    RunSql(logMode, "PRAGMA journal_mode = WAL");
    ASSERT_FALSE(fs::exists(logMode + "-wal"));
    // SQLite reads a file from a log where its header's read version says
    // so, whatever its write version.
    const std::string readVersion = folder.File("read-version.klvn");
    CopyFile(logMode, readVersion);
    std::string header = ReadBytes(readVersion);
    Put(header, 18, 1, 1);
    WriteBytes(readVersion, header);
    // And it takes in a log beside a file whose header names a rollback
    // journal.
    const std::string rollbackHeader = folder.File("rollback-header.klvn");
    CopyFile(logged, rollbackHeader);
    CopyFile(logged + "-wal", rollbackHeader + "-wal");
    header = ReadBytes(rollbackHeader);
    Put(header, 18, 1, 1);
    Put(header, 19, 1, 1);
    WriteBytes(rollbackHeader, header);
    // An empty log, as a program killed while it had the document open
    // leaves one, holds nothing to take in.
    const std::string emptyLog = folder.File("empty-log.klvn");
    CopyFile(logMode, emptyLog);
    WriteBytes(emptyLog + "-wal", "");
    for (const std::string& file : {logged, logMode, readVersion, rollbackHeader, emptyLog}) {
        SCOPED_TRACE(file);
        const std::string bytes = ReadBytes(file);
        const bool log = fs::exists(file + "-wal");

        MainWindowModel window;
        WorksheetDocument document;
        const auto opened = document.WorksheetFile_Open(file, window);
        ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
        EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Houses"}));
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_EQ(fs::exists(file + "-wal"), log);
        EXPECT_FALSE(fs::exists(file + "-shm"));

        AddRecord(window, ItemOf("Chains"));
        ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
        EXPECT_FALSE(fs::exists(file + "-wal"));
        EXPECT_FALSE(fs::exists(file + "-shm"));
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, reopened).ok);
        EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Houses", "Chains"}));
    }
}

// Save As over a file that a crash left with its journal, or that another
// program left with its log: the saved document opens as saved.
TEST_F(CutOffDocumentTest, SaveAsOverAFileWithAJournalOrLogBesideItOpensAsSaved)
{
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    const std::string withJournal = folder.File("journal.klvn");
    MakeCutOffCopy(original, withJournal);
    const std::string withLog = folder.File("log.klvn");
    MakeLoggedCopy(original, "DELETE FROM Data", withLog);

    for (const std::string& target : {withJournal, withLog}) {
        MainWindowModel window;
        window.SetDefaultPageValues();
        AddRecord(window, ItemOf("Pyramids"));
        WorksheetDocument document;
        ASSERT_TRUE(document.SaveAs_WorksheetToFile(window, target).ok) << target;
        for (const char* side : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(fs::exists(target + side)) << target;
        MainWindowModel reopened;
        ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(target, reopened).ok) << target;
        EXPECT_EQ(ItemsOf(reopened), std::vector<std::string>{"Pyramids"}) << target;
    }
}

// The items of the document at file as it opens, each with its text.
std::vector<std::string> OpenedItems(const std::string& file)
{
    MainWindowModel window;
    const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
    EXPECT_TRUE(opened.ok) << file << ": " << ::testing::PrintToString(opened.messages);
    std::vector<std::string> items = ItemsOf(window);
    for (std::int64_t row = 0; row < window.LB_WorksheetItems.ListCount(); ++row)
        items.push_back(RowRecordAt(window.LB_WorksheetItems, row)->Item_1_Content);
    return items;
}

// Pads the journal of file, written without syncs, with the records of the
// journal of from (written so too), repeated, until it is longer than
// SQLite may be given to read of a journal beside the document: four times
// the document and a thousand records.
void PadJournalWithRecordsOf(const std::string& file, const std::string& from)
{
    std::string journal = ReadBytes(file + "-journal");
    const std::string source = ReadBytes(from + "-journal");
    const auto number = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(source[i]);
        return value;
    };
    ASSERT_EQ(number(8), 0xFFFFFFFFu);
    const std::uint32_t sector = number(20);
    const std::uint32_t pageSize = number(24);
    const std::string records = source.substr(sector, (source.size() - sector) / (pageSize + 8) * (pageSize + 8));
    ASSERT_FALSE(records.empty());
    while (journal.size() < 4 * fs::file_size(file) + 1000 * (pageSize + 8)) journal += records;
    WriteBytes(file + "-journal", journal);
}

// Pads the log of file with its own frames, repeated, until it is longer
// than SQLite may be given to read of a log beside the document: each
// checksum runs on from the frames before it, so none holds where it is
// repeated.
void PadLogWithItsOwnFrames(const std::string& file)
{
    std::string log = ReadBytes(file + "-wal");
    const std::uint32_t pageSize = Get(log, 8, 4);
    const std::string frames = log.substr(32);
    ASSERT_FALSE(frames.empty());
    while (log.size() < 4 * fs::file_size(file) + 1000 * (pageSize + 24)) log += frames;
    WriteBytes(file + "-wal", log);
}

// A journal, a log or the document itself padded with a hole to any
// length (a few bytes on disk, and in an archive), a journal padded with
// another journal's records (whose checksums, of another nonce, do not
// hold in it), or a log with its own frames again, is copied only as far as
// SQLite reads it, and the document opens as it does unpadded.
TEST_F(CutOffDocumentTest, AJournalLogOrDocumentPaddedWithAHoleIsCopiedOnlyAsFarAsSQLiteReadsIt)
{
    constexpr std::int64_t Padded = std::int64_t{1} << 30;
    const std::string rolledBack = MakeLargeDocument(folder.File("rolled-back.klvn"));
    const std::string logged = MakeLargeDocument(folder.File("logged.klvn"));
    struct Case {
        std::string name;
        std::string pragmas;
        bool log;
        // The file padded: "" the document, or its journal's or log's ending.
        std::string padded;
        // Padded with another journal's records, or a log with its own
        // frames, rather than a hole.
        bool othersRecords = false;
        // Its header counting no pages, so that SQLite counts the padded
        // document's size.
        bool uncounted = false;
    };
    for (const Case& c : {Case{"journal", "", false, "-journal"},
                          // A journal written without syncs counts no
                          // records: they run to the first that ends them.
                          Case{"unsynced-journal", "PRAGMA synchronous = OFF", false, "-journal"},
                          Case{"unsynced-journal-and-another", "PRAGMA synchronous = OFF", false, "-journal", true},
                          Case{"journaled-document", "", false, ""}, Case{"log", "", true, "-wal"},
                          Case{"log-and-its-own-frames", "", true, "-wal", true}, Case{"logged-document", "", true, ""},
                          Case{"logged-document-uncounted", "", true, "", false, true}}) {
        SCOPED_TRACE(c.name);
        const std::string plain = folder.File(c.name + ".klvn");
        // A change of its own to each log: SQLite writes no log for a
        // change that changes nothing.
        if (c.log)
            MakeLoggedCopy(logged, "UPDATE Data SET Item = 'Houses', Item_1_Content = '" + c.name + "' WHERE ID = 2",
                           plain);
        else MakeCutOffCopy(rolledBack, plain, c.pragmas);
        const std::string padded = folder.File(c.name + "-padded.klvn");
        const std::string side = c.log ? "-wal" : "-journal";
        CopyFile(plain, padded);
        CopyFile(plain + side, padded + side);
        if (c.othersRecords && c.log) {
            PadLogWithItsOwnFrames(padded);
        } else if (c.othersRecords) {
            // Another journal of the same change, whose nonce is its own.
            const std::string other = folder.File(c.name + "-other.klvn");
            MakeCutOffCopy(rolledBack, other, c.pragmas);
            PadJournalWithRecordsOf(padded, other);
        } else {
            if (c.uncounted) {
                std::string bytes = ReadBytes(padded);
                Put(bytes, 28, 0, 4);
                WriteBytes(padded, bytes);
            }
            // Read whole where no holes are told: a shorter one.
            ASSERT_EQ(::truncate((padded + c.padded).c_str(), c.uncounted ? Padded / 16 : Padded), 0);
        }

        // Copied only as far as SQLite reads: a hole is no record, and the
        // copy leaves its blocks of zeros holes. Room for twice what SQLite
        // reads, far less than the padding, is enough.
        const auto room = static_cast<std::int64_t>(2 * (fs::file_size(plain) + fs::file_size(plain + side)) +
                                                    4 * 1048576);
        const DocumentFiles::RecoveryCopy::Measuring::Guard measuring([room](const std::string&) { return room; });
        std::int64_t plainBytes = 0;
        {
            // What the copying reads of the files, which counts what it
            // copies, beside what it reads to find how far.
            std::int64_t bytesRead = 0;
            std::optional<DocumentFiles::RecoveryCopy> copy;
            {
                const SqliteFileFormats::Reading::Guard reading(
                    [&](int fd, void* buffer, std::size_t size, off_t offset) {
                        const ssize_t got = ::pread(fd, buffer, size, offset);
                        if (got > 0) bytesRead += got;
                        return got;
                    });
                copy.emplace(padded);
            }
            ASSERT_FALSE(copy->Path().empty());
            for (const std::string& ending : {std::string(), side}) {
                // SQLite reads the pages the document's header and the
                // journal count, which the writer may not have written yet.
                const auto unpadded = static_cast<std::int64_t>(fs::file_size(plain + ending));
                if (!c.uncounted) {
                    EXPECT_LE(static_cast<std::int64_t>(fs::file_size(copy->Path() + ending)), unpadded + 1048576)
                        << ending;
                }
                plainBytes += unpadded;
            }
            EXPECT_LE(BytesOnDisk(fs::path(copy->Path()).parent_path()), plainBytes + 1048576);
            if (!c.uncounted) {
                EXPECT_LE(bytesRead, 2 * plainBytes + 1048576);
            }
        }
        EXPECT_EQ(OpenedItems(padded), OpenedItems(plain));
    }
}

// The bytes of the database file at path as SQLite reads them, through the
// file system of the program's.
std::string ReadAsSQLite(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string bytes;
    sqlite3_file* file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file != nullptr &&
        file->pMethods->xFileSize(file, &size) == SQLITE_OK) {
        bytes.resize(static_cast<std::size_t>(size));
        if (file->pMethods->xRead(file, bytes.data(), static_cast<int>(size), 0) != SQLITE_OK) bytes.clear();
    }
    sqlite3_close(db);
    return bytes;
}

// A writer may leave the document cut off within a page: SQLite reads the
// pages it counts, the last one cut short, the rest of it as zeros. The
// copy reads as the document's bytes and nothing but zeros after them, up
// to those pages, whatever the length cut off.
TEST_F(CutOffDocumentTest, TheCopyOfADocumentCutOffWithinAPageHoldsNothingButItsBytes)
{
    constexpr std::size_t Page = 4096;
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(MakeLargeDocument(folder.File("large.klvn")), cut);
    const std::string whole = ReadBytes(cut);
    // Past the first part the copying reads at once.
    constexpr std::size_t Start = 20 * Page;
    ASSERT_GT(whole.size(), Start + 2 * Page);
    for (const std::size_t beyond : {std::size_t{1}, Page - 1, Page + 1, 2 * Page - 1}) {
        SCOPED_TRACE(beyond);
        const std::string file = folder.File("cut-" + std::to_string(beyond) + ".klvn");
        const std::string original = whole.substr(0, Start + beyond);
        WriteBytes(file, original);
        CopyFile(cut + "-journal", file + "-journal");
        const DocumentFiles::RecoveryCopy copy(file);
        ASSERT_FALSE(copy.Path().empty());
        const std::string copied = ReadAsSQLite(copy.Path());
        ASSERT_EQ(copied.size(), (original.size() + Page - 1) / Page * Page);
        EXPECT_TRUE(copied.compare(0, original.size(), original) == 0);
        EXPECT_EQ(copied.find_first_not_of('\0', original.size()), std::string::npos);
    }
}

// What an opening of the document at file gives: whether it opened, its
// messages, and its items, each with its text.
std::vector<std::string> Opening(const std::string& file)
{
    MainWindowModel window;
    const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
    std::vector<std::string> result{opened.ok ? "opened" : "refused"};
    result.insert(result.end(), opened.messages.begin(), opened.messages.end());
    for (std::int64_t row = 0; row < window.LB_WorksheetItems.ListCount(); ++row) {
        const RowRecordPtr record = RowRecordAt(window.LB_WorksheetItems, row);
        result.push_back(record->Item + ": " + record->Item_1_Content);
    }
    return result;
}

std::string BigEndian(std::uint32_t value)
{
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (24 - 8 * i));
    return bytes;
}

// A journal is copied record by record as SQLite reads it: a record of a
// page beyond the document's size is passed by whatever its checksum (here
// the first record, with one that does not hold), a record of the page that
// starts the name of a super-journal ends the reading (here followed by the
// journal's own records again and again, more than a journal beside the
// document may hold), and a header that names no sector size is none, and
// ends it. The document opens as SQLite completes it: as its twin without
// the record, or without the journal.
TEST_F(CutOffDocumentTest, AJournalIsCopiedRecordByRecordAsSQLiteReadsIt)
{
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    const std::string plain = folder.File("plain.klvn");
    // Written without syncs: the records run to the end of the file.
    MakeCutOffCopy(original, plain, "PRAGMA synchronous = OFF");
    const std::string journal = ReadBytes(plain + "-journal");
    const std::uint32_t pages = Get(journal, 16, 4);
    const std::uint32_t sector = Get(journal, 20, 4);
    const std::uint32_t pageSize = Get(journal, 24, 4);
    const std::string header = journal.substr(0, sector);
    const std::string records = journal.substr(sector);
    ASSERT_EQ(records.size() % (pageSize + 8), 0u);
    const std::string expected = ::testing::PrintToString(Opening(plain));

    std::string beyond = header + BigEndian(pages + 1) + std::string(pageSize, 'x') + BigEndian(0) + records;
    std::string superJournal = journal + BigEndian(0x40000000 / pageSize + 1) + std::string(pageSize, 'x') +
                               BigEndian(0);
    while (superJournal.size() < 4 * fs::file_size(plain) + 1000 * (pageSize + 8)) superJournal += records;
    for (const auto& [name, bytes] :
         {std::pair{"beyond.klvn", beyond}, std::pair{"super-journal.klvn", superJournal}}) {
        SCOPED_TRACE(name);
        const std::string file = folder.File(name);
        CopyFile(plain, file);
        WriteBytes(file + "-journal", bytes);
        EXPECT_EQ(::testing::PrintToString(Opening(file)), expected);
    }

    // Written with syncs, whose headers count their records and are read at
    // every sector.
    const std::string noSector = folder.File("no-sector.klvn");
    MakeCutOffCopy(original, noSector);
    std::string synced = ReadBytes(noSector + "-journal");
    ASSERT_NE(Get(synced, 8, 4), 0xFFFFFFFFu);
    Put(synced, 20, 0, 4);
    WriteBytes(noSector + "-journal", synced);
    const std::string alone = folder.File("alone.klvn");
    CopyFile(noSector, alone);
    EXPECT_EQ(::testing::PrintToString(Opening(noSector)), ::testing::PrintToString(Opening(alone)));
}

// A crash may leave the first page of a document cut off in a journal torn,
// its header unreadable: the document is then no database of any page
// size until SQLite rolls the journal back, which puts the page back. So
// may a crash as SQLite takes a log in, whose transaction holds that page.
// It is measured as one of no pages, never divided by a page size of 0, and
// opens with its last content.
TEST_F(CutOffDocumentTest, ADocumentCutOffWithItsHeaderTornOpensWithItsLastContent)
{
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(original, cut);
    // The transaction changes the header: the log holds the first page.
    const std::string logged = folder.File("logged.klvn");
    MakeLoggedCopy(original, "PRAGMA user_version = 7; UPDATE Data SET Item = 'Houses' WHERE ID = 2", logged);
    for (const auto& [file, side] : {std::pair{cut, "-journal"}, std::pair{logged, "-wal"}}) {
        SCOPED_TRACE(side);
        const std::string torn = file + "-torn.klvn";
        CopyFile(file, torn);
        CopyFile(file + side, torn + side);
        std::string bytes = ReadBytes(torn);
        std::fill(bytes.begin(), bytes.begin() + 100, '\0');
        WriteBytes(torn, bytes);
        const std::vector<std::string> expected = Opening(file);
        ASSERT_EQ(expected.front(), "opened");
        EXPECT_EQ(Opening(torn), expected);
    }
}

// A document in log mode without its log, whose header counts its pages for
// another version of SQLite (its change counter not the one that version
// wrote) or counts none: SQLite takes the file's length, and so does the
// copy the opening reads.
TEST_F(CutOffDocumentTest, ADocumentWhoseHeaderCountsNoPagesOfItsOwnIsCopiedWhole)
{
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    RunSql(original, "PRAGMA journal_mode=WAL");
    const std::vector<std::string> expected = Opening(original);
    ASSERT_EQ(expected.front(), "opened");
    struct Case {
        const char* name;
        std::uint32_t pages;
        bool counterMatches;
    };
    for (const Case& c : {Case{"count-of-another-version.klvn", 2, false}, Case{"no-count.klvn", 0, true}}) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.File(c.name);
        std::string bytes = ReadBytes(original);
        Put(bytes, 28, c.pages, 4);
        Put(bytes, 92, Get(bytes, 24, 4) + (c.counterMatches ? 0 : 1), 4);
        WriteBytes(file, bytes);
        EXPECT_EQ(Opening(file), expected);
    }
}

// A journal whose header names a page size SQLite takes for none is read
// no further than its header: its records, read as pages of that size,
// would each take as much memory as the size names, up to 4 GB.
TEST_F(CutOffDocumentTest, AJournalOfAPageSizeSQLiteTakesForNoneIsReadNoFurtherThanItsHeader)
{
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(MakeLargeDocument(folder.File("original.klvn")), cut);
    std::string journal = ReadBytes(cut + "-journal");
    constexpr std::uint32_t LargePage = 1u << 24;
    Put(journal, 24, LargePage, 4);
    WriteBytes(cut + "-journal", journal);
    // Long enough for the first record of such a page.
    const std::uint32_t sector = Get(journal, 20, 4);
    ASSERT_EQ(::truncate((cut + "-journal").c_str(), static_cast<off_t>(sector + 4 + LargePage + 4)), 0);

    std::size_t largest = 0;
    const SqliteFileFormats::Reading::Guard reading([&](int fd, void* buffer, std::size_t size, off_t offset) {
        largest = std::max(largest, size);
        return ::pread(fd, buffer, size, offset);
    });
    Opening(cut);
    EXPECT_GT(largest, 0u);
    EXPECT_LE(largest, std::size_t{65536});
}

// An opening only reads: a journal that another program leaves beside the
// document just as the opening opens it, after it found none there, is
// never rolled back into the document, which stays as it was with the
// journal beside it.
TEST_F(CutOffDocumentTest, AJournalThatAppearsAsTheOpeningOpensTheDocumentIsNotRolledBackIntoIt)
{
    const std::string file = MakeLargeDocument(folder.File("document.klvn"));
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(file, cut);
    const std::string journal = ReadBytes(cut + "-journal");
    const std::string bytes = ReadBytes(file);
    bool placed = false;
    {
        FaultyDisk disk;
        disk.RunAtNextOpen([&](const std::string& path) { return path == file; },
                           [&] {
                               WriteBytes(file + "-journal", journal);
                               placed = true;
                           });
        Opening(file);
    }
    ASSERT_TRUE(placed);
    EXPECT_TRUE(ReadBytes(file) == bytes);
    EXPECT_TRUE(ReadBytes(file + "-journal") == journal);
}

// The items of the document at file as SQLite itself completes it (rolls
// its journal back, takes its log in) on a copy, then opened.
std::vector<std::string> ItemsAsSQLiteCompletes(const std::string& file, const std::string& copy)
{
    for (const std::string& ending : {std::string(), std::string("-journal"), std::string("-wal")})
        if (fs::exists(file + ending)) CopyFile(file + ending, copy + ending);
    SQLite::Database(copy, SQLite::OPEN_READWRITE).exec("PRAGMA journal_mode = DELETE");
    return OpenedItems(copy);
}

// A journal or log far larger than the document (a journal's records
// repeated, a thousand transactions more than the document's pages, one
// transaction of more pages than that) is taken in as SQLite takes it in:
// the document opens as SQLite itself completes it. Only one whose part
// SQLite reads reaches past what is copied of any (a gigabyte) is refused,
// read no further than that.
TEST_F(CutOffDocumentTest, AJournalOrLogFarLargerThanTheDocumentOpensAsSQLiteTakesItIn)
{
    // Records that hold, repeated: written without syncs, the journal's
    // records run to the end of the file.
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(MakeLargeDocument(folder.File("original.klvn")), cut, "PRAGMA synchronous = OFF");
    PadJournalWithRecordsOf(cut, cut);

    // A thousand transactions more than the document's pages, kept in the
    // log: SQLite takes a log in once it holds a thousand pages, unless a
    // program told it not to.
    const std::string logged = folder.File("logged.klvn");
    std::string updates = "PRAGMA synchronous = OFF;";
    for (int i = 0; i < 2000; ++i) {
        updates += "UPDATE Data SET Item = '";
        updates += i % 2 ? "Houses" : "Chains";
        updates += "';";
    }
    MakeLoggedCopy(MakeDocument("small.klvn", {"Text", "Group"}), updates, logged);
    // One transaction of more pages than that, after a small one.
    const std::string large = folder.File("large.klvn");
    MakeLoggedCopy(MakeDocument("before-large.klvn", {"Text", "Group"}),
                   "UPDATE Data SET Item = 'Houses'; CREATE TABLE Later (Value BLOB); INSERT INTO Later SELECT "
                   "zeroblob(3000) FROM " +
                       Numbers(1500),
                   large);
    for (const std::string& file : {cut, logged, large}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> expected = ItemsAsSQLiteCompletes(file, file + "-completed.klvn");
        EXPECT_EQ(OpenedItems(file), expected);
    }

    // Records of a page past those the journal's header counts, which
    // SQLite reads and passes over, up to past a gigabyte: each holds a
    // page number, the rest of it a hole.
    const std::string beyond = MakeDocument("beyond.klvn", {"Text", "Group"});
    {
        constexpr std::uint32_t PageSize = 65536;
        std::string header(512, '\0');
        header.replace(0, sizeof SqliteFileFormats::JournalMagic,
                       reinterpret_cast<const char*>(SqliteFileFormats::JournalMagic),
                       sizeof SqliteFileFormats::JournalMagic);
        Put(header, 8, 0xFFFFFFFFu, 4);
        Put(header, 16, 1, 4);
        Put(header, 20, 512, 4);
        Put(header, 24, PageSize, 4);
        WriteBytes(beyond + "-journal", header);
        const int fd = ::open((beyond + "-journal").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::string number(4, '\0');
        Put(number, 0, 2, 4);
        const std::uint64_t record = PageSize + 8;
        for (std::uint64_t at = 512; at < DocumentBounds::LargestSideFileBytes + 2 * record; at += record)
            ASSERT_EQ(::pwrite(fd, number.data(), 4, static_cast<off_t>(at)), 4);
        ::close(fd);
    }
    std::uint64_t read = 0;
    const SqliteFileFormats::Reading::Guard reading([&](int fd, void* buffer, std::size_t size, off_t offset) {
        const ssize_t got = ::pread(fd, buffer, size, offset);
        if (got > 0) read += static_cast<std::uint64_t>(got);
        return got;
    });
    ExpectOpenRefused(
        beyond,
        "The journal or log beside the document, which holds its last changes, is far larger than the document.");
    EXPECT_LT(read, 1u << 20);
}

// A log whose header names a version of its format SQLite does not know
// keeps SQLite from opening the document at all: the program refuses it
// alike, and a save over it keeps the log, which holds the document's last
// transaction.
TEST_F(CutOffDocumentTest, ALogOfAVersionSQLiteDoesNotKnowIsRefusedAsSQLiteRefusesIt)
{
    const std::string logged = folder.File("unknown-version.klvn");
    MakeLoggedCopy(MakeDocument("original.klvn", {"Text", "Group"}), "UPDATE Data SET Item = 'Houses'", logged);
    std::string log = ReadBytes(logged + "-wal");
    ASSERT_GT(log.size(), 32u);
    const auto get = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(log[at + i]);
        return value;
    };
    const auto put = [&](std::size_t at, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i) log[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    put(4, get(4) + 1);
    // The header's checksum, over its first 24 bytes in the byte order its
    // magic number names, made to hold again.
    ASSERT_EQ(get(0) & 1, 0u) << "a log of little-endian checksums";
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    for (std::size_t at = 0; at < 24; at += 8) {
        const auto swapped = [&](std::size_t i) {
            return (get(i) >> 24) | ((get(i) >> 8) & 0xFF00) | ((get(i) << 8) & 0xFF0000) | (get(i) << 24);
        };
        first += swapped(at) + second;
        second += swapped(at + 4) + first;
    }
    put(24, first);
    put(28, second);
    WriteBytes(logged + "-wal", log);
    try {
        SQLite::Database(logged).execAndGet("SELECT count(*) FROM Data");
        ADD_FAILURE() << "SQLite opened it";
    } catch (const SQLite::Exception& e) {
        EXPECT_EQ(e.getErrorCode(), SQLITE_CANTOPEN) << e.what();
    }
    ASSERT_TRUE(ReadBytes(logged + "-wal") == log);

    const std::string cannotBeRead = "The document, or the journal or log beside it, cannot be read.";
    ExpectRefused(logged, cannotBeRead, "Error: Unable to save file. " + cannotBeRead);
    EXPECT_TRUE(ReadBytes(logged + "-wal") == log);
    // Nor does a Save As from another window put its own document there. (The
    // log's index is SQLite's, of the test's own connection.)
    const std::string index = ReadBytes(logged + "-shm");
    ASSERT_FALSE(index.empty());
    fs::remove(logged + "-shm");
    MainWindowModel window;
    window.SetDefaultPageValues();
    window.ContentsChanged = true;
    const auto saved = WorksheetDocument().SaveAs_WorksheetToFile(window, logged);
    EXPECT_EQ(saved.messages,
              std::vector<std::string>{"Error: Unable to save file. \"unknown-version.klvn-wal\" beside the document "
                                       "is a log that SQLite cannot read, which keeps it from opening the document."});
    EXPECT_TRUE(ReadBytes(logged + "-wal") == log);
    // And leaves nothing of its own beside it, and another program's index
    // of the log as it was.
    EXPECT_FALSE(fs::exists(logged + "-shm"));
    WriteBytes(logged + "-shm", index);
    window.ContentsChanged = true;
    EXPECT_FALSE(WorksheetDocument().SaveAs_WorksheetToFile(window, logged).ok);
    EXPECT_TRUE(fs::exists(logged + "-shm") && ReadBytes(logged + "-shm") == index);
}

// Where the temporary folder cannot be found (TMPDIR names a file), no copy
// is made, least of all in the folder the program was started in: the
// document is refused as one that cannot be read, and that folder is left
// as it was.
TEST_F(CutOffDocumentTest, NoCopyIsMadeOutsideTheTemporaryFolder)
{
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(MakeLargeDocument(folder.File("original.klvn")), cut);
    const std::string working = folder.File("working");
    fs::create_directory(working);
    const std::string notAFolder = folder.File("not-a-folder");
    WriteBytes(notAFolder, "x");
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string before = tmpdir ? tmpdir : "";
    const fs::path started = fs::current_path();
    ::setenv("TMPDIR", notAFolder.c_str(), 1);
    fs::current_path(working);
    MainWindowModel window;
    const auto opened = WorksheetDocument().WorksheetFile_Open(cut, window);
    fs::current_path(started);
    if (tmpdir) ::setenv("TMPDIR", before.c_str(), 1);
    else ::unsetenv("TMPDIR");
    EXPECT_FALSE(opened.ok);
    EXPECT_TRUE(fs::is_empty(working));
}

// The copy a cut-off document is completed in, and its folder, are gone
// once the document is open and once it is saved: nothing is left in the
// temporary folder, where each opening would otherwise leave a copy as
// large as the document.
TEST_F(CutOffDocumentTest, TheCopyOfACutOffDocumentIsRemovedOnceItHasServed)
{
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(MakeLargeDocument(folder.File("original.klvn")), cut);
    const std::string temporary = folder.File("temporary");
    fs::create_directory(temporary);
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string before = tmpdir ? tmpdir : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    MainWindowModel window;
    WorksheetDocument document;
    const auto opened = document.WorksheetFile_Open(cut, window);
    const bool emptyAfterOpening = fs::is_empty(temporary);
    const auto saved = document.Save_WorksheetToFile(window);
    if (tmpdir) ::setenv("TMPDIR", before.c_str(), 1);
    else ::unsetenv("TMPDIR");
    ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    EXPECT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_TRUE(emptyAfterOpening);
    EXPECT_TRUE(fs::is_empty(temporary));
}

// A cut-off document whose copy, with what SQLite writes as it completes
// it, finds no room in the temporary folder is refused in the program's
// words: the room is looked at before copying, and a disk that fills up
// meanwhile is named the same. Where the system does not tell the room, the
// copy is tried.
TEST_F(CutOffDocumentTest, ACutOffDocumentWithoutRoomForItsCopyIsRefusedInTheProgramsWords)
{
    const std::string noRoom =
        "The document's last changes are completed in a copy, and the temporary folder has no room for it.";
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(MakeLargeDocument(folder.File("original.klvn")), cut);
    {
        // Less than the document's first pages.
        const DocumentFiles::RecoveryCopy::Measuring::Guard little(
            [](const std::string&) { return std::int64_t{4096}; });
        ExpectOpenRefused(cut, noRoom);
    }
    // A disk that fills up, or a quota met, as the copy is written or as
    // SQLite completes it (SQLite's own file system calls a full disk full,
    // and a quota met a failed write).
    for (const auto& [sqliteCode, systemError] : {std::pair{SQLITE_FULL, ENOSPC}, {SQLITE_IOERR_WRITE, EDQUOT}}) {
        SCOPED_TRACE(systemError);
        {
            FaultyDisk disk;
            disk.FailWritesAfter(0, sqliteCode, systemError);
            ExpectOpenRefused(cut, noRoom);
            EXPECT_GT(disk.FailedWrites(), 0);
        }
        int failedWrites = 0;
        // A binding of its own: clang takes no structured binding into a
        // lambda.
        const int error = systemError;
        const DocumentFiles::RecoveryCopy::Writing::Guard full([&](int, const void*, std::size_t, off_t) -> ssize_t {
            ++failedWrites;
            errno = error;
            return -1;
        });
        ExpectOpenRefused(cut, noRoom);
        EXPECT_GT(failedWrites, 0);
    }
    {
        // A write the disk fails otherwise, as SQLite completes the copy, is
        // the disk's failure, no want of room.
        FaultyDisk disk;
        disk.FailWritesAfter(0, SQLITE_IOERR_WRITE, EIO);
        MainWindowModel window;
        const auto opened = WorksheetDocument().WorksheetFile_Open(cut, window);
        EXPECT_FALSE(opened.ok);
        EXPECT_EQ(opened.messages, std::vector<std::string>{"The disk reported an error."});
    }
    {
        // Where the system does not tell the room, the copy is tried.
        const DocumentFiles::RecoveryCopy::Measuring::Guard untold([](const std::string&) { return std::int64_t{-1}; });
        EXPECT_EQ(OpenedItems(cut).size(), 80U);
    }
    // Room for the copy and for what SQLite writes into it.
    const auto needed = static_cast<std::int64_t>(2 * (fs::file_size(cut) + fs::file_size(cut + "-journal")));
    {
        const DocumentFiles::RecoveryCopy::Measuring::Guard enough([&](const std::string&) { return needed; });
        EXPECT_EQ(OpenedItems(cut).size(), 80U);
    }
    // Room for what SQLite writes into the copy of a document as it takes
    // its log in, but not for the copy of the log as well (the copy of the
    // document takes none).
    const std::string logged = folder.File("logged.klvn");
    MakeLoggedCopy(MakeLargeDocument(folder.File("to-log.klvn")), "UPDATE Data SET Item = 'Houses'", logged);
    const auto log = static_cast<std::int64_t>(fs::file_size(logged + "-wal"));
    const auto tooLittle = log + log / 2;
    {
        const DocumentFiles::RecoveryCopy::Measuring::Guard tight([&](const std::string&) { return tooLittle; });
        ExpectOpenRefused(logged, noRoom);
    }
    {
        // The disk full as the log is copied, and room again as its copy's
        // frames are made one transaction (two commits wrote its pages
        // twice): the copy is given up, never taken for a whole one.
        const std::string twice = folder.File("twice.klvn");
        MakeLoggedCopy(MakeLargeDocument(folder.File("to-log-twice.klvn")),
                       "UPDATE Data SET Item = 'Houses'; UPDATE Data SET Item = 'Text'", twice);
        int writes = 0;
        const DocumentFiles::RecoveryCopy::Writing::Guard fullOnce(
            [&](int fd, const void* data, std::size_t size, off_t offset) -> ssize_t {
                if (++writes > 1) return ::pwrite(fd, data, size, offset);
                errno = ENOSPC;
                return -1;
            });
        ExpectOpenRefused(twice, noRoom);
        EXPECT_GT(writes, 0);
    }
    // An empty journal, as SQLite leaves one that it cuts to nothing, holds
    // no last changes: the document opens without a copy, with no room for
    // one.
    const std::string truncated = MakeLargeDocument(folder.File("truncated.klvn"));
    WriteBytes(truncated + "-journal", "");
    const DocumentFiles::RecoveryCopy::Measuring::Guard none([](const std::string&) { return std::int64_t{0}; });
    EXPECT_EQ(OpenedItems(truncated).size(), 80U);
}

// A journal SQLite passes over holds no write cut off: one whose header
// another program's SQLite zeroed as it committed (journal_mode=PERSIST),
// one it cut to nothing (TRUNCATE), one beside an empty database. The
// document opens in place as its last commit left it, with no copy (the
// temporary folder has no room for one here), and the journal stays as it
// was; a save over the empty database removes the journal beside it, which
// holds nothing SQLite would take in. One whose first byte is not zero
// SQLite takes for a write cut off, whatever follows that byte.
TEST_F(CutOffDocumentTest, AJournalSQLitePassesOverIsNoWriteCutOffAndTheDocumentOpensInPlace)
{
    const auto committed = [&](const std::string& name, const std::string& mode) {
        const std::string file = MakeLargeDocument(folder.File(name));
        RunSql(file, "PRAGMA journal_mode = " + mode + "; UPDATE Data SET Item = 'Houses' WHERE ID = 2");
        return file;
    };
    const std::string persisted = committed("persist.klvn", "PERSIST");
    ASSERT_GT(fs::file_size(persisted + "-journal"), 512u);
    ASSERT_EQ(ReadBytes(persisted + "-journal")[0], '\0');
    const std::string truncated = committed("truncate.klvn", "TRUNCATE");
    ASSERT_TRUE(fs::exists(truncated + "-journal"));
    ASSERT_EQ(fs::file_size(truncated + "-journal"), 0u);
    {
        const DocumentFiles::RecoveryCopy::Measuring::Guard none([](const std::string&) { return std::int64_t{0}; });
        for (const std::string& file : {persisted, truncated}) {
            SCOPED_TRACE(file);
            const std::string bytes = ReadBytes(file);
            const std::string journal = ReadBytes(file + "-journal");
            EXPECT_EQ(DocumentFiles::StateOf(file), DocumentFiles::FileState::Complete);
            const std::vector<std::string> items = OpenedItems(file);
            ASSERT_EQ(items.size(), 80u);
            EXPECT_EQ(items[1], "Houses");
            EXPECT_TRUE(ReadBytes(file) == bytes);
            EXPECT_TRUE(ReadBytes(file + "-journal") == journal);
        }
    }

    const std::string firstByte = MakeLargeDocument(folder.File("first-byte.klvn"));
    WriteBytes(firstByte + "-journal", '\x01' + std::string(1023, '\0'));
    EXPECT_EQ(DocumentFiles::StateOf(firstByte), DocumentFiles::FileState::CutOff);
    EXPECT_EQ(OpenedItems(firstByte).size(), 80u);

    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(persisted, cut);
    const std::string empty = folder.File("empty.klvn");
    WriteBytes(empty, "");
    CopyFile(cut + "-journal", empty + "-journal");
    EXPECT_EQ(DocumentFiles::StateOf(empty), DocumentFiles::FileState::Complete);
    MainWindowModel window;
    window.SetDefaultPageValues();
    AddRecord(window, ItemOf("Pyramids"));
    const auto saved = WorksheetDocument().SaveAs_WorksheetToFile(window, empty);
    EXPECT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_FALSE(fs::exists(empty + "-journal"));
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(empty, reopened).ok);
    EXPECT_EQ(ItemsOf(reopened), std::vector<std::string>{"Pyramids"});
}

// A log that another program has open (every SQLite connection that uses a
// log holds its lock on the log's index) is read in place under SQLite's
// own locks, never through a copy made without them: the document opens as
// that program's last commit left it, and the document and its log stay as
// they were. Once that program is gone, the log it left is one of a write
// cut off, completed in a copy.
TEST_F(CutOffDocumentTest, ALogAnotherProgramUsesIsNoWriteCutOffAndOneItLeftIs)
{
    const std::string file = MakeDocument("shared.klvn", {"Text", "Group"});
    std::optional<OtherProgram> other;
    other.emplace([&](const OtherProgram::Link& link) {
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        db.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
        db.exec("UPDATE Data SET Item = 'Houses' WHERE ID = 2");
        link.AtWork();
        ::pause();
    });
    const bool written = other->AtWork();
    if (written) {
        const std::string bytes = ReadBytes(file);
        const std::string log = ReadBytes(file + "-wal");
        EXPECT_FALSE(log.empty());
        EXPECT_EQ(DocumentFiles::StateOf(file), DocumentFiles::FileState::Complete);
        MainWindowModel window;
        const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
        EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
        EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Houses"}));
        EXPECT_TRUE(ReadBytes(file) == bytes);
        EXPECT_TRUE(ReadBytes(file + "-wal") == log);
    }
    other.reset();
    ASSERT_TRUE(written);
    ASSERT_TRUE(fs::exists(file + "-shm"));
    EXPECT_EQ(DocumentFiles::StateOf(file), DocumentFiles::FileState::CutOff);
    MainWindowModel window;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(file, window).ok);
    EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Houses"}));
}

// The descriptors open in this process, as the system lists them.
std::size_t OpenDescriptors()
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Opening a document with what lies beside it, completed in a copy, and
// saving over it leave no descriptor open: each look at a file, a folder or
// a lock closes what it opened, or a program that opens and saves for a day
// would run out of them.
TEST_F(CutOffDocumentTest, OpeningAndSavingBesideAJournalOrLogLeaveNoDescriptorOpen)
{
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(original, cut);
    const std::string logged = folder.File("logged.klvn");
    MakeLoggedCopy(original, "UPDATE Data SET Item = 'Houses' WHERE ID = 2", logged);
    for (const std::string& file : {cut, logged}) {
        SCOPED_TRACE(file);
        const std::size_t before = OpenDescriptors();
        MainWindowModel window;
        WorksheetDocument document;
        ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
        AddRecord(window, ItemOf("Chains"));
        ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
        EXPECT_EQ(OpenDescriptors(), before);
    }
}

// A sparse tail of gigabytes behind what SQLite keeps of a cut-off document
// (a writer grew the file and counted the growth in its header before it
// was cut off, and its journal or log names the size SQLite keeps; a header
// that asks for a log, with none beside it, counting the pages before the
// tail) costs nothing: the opening reads no more of the files where the file
// system tells no holes than where it does, the measure of the document
// included.
TEST_F(CutOffDocumentTest, ASparseTailBehindWhatSQLiteKeepsCostsNothingWhereNoHolesAreTold)
{
    constexpr std::uint64_t Tail = std::uint64_t{4} << 30;
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    const std::string journaled = folder.File("journaled.klvn");
    MakeCutOffCopy(original, journaled);
    // The log's transaction changes the header, so that the log holds the
    // first page, with the count SQLite takes.
    const std::string logged = folder.File("logged.klvn");
    MakeLoggedCopy(original, "PRAGMA user_version = 7; UPDATE Data SET Item = 'Houses' WHERE ID = 2", logged);
    const std::string logMode = folder.File("log-mode.klvn");
    CopyFile(original, logMode);
    RunSql(logMode, "PRAGMA journal_mode = WAL");
    ASSERT_FALSE(fs::exists(logMode + "-wal"));
    for (const std::string& file : {journaled, logged, logMode}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> expected = OpenedItems(file);
        std::string bytes = ReadBytes(file);
        const std::uint64_t pageSize = Get(bytes, 16, 2);
        // The log-mode header counts its own pages, before the tail.
        if (file != logMode) {
            Put(bytes, 28, (bytes.size() + Tail) / pageSize, 4);
            WriteBytes(file, bytes);
        }
        AddSparseTail(file, Tail);

        std::uint64_t read = 0;
        const SqliteFileFormats::Reading::Guard reading([&](int fd, void* buffer, std::size_t size, off_t offset) {
            const ssize_t got = ::pread(fd, buffer, size, offset);
            if (got > 0) read += static_cast<std::uint64_t>(got);
            return got;
        });
        EXPECT_EQ(OpenedItems(file), expected);
        EXPECT_LT(read, Tail / 64);
    }
}

// A sparse tail SQLite keeps (a header that asks for a log, with none beside
// it, counting gigabytes of a tail, or whose count SQLite does not take, so
// that it keeps the file's whole length) is kept in the copy, a hole, but
// never read: SQLite reads what it reads of the copy from the original, and
// reads nothing of the tail. So no more is read where the file system tells
// no holes than where it does, and the copy takes no room but what SQLite
// writes into it.
TEST_F(CutOffDocumentTest, ACopyReadsNoMoreOfADocumentThanSQLiteReads)
{
    constexpr std::uint64_t Tail = std::uint64_t{4} << 30;
    for (const bool counted : {true, false}) {
        SCOPED_TRACE(counted ? "the header counts the tail" : "SQLite takes the file's length");
        const std::string file = MakeDocument(counted ? "counted.klvn" : "uncounted.klvn", {"Text", "Group"});
        RunSql(file, "PRAGMA journal_mode = WAL");
        std::string bytes = ReadBytes(file);
        const std::uint64_t data = bytes.size();
        if (counted) Put(bytes, 28, (data + Tail) / Get(bytes, 16, 2), 4);
        // A count written for another version of the file is not SQLite's.
        else Put(bytes, 92, Get(bytes, 24, 4) + 1, 4);
        WriteBytes(file, bytes);
        AddSparseTail(file, Tail);
        const DocumentFiles::RecoveryCopy::Measuring::Guard room(
            [](const std::string&) { return static_cast<std::int64_t>(64 * DocumentBounds::MiB); });
        // The tail reads as zeros without a read of the disk, which would
        // take seconds a gigabyte.
        std::uint64_t read = 0;
        const SqliteFileFormats::Reading::Guard reading([&](int fd, void* buffer, std::size_t size,
                                                            off_t offset) -> ssize_t {
            struct stat st {};
            if (::fstat(fd, &st) != 0 || offset >= st.st_size) return 0;
            const auto got = static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(size), st.st_size - offset));
            read += got;
            if (static_cast<std::uint64_t>(offset) < data) return ::pread(fd, buffer, got, offset);
            std::memset(buffer, 0, got);
            return static_cast<ssize_t>(got);
        });
        MainWindowModel window;
        const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
        EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
        EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Group"}));
        EXPECT_LT(read, 4 * data);
        const DocumentFiles::RecoveryCopy copy(file);
        ASSERT_FALSE(copy.Path().empty());
        EXPECT_EQ(fs::file_size(copy.Path()), data + Tail);
        EXPECT_LE(BytesOnDisk(fs::path(copy.Path()).parent_path()), static_cast<std::int64_t>(data + 1048576));
    }
}

// A copy holds only the pages SQLite wrote into it, and every bound grows
// with what SQLite reads of it, through to the original: a large document
// whose cut-off write touched a few pages opens whole, and saves with its
// later table.
TEST_F(CutOffDocumentTest, ALargeCutOffDocumentOpensWholeAndSavesWithItsLaterTable)
{
    const std::string file = folder.File("large-texts.klvn");
    {
        MainWindowModel window;
        window.SetDefaultPageValues();
        for (int i = 0; i < 40; ++i) {
            auto record = ItemOf("Text");
            record.Item_1_Content = "<text>" + std::string(300'000, static_cast<char>('a' + i % 26)) + "</text>";
            AddRecord(window, record);
        }
        AddRecord(window, ItemOf("Text"));
        ASSERT_TRUE(WorksheetDocument().SaveAs_WorksheetToFile(window, file).ok);
    }
    // A later version's table of 3 MB.
    RunSql(file,
           "CREATE TABLE Later (Value BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
           "WHERE i < 3000) INSERT INTO Later SELECT randomblob(1000) FROM n");
    const std::string cut = folder.File("cut.klvn");
    {
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        // Spilled into the file as the cache fills, so that the journal is
        // one of a write cut off.
        db.exec("PRAGMA cache_size = 2");
        db.exec("BEGIN");
        db.exec("UPDATE Data SET Item = 'Changed' WHERE ID = 41");
        db.exec("SELECT sum(length(Item_1_Content)) FROM Data");
        CopyFile(file, cut);
        CopyFile(file + "-journal", cut + "-journal");
        db.exec("ROLLBACK");
    }
    ASSERT_GT(fs::file_size(cut + "-journal"), 0U);
    MainWindowModel window;
    WorksheetDocument document;
    const auto opened = document.WorksheetFile_Open(cut, window);
    ASSERT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
    EXPECT_EQ(window.LB_WorksheetItems.ListCount(), 41);
    // A save carries the later table whole from the copy, within what the
    // original holds.
    const auto saved = document.Save_WorksheetToFile(window);
    ASSERT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_EQ(saved.messages, std::vector<std::string>{});
    SQLite::Database db(cut, SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM Later").getInt64(), 3000);
}

// The program reads a cut-off document, its journal and its log itself to
// copy them: a read the system interrupts is asked again, so the document
// opens with its last content all the same; one that finds the file ended
// (cut short since it was measured) ends the reading, which asked again
// would read nothing again without end. The stand-in ends such a reading
// after many reads.
TEST_F(CutOffDocumentTest, AReadInterruptedIsAskedAgainAndOneThatFindsTheFileEndedEndsTheReading)
{
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(MakeLargeDocument(folder.File("original.klvn")), cut);
    const std::string logged = folder.File("logged.klvn");
    MakeLoggedCopy(MakeDocument("small.klvn", {"Text", "Group"}), "UPDATE Data SET Item = 'Houses' WHERE ID = 2",
                   logged);
    for (const std::string& file : {cut, logged}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> expected = Opening(file);
        ASSERT_EQ(expected.front(), "opened");
        {
            // Every read is interrupted once before it reads.
            bool interrupt = true;
            int interrupted = 0;
            const SqliteFileFormats::Reading::Guard reading(
                [&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
                    if (std::exchange(interrupt, !interrupt)) {
                        ++interrupted;
                        errno = EINTR;
                        return -1;
                    }
                    return ::pread(fd, buffer, size, offset);
                });
            EXPECT_EQ(Opening(file), expected);
            EXPECT_GT(interrupted, 0);
        }
        {
            int reads = 0;
            const SqliteFileFormats::Reading::Guard reading([&](int, void*, std::size_t, off_t) -> ssize_t {
                if (++reads <= 1000) return 0;
                errno = EIO;
                return -1;
            });
            Opening(file);
            EXPECT_GT(reads, 0);
            EXPECT_LT(reads, 100);
        }
    }
    // The document cut short past its first page as the copy reads it, each
    // read interrupted once first: errno still says so as the read asked
    // again finds the file ended, since a read that succeeds leaves it. That
    // read is not asked again. The stand-in ends a reading asked again many
    // times.
    for (const std::string& file : {cut, logged}) {
        SCOPED_TRACE(file);
        const std::string document = std::filesystem::canonical(file).string();
        std::map<off_t, int> asked;
        const SqliteFileFormats::Reading::Guard reading(
            [&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
                std::error_code error;
                const std::filesystem::path read = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd),
                                                                                 error);
                if (error || read != document || offset == 0) return ::pread(fd, buffer, size, offset);
                const int times = ++asked[offset];
                if (times == 1) {
                    errno = EINTR;
                    return -1;
                }
                if (times <= 50) return 0;
                errno = EIO;
                return -1;
            });
        Opening(file);
        ASSERT_FALSE(asked.empty());
        for (const auto& [offset, times] : asked) EXPECT_LE(times, 2) << "at " << offset;
    }
    // A read the disk fails ends the copying: the document is refused, named
    // as the disk's failure, never opened with what could not be read taken
    // for zeros.
    const SqliteFileFormats::Reading::Guard failing(
        [](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
            if (offset >= 65536) {
                errno = EIO;
                return -1;
            }
            return ::pread(fd, buffer, size, offset);
        });
    EXPECT_EQ(Opening(cut), (std::vector<std::string>{"refused", "The disk reported an error."}));
}

// A read of a journal that the disk fails is not asked again: the journal is
// taken for one that holds a write, and the copy that completes the
// document names the disk. Asked again, the failing read would never end;
// the stand-in ends it after many reads.
TEST_F(CutOffDocumentTest, AJournalsReadTheDiskFailsIsNotAskedAgain)
{
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(MakeLargeDocument(folder.File("original.klvn")), cut);
    const fs::path journal = fs::canonical(cut).string() + "-journal";
    int asked = 0;
    const SqliteFileFormats::Reading::Guard failing(
        [&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
            std::error_code error;
            const fs::path read = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
            if (error || read != journal || ++asked > 100) return ::pread(fd, buffer, size, offset);
            errno = EIO;
            return -1;
        });
    EXPECT_EQ(Opening(cut), (std::vector<std::string>{"refused", "The disk reported an error."}));
    EXPECT_GT(asked, 0);
    EXPECT_LT(asked, 10);
}

// A journal and a log beside a document are each copied whole or the copy
// fails: a journal whose copying the disk fails is never left half copied
// because the log after it copied well, which would have SQLite complete the
// document from part of its journal.
TEST_F(CutOffDocumentTest, AJournalCopiedInPartFailsTheCopyThoughTheLogAfterItCopies)
{
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(original, cut);
    const std::string logged = folder.File("logged.klvn");
    MakeLoggedCopy(MakeDocument("other.klvn", {"Text", "Group"}), "UPDATE Data SET Item = 'Houses'", logged);
    CopyFile(logged + "-wal", cut + "-wal");
    const fs::path journal = fs::canonical(cut).string() + "-journal";
    const std::uint64_t pageSize = PageSizeOf(ReadBytes(cut));
    ASSERT_GT(fs::file_size(journal), 4 * pageSize);
    // The copying reads more than a page at a time; the look at how far
    // SQLite reads, a page or less.
    const SqliteFileFormats::Reading::Guard failing(
        [&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
            std::error_code error;
            const fs::path read = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
            if (error || read != journal || size <= pageSize) return ::pread(fd, buffer, size, offset);
            errno = EIO;
            return -1;
        });
    EXPECT_EQ(Opening(cut), (std::vector<std::string>{"refused", "The disk reported an error."}));
}

// A copy leaves a hole where the original holds only zeros, also at its
// end: a log whose last frame is of a page wiped as it was freed is copied
// to its full length all the same, and its last transaction taken in.
TEST_F(CutOffDocumentTest, ALogEndingInZerosIsCopiedToItsEnd)
{
    const std::string logged = folder.File("wiped.klvn");
    MakeLoggedCopy(MakeLargeDocument(folder.File("original.klvn")),
                   "PRAGMA secure_delete = ON; DELETE FROM Data WHERE ID > 20", logged);
    const std::string log = ReadBytes(logged + "-wal");
    ASSERT_LT(log.find_last_not_of('\0'), log.size() / 4096 * 4096) << "the log ends in a block of zeros";
    EXPECT_EQ(OpenedItems(logged).size(), 40U);
}

// A save that cannot remove a file SQLite keeps beside the document (here a
// folder put with the log index's name since the opening), or whose log or
// journal still holds changes for the old file (another program reads it,
// or SQLite could not take it in), changes nothing: the log keeps the
// document's last transaction, the journal what a write cut off changed.
TEST_F(CutOffDocumentTest, ASaveThatCannotRemoveAFileBesideTheDocumentChangesNothing)
{
    const std::vector<std::string> otherProgram{
        "Error: Unable to save file. Another program is using the document. Try again when it has finished."};
    // The document would not open for SQLite to take in its log or journal.
    const auto logNotTakenIn = [](FaultyDisk& disk, const std::string& file) {
        disk.FailOpens([file](const std::string& path) { return path == file; }, SQLITE_CANTOPEN, EACCES);
    };
    // What a save says of a log or journal beside the document that it
    // cannot take in.
    const auto heldBeside = [](const std::string& side) {
        return std::vector<std::string>{"Error: Unable to save file. \"" + side +
                                        "\" beside the document holds changes that could not be taken into it. "
                                        "Another program may be using the document."};
    };
    const std::string logged = folder.File("logged.klvn");
    MakeLoggedCopy(MakeDocument("original.klvn", {"Text", "Group"}), "UPDATE Data SET Item = 'Houses' WHERE ID = 2",
                   logged);
    const std::string log = ReadBytes(logged + "-wal");
    const std::string bytes = ReadBytes(logged);

    MainWindowModel window;
    WorksheetDocument document;
    ASSERT_TRUE(document.WorksheetFile_Open(logged, window).ok);
    EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Houses"}));
    fs::create_directory(logged + "-shm");
    AddRecord(window, ItemOf("Chains"));
    window.ContentsChanged = true;
    const auto refused = document.Save_WorksheetToFile(window);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.messages, std::vector<std::string>{"Error: Unable to save file. \"logged.klvn-shm\" beside the "
                                                         "document cannot be removed. A folder has that name."});
    EXPECT_TRUE(window.ContentsChanged);
    EXPECT_TRUE(ReadBytes(logged + "-wal") == log);
    EXPECT_TRUE(ReadBytes(logged) == bytes);
    fs::remove(logged + "-shm");
    EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Houses", "Chains"}));
    MainWindowModel reopened;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(logged, reopened).ok);
    EXPECT_EQ(ItemsOf(reopened), (std::vector<std::string>{"Text", "Houses"}));

    {
        // Another program reading the document keeps SQLite from taking the
        // log in: the log stays, and so does the document.
        SQLite::Database other(logged, SQLite::OPEN_READONLY);
        SQLite::Transaction reading(other);
        EXPECT_EQ(other.execAndGet("SELECT Item FROM Data WHERE ID = 2").getString(), "Houses");
        const WaitedTime time;
        const auto held = document.Save_WorksheetToFile(window);
        EXPECT_FALSE(held.ok);
        EXPECT_EQ(held.messages, otherProgram);
        EXPECT_TRUE(fs::exists(logged + "-wal"));
    }
    {
        FaultyDisk disk;
        logNotTakenIn(disk, logged);
        const auto held = document.Save_WorksheetToFile(window);
        EXPECT_FALSE(held.ok);
        EXPECT_EQ(held.messages, heldBeside("logged.klvn-wal"));
        EXPECT_TRUE(fs::exists(logged + "-wal"));
    }
    MainWindowModel again;
    ASSERT_TRUE(WorksheetDocument().WorksheetFile_Open(logged, again).ok);
    EXPECT_EQ(ItemsOf(again), (std::vector<std::string>{"Text", "Houses"}));
    // Once nothing is in the way, the save completes.
    ASSERT_TRUE(document.Save_WorksheetToFile(window).ok);
    EXPECT_EQ(OpenedItems(logged)[2], "Chains");

    // A log whose first transaction alone is longer than the look into a
    // file beside a document goes, which SQLite does not take in: read no
    // further than the look, it holds changes all the same, and a save over
    // it from another window changes nothing.
    const std::string large = MakeDocument("large.klvn", {"Text", "Group"});
    SQLite::Database writer(large, SQLite::OPEN_READWRITE);
    writer.exec("PRAGMA journal_mode = WAL");
    writer.exec("PRAGMA wal_autocheckpoint = 0");
    const std::string largeBytes = ReadBytes(large);
    writer.exec("BEGIN; CREATE TABLE Later (Value BLOB); INSERT INTO Later SELECT zeroblob(3000) FROM " +
                Numbers(6000) + "; COMMIT");
    ASSERT_GT(fs::file_size(large + "-wal"), DocumentBounds::SideFileLookBytes);
    // Save As from another window over a document SQLite cannot open.
    const auto saveAsOver = [&](const std::string& file) {
        FaultyDisk disk;
        logNotTakenIn(disk, file);
        return WorksheetDocument().SaveAs_WorksheetToFile(window, file);
    };
    const DocumentResult over = saveAsOver(large);
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.messages, heldBeside("large.klvn-wal"));
    EXPECT_TRUE(fs::exists(large + "-wal"));
    EXPECT_TRUE(ReadBytes(large) == largeBytes);

    // So does a journal of a write cut off that SQLite could not roll back.
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(MakeLargeDocument(folder.File("cut-original.klvn")), cut);
    const std::string journal = ReadBytes(cut + "-journal");
    const std::string cutBytes = ReadBytes(cut);
    const DocumentResult overCut = saveAsOver(cut);
    EXPECT_FALSE(overCut.ok);
    EXPECT_EQ(overCut.messages, heldBeside("cut.klvn-journal"));
    EXPECT_TRUE(ReadBytes(cut + "-journal") == journal);
    EXPECT_TRUE(ReadBytes(cut) == cutBytes);
}

// A log that holds one write and no commit, its writer killed inside its
// transaction, holds nothing SQLite would take in, however much of it that
// write filled: looked at whole, it is no change of the document, and a
// save over a document SQLite cannot open to complete removes it with the
// old file.
TEST_F(CutOffDocumentTest, ALogOfOneUnfinishedWriteHoldsNoChangeAndGoesWithTheSave)
{
    const std::string file = MakeDocument("unfinished.klvn", {"Text", "Group"});
    RunSql(file, "PRAGMA journal_mode = WAL");
    OtherProgram writer(
        [&](const OtherProgram::Link&) {
            SQLite::Database db(file, SQLite::OPEN_READWRITE);
            // A small cache makes SQLite write the changed pages into the
            // log before the transaction ends.
            db.exec("PRAGMA cache_size = 10");
            db.exec("BEGIN");
            db.exec("CREATE TABLE Later (Value BLOB)");
            db.exec("INSERT INTO Later SELECT zeroblob(3000) FROM " + Numbers(300));
            ::kill(::getpid(), SIGKILL);
        },
        OtherProgram::Start::AtOnce);
    const int status = writer.Ended();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_GT(fs::file_size(file + "-wal"), std::uintmax_t{1} << 20);
    ASSERT_LT(fs::file_size(file + "-wal"), DocumentBounds::SideFileLookBytes);

    MainWindowModel window;
    window.SetDefaultPageValues();
    AddRecord(window, ItemOf("Chains"));
    window.ContentsChanged = true;
    DocumentResult saved;
    {
        FaultyDisk disk;
        disk.FailOpens([&file](const std::string& path) { return path == file; }, SQLITE_CANTOPEN, EACCES);
        saved = WorksheetDocument().SaveAs_WorksheetToFile(window, file);
    }
    EXPECT_TRUE(saved.ok) << ::testing::PrintToString(saved.messages);
    EXPECT_FALSE(fs::exists(file + "-wal"));
    EXPECT_EQ(OpenedItems(file), (std::vector<std::string>{"Chains", ""}));
}

// Each line of what an opening shows (Opening) that is longer than a line,
// by its length and a hash of it, so that a difference is shown in short.
std::vector<std::string> InShort(std::vector<std::string> lines)
{
    for (std::string& line : lines)
        if (line.size() > 80)
            line = line.substr(0, 20) + "... (" + std::to_string(line.size()) + " bytes, " +
                   std::to_string(std::hash<std::string>()(line)) + ")";
    return lines;
}

// What SQLite reads of the document at file, as an opening that reads it
// whole shows it (Opening, InShort); SQLite rolls back or takes in what
// lies beside it.
std::vector<std::string> AsSqliteReadsIt(const std::string& file)
{
    SQLite::Database db(file, SQLite::OPEN_READWRITE, 0, "unix");
    SQLite::Statement rows(db, "SELECT Item, Item_1_Content FROM Data ORDER BY rowid");
    std::vector<std::string> read{"opened"};
    while (rows.executeStep()) read.push_back(rows.getColumn(0).getString() + ": " + rows.getColumn(1).getString());
    return InShort(read);
}

// Another program (SQLite's own file system, in a process of its own) that
// changes a document (the statements sql) once it is let go, and says by a
// pipe whether it met another's lock first (its busy handler called) or got
// through. Met, it waits there until it is let go on, then waits no more.
class ChangingProgram {
public:
    // What it says.
    static constexpr char HeldOff = 'B';
    static constexpr char Changed = 'C';
    static constexpr char Failed = 'E';

    ChangingProgram(const std::string& file, const std::string& sql)
    {
        // Where it ended before it was let go (its change made at once), a
        // word to it fails rather than end the test.
        ignoringBrokenPipes_ = std::signal(SIGPIPE, SIG_IGN);
        if (::pipe(go_) != 0 || ::pipe(said_) != 0) return;
        program_.emplace(
            [&](const OtherProgram::Link& link) {
                ::close(go_[1]);
                ::close(said_[0]);
                char byte = 0;
                if (::read(go_[0], &byte, 1) != 1) ::_exit(2);
                struct Busy {
                    const OtherProgram::Link* link;
                    int said;
                    bool met = false;
                } busy{&link, said_[1]};
                const auto waitOnce = [](void* data, int) -> int {
                    auto& waiting = *static_cast<Busy*>(data);
                    if (waiting.met) return 1;
                    waiting.met = true;
                    const char word = HeldOff;
                    return ::write(waiting.said, &word, 1) == 1 && waiting.link->AwaitLetGo() ? 1 : 0;
                };
                sqlite3* db = nullptr;
                const bool done = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK &&
                                  sqlite3_busy_handler(db, waitOnce, &busy) == SQLITE_OK &&
                                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
                const char word = done ? Changed : Failed;
                if (!busy.met && ::write(said_[1], &word, 1) != 1) ::_exit(3);
                ::_exit(sqlite3_close(db) == SQLITE_OK && done ? 0 : 4);
            },
            OtherProgram::Start::AtOnce);
        ::close(go_[0]);
        ::close(said_[1]);
        go_[0] = said_[1] = -1;
    }
    ~ChangingProgram()
    {
        for (const int fd : {go_[1], said_[0]})
            if (fd >= 0) ::close(fd);
        program_.reset();
        std::signal(SIGPIPE, ignoringBrokenPipes_);
    }
    ChangingProgram(const ChangingProgram&) = delete;
    ChangingProgram& operator=(const ChangingProgram&) = delete;

    // Lets it go, and waits for its word; 0 where it ended without one.
    char Go()
    {
        char word = 0;
        if (::write(go_[1], &word, 1) != 1 || ::read(said_[0], &word, 1) != 1) return 0;
        return word;
    }
    // Lets it go on from its busy handler: whether it then made its change.
    bool Finish() { return program_ && program_->LetGo(); }

private:
    using Handler = void (*)(int);
    Handler ignoringBrokenPipes_ = SIG_DFL;
    int go_[2] = {-1, -1};
    int said_[2] = {-1, -1};
    std::optional<OtherProgram> program_;
};

// Lets program go at the first page read of the original of a copy read
// through (the copy then read on), from offset from on, and keeps what it
// said, and the permissions of the original's log index then (0 for none).
class GoAtTheFirstReadThrough {
public:
    GoAtTheFirstReadThrough(const std::string& original, ChangingProgram& program, off_t from = 0)
        : reading_([this, &program, from, index = original + "-shm"](int fd, void* buffer, std::size_t size,
                                                                     off_t offset) -> ssize_t {
              struct stat st {};
              // A page, not a look at the header.
              if (word_ == 0 && size > SqliteFileFormats::HeaderBytes && offset >= from && ::fstat(fd, &st) == 0 &&
                  st.st_dev == original_.st_dev && st.st_ino == original_.st_ino) {
                  if (::stat(index.c_str(), &st) == 0) indexMode_ = st.st_mode & 0777;
                  word_ = program.Go();
              }
              return ::pread(fd, buffer, size, offset);
          })
    {
        ::stat(original.c_str(), &original_);
    }

    char Said() const { return word_; }
    mode_t IndexMode() const { return indexMode_; }

private:
    struct stat original_ {};
    char word_ = 0;
    mode_t indexMode_ = 0;
    SqliteFileFormats::Reading::Guard reading_;
};

// Another program that opens a cut-off document while the opening reads its
// copy through to it, and rolls it back, or takes its log in, and commits,
// meets SQLite's own lock, which the opening holds on the document, and
// waits: the opening shows the document as its last complete commit left
// it, never a mixture of that and the other program's commit, nor a
// damaged document, and the document stays as it was meanwhile. Once the
// opening is done, the other program commits, and the next opening shows
// its commit.
TEST_F(CutOffDocumentTest, AnotherProgramThatCompletesACutOffDocumentAsItIsReadWaitsForTheOpening)
{
    // How the document is cut off: in a journal; in a log no program has
    // open; in log mode, with no log beside it, which SQLite makes.
    enum class Cut { Journal, Log, LogMode };
    struct Case {
        const char* name;
        Cut cut;
        const char* change;
    };
    // A checkpoint that writes the log into the file waits for every reader
    // of the file, and calls its busy handler meanwhile.
    const char* const checkpointed = "UPDATE Data SET Item_1_Content = 'other'; PRAGMA wal_checkpoint(FULL)";
    const Case cases[] = {
        {"items updated", Cut::Journal, "BEGIN IMMEDIATE; UPDATE Data SET Item_1_Content = 'other'; COMMIT"},
        {"half deleted", Cut::Journal, "BEGIN IMMEDIATE; DELETE FROM Data WHERE ID % 2 = 0; COMMIT"},
        {"half deleted and vacuumed", Cut::Journal, "DELETE FROM Data WHERE ID % 2 = 0; VACUUM"},
        {"items doubled", Cut::Journal,
         "BEGIN IMMEDIATE; INSERT INTO Data (Item, Item_1_Content) SELECT Item, Item_1_Content FROM Data; COMMIT"},
        {"a log taken in, committed to and written into the file", Cut::Log, checkpointed},
        {"a log made, committed to and written into the file", Cut::LogMode, checkpointed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = MakeLargeDocument(folder.File(std::string(c.name) + ".klvn"));
        const std::string cut = folder.File(std::string(c.name) + " cut.klvn");
        if (c.cut == Cut::Log) MakeLoggedCopy(original, "UPDATE Data SET Item = 'Houses' WHERE ID = 2", cut);
        if (c.cut == Cut::LogMode) {
            RunSql(original, "PRAGMA journal_mode=WAL");
            CopyFile(original, cut);
        }
        if (c.cut == Cut::Journal) MakeCutOffCopy(original, cut);
        const bool log = c.cut != Cut::Journal;
        // Permissions of its own, which a log index made for it takes.
        ASSERT_EQ(::chmod(cut.c_str(), 0640), 0);
        // SQLite's own reading of the original, which its change left
        // complete: the last complete commit of the cut-off copy.
        const std::vector<std::string> lastCommit = AsSqliteReadsIt(original);
        const std::string bytes = ReadBytes(cut);

        ChangingProgram other(cut, c.change);
        {
            const GoAtTheFirstReadThrough going(cut, other);
            // Whatever the user's umask takes away.
            const mode_t umask = ::umask(077);
            EXPECT_EQ(InShort(Opening(cut)), lastCommit);
            ::umask(umask);
            EXPECT_EQ(going.Said(), ChangingProgram::HeldOff) << "C: it changed the document as it was read";
            // A log index made as SQLite makes it: the document's permissions.
            EXPECT_EQ(going.IndexMode(), log ? 0640U : 0U);
        }
        EXPECT_TRUE(ReadBytes(cut) == bytes);
        // The log's index the opening made, which the other program has open
        // now, stays.
        struct stat index {};
        if (log) {
            EXPECT_TRUE(::stat((cut + "-shm").c_str(), &index) == 0 && (index.st_mode & 0777) == 0640);
        }
        ASSERT_TRUE(other.Finish());
        const std::vector<std::string> changed = InShort(Opening(cut));
        EXPECT_EQ(changed, AsSqliteReadsIt(cut));
        EXPECT_NE(changed, lastCommit);
    }
}

// Another program that holds the lock a cut-off document's copy reads
// under (a writer waiting to commit or to roll the journal back, which
// holds SQLite's pending lock, with all its shared bytes where it rolls back
// at once; a checkpoint writing the log into the file, which holds the
// first read mark of the log's index) holds the opening off, after its one
// wait, in the program's words, and no copy is made. Once it lets go, the
// document opens.
TEST_F(CutOffDocumentTest, ACutOffDocumentWhoseLockAnotherProgramHoldsIsWaitedForOnceAndSaidSo)
{
    const std::string heldOff = "Another program is using the document. Try again when it has finished.";
    // SQLite's pending byte and its shared bytes; the first read mark of a
    // log's index.
    const std::pair<off_t, off_t> pending{0x40000000, 1};
    const std::pair<off_t, off_t> shared{0x40000002, 510};
    const std::pair<off_t, off_t> firstReadMark{123, 1};
    struct Case {
        const char* name;
        bool log;
        // The bytes held, of the document or of its log's index.
        bool ofTheIndex;
        std::vector<std::pair<off_t, off_t>> held;
    };
    const Case cases[] = {
        {"pending", false, false, {pending}},
        {"pending and shared", false, false, {pending, shared}},
        {"the first read mark", true, true, {firstReadMark}},
    };
    const std::string temporary = folder.File("temporary");
    fs::create_directory(temporary);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = MakeLargeDocument(folder.File(std::string(c.name) + ".klvn"));
        const std::string cut = folder.File(std::string(c.name) + " cut.klvn");
        if (c.log) MakeLoggedCopy(original, "UPDATE Data SET Item = 'Houses' WHERE ID = 2", cut);
        else MakeCutOffCopy(original, cut);
        const std::string locked = c.ofTheIndex ? cut + "-shm" : cut;
        OtherProgram other([&](const OtherProgram::Link& link) {
            const int fd = ::open(locked.c_str(), O_RDWR | O_CREAT, 0600);
            for (const auto& [start, length] : c.held) {
                struct flock lock {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                lock.l_start = start;
                lock.l_len = length;
                if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0) ::_exit(2);
            }
            link.AtWork();
            if (!link.AwaitLetGo()) ::_exit(3);
        });
        ASSERT_TRUE(other.AtWork());
        const std::vector<std::string> lastCommit = AsSqliteReadsIt(original);
        const char* tmpdir = std::getenv("TMPDIR");
        const std::string before = tmpdir ? tmpdir : "";
        ::setenv("TMPDIR", temporary.c_str(), 1);
        {
            const WaitedTime time;
            EXPECT_EQ(Opening(cut), (std::vector<std::string>{"refused", heldOff}));
            EXPECT_EQ(time.Waited(), DocumentWait::Length);
        }
        EXPECT_TRUE(fs::is_empty(temporary));
        ASSERT_TRUE(other.LetGo());
        EXPECT_EQ(InShort(Opening(cut)), lastCommit);
        if (tmpdir) ::setenv("TMPDIR", before.c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
}

// A cut-off document that another program completes, and commits to, while
// the opening waits for its lock is looked at again once the opening has
// the lock: no longer cut off, it is read in place, as that program's
// commit left it, and no copy is made. One that another program puts in
// its place meanwhile, cut off too, with its journal, is copied as that
// one, never the file first opened with the other's journal.
TEST_F(CutOffDocumentTest, ACutOffDocumentCompletedOrReplacedDuringTheWaitIsLookedAtAgain)
{
    const std::string other = folder.File("other.klvn");
    MakeLargeDocument(other);
    RunSql(other, "UPDATE Data SET Item = 'Houses'");
    const std::string otherCut = folder.File("other cut.klvn");
    MakeCutOffCopy(other, otherCut);
    struct Case {
        const char* name;
        // What another program does at the wait's first pause.
        std::function<void(const std::string& cut)> meanwhile;
        // What the opening then shows, as SQLite reads it, of the file at.
        std::string shows;
        int copies;
    };
    const std::string cut = folder.File("cut.klvn");
    const Case cases[] = {
        {"completed and committed to",
         [](const std::string& file) { RunSql(file, "UPDATE Data SET Item = 'Group' WHERE ID = 1"); }, cut, 0},
        {"replaced by another cut-off document",
         [&otherCut](const std::string& file) {
             fs::rename(otherCut + "-journal", file + "-journal");
             fs::rename(otherCut, file);
         },
         other, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeCutOffCopy(MakeLargeDocument(folder.File("original.klvn")), cut);
        // A program rolling the journal back, as SQLite does: the pending
        // and shared bytes held.
        std::optional<OtherProgram> rollingBack(std::in_place, [&cut](const OtherProgram::Link& link) {
            const int fd = ::open(cut.c_str(), O_RDWR);
            for (const off_t start : {0x40000000, 0x40000002}) {
                struct flock lock {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                lock.l_start = start;
                lock.l_len = start == 0x40000000 ? 1 : 510;
                if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0) ::_exit(2);
            }
            link.AtWork();
            if (!link.AwaitLetGo()) ::_exit(3);
        });
        ASSERT_TRUE(rollingBack->AtWork());
        DocumentWait::Clock::time_point now{};
        const DocumentWait::Pausing::Guard atTheFirstPause([&](std::chrono::milliseconds pause) {
            if (rollingBack) {
                EXPECT_TRUE(rollingBack->LetGo());
                rollingBack.reset();
                c.meanwhile(cut);
            }
            return now += pause;
        });
        int copies = 0;
        const DocumentFiles::RecoveryCopy::Measuring::Guard counting([&copies](const std::string&) -> std::int64_t {
            ++copies;
            return -1;
        });
        const std::vector<std::string> opened = InShort(Opening(cut));
        EXPECT_FALSE(rollingBack) << "the opening never waited";
        EXPECT_EQ(opened, AsSqliteReadsIt(c.shows));
        EXPECT_EQ(copies, c.copies);
    }
}

// What body returns, run in a process of its own as user (as the
// superuser where user is 0), or "no other user" where it cannot be.
std::string AsUser(uid_t user, const std::function<std::string()>& body)
{
    OtherProgram child(
        [&](const OtherProgram::Link& link) {
            if (user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) {
                link.Write("no other user");
                return;
            }
            link.Write(body());
        },
        OtherProgram::Start::AtOnce);
    std::string output = child.Output();
    child.Ended();
    return output;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
}

// Sets or clears the append-only mark of a folder (chattr +a); false
// where the system or the user cannot.
bool MarkAppendOnly(const std::string& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return done;
}

// A document another SQLite program put in log mode and closed cleanly,
// nothing beside it, is cut off (SQLite would make its log) and opened
// from a copy. An opening leaves nothing beside it where it could not
// remove the log index it would hold (a reader of another user's document,
// its owner once it is made read-only, a folder marked append-only), which
// kept the owner's SQLite from writing. The owner's program then writes it
// and saves it. The superuser's opening makes the index as the document's
// owner's, and removes it.
TEST_F(CutOffDocumentTest, AnOpeningLeavesNothingBesideADocumentItsUserMayNotWrite)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user's files need the superuser to make";
    constexpr uid_t Owner = 65534;
    constexpr uid_t Reader = 54321;
    struct Case {
        const char* name;
        uid_t opener;
        mode_t mode;
        bool appendOnly;
        // The log index, looked at as the copy reads the document.
        const char* index;
    };
    const Case cases[] = {
        {"another user's document", Reader, 0644, false, "no index"},
        {"the user's own read-only document", Owner, 0444, false, "no index"},
        {"the superuser's opening", 0, 0644, false, "an index of the owner"},
        {"the superuser's opening in an append-only folder", 0, 0644, true, "no index"},
    };
    ASSERT_EQ(::chmod(folder.File("").c_str(), 0755), 0);
    std::string notTried;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shared = folder.File(c.name);
        fs::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
        const std::string file = MakeLargeDocument(shared + "/Sheet.klvn");
        RunSql(file, "PRAGMA journal_mode=WAL");
        const std::vector<std::string> lastCommit = AsSqliteReadsIt(file);
        ASSERT_EQ(std::distance(fs::directory_iterator(shared), {}), 1);
        ASSERT_EQ(::chown(file.c_str(), Owner, Owner), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        if (c.appendOnly && !MarkAppendOnly(shared, true)) {
            notTried += std::string(c.name) + "; ";
            continue;
        }

        const std::string opened = AsUser(c.opener, [&] {
            std::string index = "no index";
            const SqliteFileFormats::Reading::Guard reading(
                [&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
                    struct stat st {};
                    if (size > SqliteFileFormats::HeaderBytes && ::stat((file + "-shm").c_str(), &st) == 0)
                        index = st.st_uid == Owner && st.st_gid == Owner ? "an index of the owner"
                                                                         : "an index of " + std::to_string(st.st_uid);
                    return ::pread(fd, buffer, size, offset);
                });
            const std::string shown = Joined(InShort(Opening(file)));
            return index + "\n" + shown;
        });
        const std::size_t end = opened.find('\n');
        EXPECT_EQ(opened.substr(0, end), c.index);
        EXPECT_TRUE(end != std::string::npos && opened.substr(end + 1) == Joined(lastCommit)) << opened.substr(0, 200);
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(shared)) beside.push_back(entry.path().filename().string());
        EXPECT_EQ(beside, std::vector<std::string>{"Sheet.klvn"});
        if (c.appendOnly) {
            ASSERT_TRUE(MarkAppendOnly(shared, false));
        }

        const std::string owners = AsUser(Owner, [&] {
            if (::chmod(file.c_str(), 0644) != 0) return std::string("not made writable");
            std::string outcome;
            sqlite3* db = nullptr;
            char* error = nullptr;
            if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, "unix") == SQLITE_OK &&
                sqlite3_exec(db, "UPDATE Data SET Item = 'Houses' WHERE ID = 1", nullptr, nullptr, &error) == SQLITE_OK)
                outcome = "written";
            else outcome = error ? error : sqlite3_errmsg(db);
            sqlite3_free(error);
            sqlite3_close(db);
            MainWindowModel window;
            WorksheetDocument document;
            if (!document.WorksheetFile_Open(file, window).ok) return outcome + ", not opened";
            window.ContentsChanged = true;
            const DocumentResult saved = document.Save_WorksheetToFile(window);
            outcome += saved.ok ? ", saved" : ", not saved";
            for (const std::string& message : saved.messages) outcome += "\n" + message;
            return outcome;
        });
        EXPECT_EQ(owners, "written, saved");
    }
    if (!notTried.empty()) GTEST_SKIP() << "Not tried: " << notTried;
}

// Where the copy can hold no read mark of the log's index (a folder its
// user may only read, and no index there), another program that commits
// and writes the log into the document as the copy reads it through (as
// SQLite completes the copy, or as the opening reads it after) is found
// out once the copy is read: the document is taken again, and opens as one
// of its commits left it, never as a mixture, nor damaged.
TEST_F(CutOffDocumentTest, ACopyReadWithoutAReadMarkAsAnotherProgramWritesTheDocumentIsTakenAgain)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user's files need the superuser to make";
    constexpr uid_t Owner = 65534;
    ASSERT_EQ(::chmod(folder.File("").c_str(), 0755), 0);
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    const std::string change =
        "UPDATE Data SET Item_1_Content = 'other' WHERE ID % 2 = 0; "
        "INSERT INTO Data (Item, Item_1_Content) SELECT Item, Item_1_Content FROM Data; "
        "PRAGMA wal_checkpoint(FULL)";
    struct Case {
        const char* name;
        // The first page of the original read through from which the other
        // program writes: completing the copy reads the first, the opening
        // the pages of the items' texts.
        off_t from;
    };
    for (const Case& c : {Case{"as the copy is completed", 0}, Case{"as the copy is read", 16 * 4096}}) {
        SCOPED_TRACE(c.name);
        const std::string theirs = folder.File(c.name);
        fs::create_directory(theirs);
        const std::string file = theirs + "/Sheet.klvn";
        MakeLoggedCopy(original, "UPDATE Data SET Item = 'Houses' WHERE ID = 2", file);
        for (const std::string& path : {theirs, file, file + "-wal"}) ASSERT_EQ(::chown(path.c_str(), Owner, Owner), 0);
        ASSERT_EQ(::chmod(theirs.c_str(), 0755), 0);
        const std::vector<std::string> lastCommit = AsSqliteReadsIt(original);
        // The same commit's state, on SQLite's own reading.
        const std::string twin = folder.File(std::string(c.name) + " twin.klvn");
        MakeLoggedCopy(original, "SELECT 1", twin);
        RunSql(twin, change);

        ChangingProgram other(file, change);
        std::vector<std::string> opened;
        {
            const GoAtTheFirstReadThrough going(file, other, c.from);
            const PermissionsHeld permissions;
            ASSERT_TRUE(permissions.Held());
            opened = InShort(Opening(file));
            EXPECT_EQ(going.Said(), ChangingProgram::Changed);
        }
        EXPECT_EQ(opened, AsSqliteReadsIt(twin));
        EXPECT_NE(opened, lastCommit);
    }
}

// The owner of a log index a user may not open.
constexpr uid_t IndexOwner = 65534;

// Copies original, after the change sql, to file in a log (MakeLoggedCopy)
// of another user, which the user may write as one of its group, beside a
// log index that the owner's SQLite made in the owner's own group (SQLite
// gives it the document's permissions): the user may not open it, and a
// copy of it holds no read mark.
void MakeLoggedBesideAnIndexNotOpened(const std::string& original, const std::string& sql, const std::string& file)
{
    MakeLoggedCopy(original, sql, file);
    const std::string index = file + "-shm";
    WriteBytes(index, "");
    for (const std::string& path : {file, file + "-wal", index}) {
        ASSERT_EQ(::chown(path.c_str(), IndexOwner, path == index ? IndexOwner : ::getegid()), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    }
}

// Lets program go at the first page read of the original of a copy read
// through once the copy is completed (no copy in the temporary folder has
// its log any more): what the save or the opening reads after, not what
// completing the copy reads. Keeps what it said.
class GoOnceTheCopyIsCompleted {
public:
    GoOnceTheCopyIsCompleted(const std::string& original, ChangingProgram& program, const std::string& temporary)
        : reading_([this, &program, temporary](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
              struct stat st {};
              if (word_ == 0 && size > SqliteFileFormats::HeaderBytes && ::fstat(fd, &st) == 0 &&
                  st.st_dev == original_.st_dev && st.st_ino == original_.st_ino) {
                  bool completed = true;
                  for (const auto& entry : fs::directory_iterator(temporary))
                      if (fs::exists(entry.path() / "document-wal")) completed = false;
                  if (completed) word_ = program.Go();
              }
              return ::pread(fd, buffer, size, offset);
          })
    {
        ::stat(original.c_str(), &original_);
    }

    char Said() const { return word_; }

private:
    struct stat original_ {};
    char word_ = 0;
    SqliteFileFormats::Reading::Guard reading_;
};

// Where the copy holds no read mark of the log's index (beside another
// user's index the user may not open), another program that commits and
// writes its log into the document as a save reads the old document's
// schema from the completed copy through to the original is found out
// after the reading: the document is taken again, and the save asks about
// that program's change, as of any other, never refusing a sound document
// as damaged.
TEST_F(CutOffDocumentTest, ASaveThatReadsTheOldDocumentAsAnotherProgramWritesItTakesItAgain)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user's files need the superuser to make";
    ASSERT_EQ(::chmod(folder.File("").c_str(), 0755), 0);
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    // A schema of several pages, after the items'.
    std::string tables;
    for (int i = 0; i < 40; ++i)
        tables += "CREATE TABLE Later" + std::to_string(i) + " (Value TEXT DEFAULT '" + std::string(200, 'v') + "');";
    RunSql(original, tables);
    const std::string shared = folder.File("shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    const std::string file = shared + "/Sheet.klvn";
    MakeLoggedBesideAnIndexNotOpened(original, "CREATE TABLE LaterAgain (Value TEXT)", file);
    const std::string temporary = folder.File("temporary");
    fs::create_directory(temporary);
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string before = tmpdir ? tmpdir : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);

    MainWindowModel window;
    WorksheetDocument document;
    {
        const PermissionsHeld permissions;
        ASSERT_TRUE(permissions.Held());
        ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
    }
    window.ContentsChanged = true;
    // Its schema's pages laid out anew.
    ChangingProgram other(file, "DROP TABLE Later0; DROP TABLE Later20; VACUUM; PRAGMA wal_checkpoint(FULL)");
    DocumentResult saved;
    {
        const GoOnceTheCopyIsCompleted going(file, other, temporary);
        const PermissionsHeld permissions;
        saved = document.Save_WorksheetToFile(window);
        EXPECT_EQ(going.Said(), ChangingProgram::Changed);
    }
    EXPECT_EQ(saved.messages, std::vector<std::string>{});
    EXPECT_TRUE(saved.changedElsewhere);
    if (tmpdir) ::setenv("TMPDIR", before.c_str(), 1);
    else ::unsetenv("TMPDIR");
}

// A save told to replace another program's change carries what a later
// version added from the copy it read the old document from. Where that
// copy holds no read mark, another program that commits to a later table
// and writes its log into the document (emptying the log) as the save
// carries that table is found out after the carrying: the save says so,
// in the program's words, and the document stays as that program left it,
// never replaced by a file that carries parts of two of its states.
TEST_F(CutOffDocumentTest, ASaveThatCarriesFromACopyAsAnotherProgramWritesTheDocumentSaysSo)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user's files need the superuser to make";
    ASSERT_EQ(::chmod(folder.File("").c_str(), 0755), 0);
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    // A later table on pages of its own, after the items'.
    RunSql(original, "CREATE TABLE Later (Value TEXT); INSERT INTO Later SELECT printf('%.*c', 3000, 'l') FROM Data");
    std::int64_t laterFrom = 0;
    {
        SQLite::Database db(original);
        laterFrom = (db.execAndGet("SELECT rootpage FROM sqlite_schema WHERE name = 'Later'").getInt64() - 1) *
                    db.execAndGet("PRAGMA page_size").getInt64();
    }
    const std::string shared = folder.File("shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    const std::string file = shared + "/Sheet.klvn";
    // Its last commit, in the log, changes a page of the later table.
    MakeLoggedBesideAnIndexNotOpened(original, "UPDATE Later SET Value = 'cut off' WHERE rowid = 1", file);

    MainWindowModel window;
    WorksheetDocument document;
    {
        const PermissionsHeld permissions;
        ASSERT_TRUE(permissions.Held());
        ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
    }
    window.ContentsChanged = true;
    // Each of its rows.
    ChangingProgram other(file, "UPDATE Later SET Value = 'other'; PRAGMA wal_checkpoint(TRUNCATE)");
    DocumentResult saved;
    {
        const GoAtTheFirstReadThrough going(file, other, laterFrom);
        const PermissionsHeld permissions;
        saved = document.Save_WorksheetToFile(window, WorksheetDocument::ChangedElsewhere::Replace);
        EXPECT_EQ(going.Said(), ChangingProgram::Changed);
    }
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.messages, std::vector<std::string>{String_Constants::LclString_UnableToSaveFile() + " " +
                                                       String_Constants::LclString_DocumentHeldByAnotherProgram()});
    SQLite::Database db(file);
    EXPECT_EQ(db.execAndGet("SELECT group_concat(DISTINCT Value) FROM Later").getString(), "other");
}

// Where the copy holds no read mark, another program that commits and
// writes its log into the document each time the document is taken (here
// as each copy is measured for room) keeps it from being read as one
// commit's state: after as many looks, the opening and the save say so,
// in the program's words.
TEST_F(CutOffDocumentTest, ADocumentAnotherProgramWritesAtEveryLookIsSaidToBeInUse)
{
    if (::geteuid() != 0) GTEST_SKIP() << "another user's files need the superuser to make";
    const std::string heldOff = "Another program is using the document. Try again when it has finished.";
    ASSERT_EQ(::chmod(folder.File("").c_str(), 0755), 0);
    const std::string original = MakeLargeDocument(folder.File("original.klvn"));
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "the save" : "the opening");
        const std::string shared = folder.File(save ? "saved" : "opened");
        fs::create_directory(shared);
        ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
        const std::string file = shared + "/Sheet.klvn";
        MakeLoggedBesideAnIndexNotOpened(original, "UPDATE Data SET Item = 'Houses' WHERE ID = 2", file);
        MainWindowModel window;
        WorksheetDocument document;
        if (save) {
            const PermissionsHeld permissions;
            ASSERT_TRUE(permissions.Held());
            ASSERT_TRUE(document.WorksheetFile_Open(file, window).ok);
            window.ContentsChanged = true;
        }
        int looks = 0;
        std::vector<std::string> said;
        {
            const DocumentFiles::RecoveryCopy::Measuring::Guard measuring([&](const std::string&) -> std::int64_t {
                ++looks;
                // The document's owner's program.
                EXPECT_EQ(AsUser(IndexOwner,
                                 [&] {
                                     SQLite::Database db(file, SQLite::OPEN_READWRITE, 0, "unix");
                                     db.exec("UPDATE Data SET Item_1_Content = Item_1_Content || 'x' WHERE ID = 1");
                                     db.exec("PRAGMA wal_checkpoint(FULL)");
                                     return std::string("committed");
                                 }),
                          "committed");
                return -1;
            });
            const PermissionsHeld permissions;
            ASSERT_TRUE(permissions.Held());
            if (save) {
                const DocumentResult saved = document.Save_WorksheetToFile(window);
                said = saved.messages;
                if (saved.changedElsewhere) said.push_back("asked");
            } else said = InShort(Opening(file));
        }
        const std::vector<std::string> expected =
            save ? std::vector<std::string>{String_Constants::LclString_UnableToSaveFile() + " " + heldOff}
                 : std::vector<std::string>{"refused", heldOff};
        EXPECT_EQ(said, expected);
        EXPECT_EQ(looks, DocumentSource::Looks);
    }
}

// The folders of copies that openings killed meanwhile left in the
// temporary folder are removed at a later start; a running opening's copy
// stays, and so does whatever else is there: a file named as a copy's
// folder, folders of other names, another user's copy.
TEST_F(CutOffDocumentTest, ALaterStartRemovesOnlyTheCopiesOfOpeningsThatWereKilled)
{
    const std::string cut = folder.File("cut.klvn");
    MakeCutOffCopy(MakeLargeDocument(folder.File("original.klvn")), cut);
    const std::string temporary = folder.File("temporary");
    fs::create_directory(temporary);
    WriteBytes(temporary + "/kalvon-recover-A1b2C3", "not a copy's folder");
    fs::create_directory(temporary + "/kalvon-recover-A1b2C3-kept");
    fs::create_directory(temporary + "/kalvon-savings-A1b2C3");
    if (::geteuid() == 0) {
        const std::string theirs = temporary + "/kalvon-recover-Zz9Yy8";
        fs::create_directory(theirs);
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    }
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string before = tmpdir ? tmpdir : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    const auto folders = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temporary)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> others = folders();
    {
        OtherProgram killed([&](const OtherProgram::Link&) {
            const DocumentFiles::RecoveryCopy copy(cut);
            if (copy.Path().empty()) ::_exit(2);
            ::raise(SIGKILL);
        });
        EXPECT_TRUE(WIFSIGNALED(killed.Ended()));
    }
    const std::vector<std::string> left = folders();
    ASSERT_EQ(left.size(), others.size() + 1);
    OtherProgram running([&](const OtherProgram::Link& link) {
        const DocumentFiles::RecoveryCopy copy(cut);
        if (copy.Path().empty()) ::_exit(2);
        link.AtWork();
        if (!link.AwaitLetGo()) ::_exit(3);
    });
    ASSERT_TRUE(running.AtWork());
    const std::vector<std::string> all = folders();
    ASSERT_EQ(all.size(), left.size() + 1);

    DocumentFiles::RemoveLeftoverRecoveryCopies();
    std::vector<std::string> kept;
    std::set_difference(all.begin(), all.end(), left.begin(), left.end(), std::back_inserter(kept));
    kept.insert(kept.end(), others.begin(), others.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(folders(), kept);
    EXPECT_TRUE(running.LetGo());
    EXPECT_EQ(folders(), others);
    if (tmpdir) ::setenv("TMPDIR", before.c_str(), 1);
    else ::unsetenv("TMPDIR");
}

}  // namespace
