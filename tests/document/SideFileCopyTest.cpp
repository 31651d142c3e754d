// The copy of a journal or log beside a cut-off document, in which SQLite
// completes it: the bytes SQLite reads of the original, and no more; and
// what SQLite's writes into the copy of the document take on disk.

#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/DocumentFileSystem.h"
#include "document/DocumentFiles.h"
#include "document/DocumentSource.h"
#include "document/DocumentTestFiles.h"
#include "document/SqliteFileFormats.h"
#include "document/WorksheetDocument.h"
#include "model/MainWindowModel.h"
#include "model/String_Constants.h"
#include "support/CraftedFiles.h"

namespace fs = std::filesystem;

namespace {

// A journal's length is its header's sector and whole records of a page
// and eight bytes, no multiple of the blocks the copying writes: its last
// block is written as far as the journal goes, not a block's length, which
// would put bytes read before behind it.
TEST(SideFileCopyTest, AJournalsCopyEndsWhereTheJournalDoes)
{
    const TempFolder folder;
    const std::string file = MakeLargeDocument(folder.File("cut.klvn"));
    KillWriterInsideTransaction(file);
    const std::string journal = ReadBytes(DocumentFiles::JournalOf(file));
    ASSERT_NE(journal.size() % 4096, 0u);
    ASSERT_GT(journal.size(), std::size_t{65536});

    const DocumentFiles::RecoveryCopy copy(file);
    ASSERT_FALSE(copy.Path().empty());
    const std::string copied = ReadBytes(DocumentFiles::JournalOf(copy.Path()));
    ASSERT_FALSE(copied.empty());
    ASSERT_LE(copied.size(), journal.size());
    EXPECT_TRUE(journal.compare(0, copied.size(), copied) == 0);

    // The journal cut short as the copy reads it: a read that finds it
    // ended ends the copying, which is not asked again. The stand-in ends a
    // reading asked again many times.
    const std::string journalPath = fs::canonical(DocumentFiles::JournalOf(file)).string();
    int ended = 0;
    const SqliteFileFormats::Reading::Guard reading(
        [&](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
            std::error_code error;
            const fs::path read = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
            if (error || read != journalPath || offset < 65536) return ::pread(fd, buffer, size, offset);
            if (++ended <= 1000) return 0;
            errno = EIO;
            return -1;
        });
    const DocumentFiles::RecoveryCopy cutShort(file);
    EXPECT_GT(ended, 0);
    EXPECT_LT(ended, 100);
}

// A stretch read without its holes reads as the file does: data as it is,
// what the file system tells is a hole as zeros, whatever the buffer held,
// and no byte beyond it, however far the data the file system tells
// reaches, where it tells holes or not.
TEST(SparseReadingTest, AStretchReadsAsTheFileWithoutReadingItsHoles)
{
    const TempFolder folder;
    const std::string file = folder.File("sparse");
    WriteBytes(file, std::string(4096, 'a'));
    {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::string b(4096, 'b');
        ASSERT_EQ(::pwrite(fd, b.data(), b.size(), 3 * 4096), 4096);
        ASSERT_EQ(::ftruncate(fd, 5 * 4096), 0);
        ::close(fd);
    }
    const std::string whole = ReadBytes(file);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto told = [](int, std::int64_t, std::int64_t) {
        return SqliteFileFormats::Stretch{0, std::int64_t{1} << 40};
    };
    for (const bool tellsHoles : {true, false}) {
        SCOPED_TRACE(tellsHoles ? "holes told" : "data told past what is asked");
        std::optional<SqliteFileFormats::Seeking::Guard> seeking;
        if (!tellsHoles) seeking.emplace(told);
        for (const auto& [from, to] : {std::pair{100, 4 * 4096 + 100}, std::pair{5000, 5 * 4096}}) {
            std::string read(static_cast<std::size_t>(to - from), '\xFF');
            std::uint64_t bytesRead = 0;
            {
                const SqliteFileFormats::Reading::Guard reading(
                    [&](int in, void* buffer, std::size_t size, off_t offset) {
                        const ssize_t got = ::pread(in, buffer, size, offset);
                        if (got > 0) bytesRead += static_cast<std::uint64_t>(got);
                        return got;
                    });
                ASSERT_TRUE(SqliteFileFormats::ReadSparseAt(fd, read.data(), read.size(), from));
            }
            EXPECT_TRUE(read == whole.substr(static_cast<std::size_t>(from), read.size()));
            if (tellsHoles) {
                EXPECT_LE(bytesRead, 2u * 4096);
            }
        }
    }
    ::close(fd);
}

class CraftedSideFileTest : public RefusedDocumentTest {
protected:
    // A document of pages of 64 KB, so that a side file of its pages holds
    // whole blocks of holes.
    std::string MakeWidePagedDocument(const std::string& name)
    {
        const std::string file = MakeDocument(name);
        RunSql(file, "PRAGMA page_size = 65536; VACUUM");
        return file;
    }
};

std::int64_t BytesOnDiskOf(const std::string& file)
{
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_blocks) * 512 : -1;
}

// The bytes the process's reads have returned since it started.
std::uint64_t BytesReadByTheProcess()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t bytes = 0;
    while (io >> name >> bytes)
        if (name == "rchar:") return bytes;
    return 0;
}

// Counts what the copying reads of the originals.
class ReadCount {
public:
    ReadCount()
        : guard_([this](int fd, void* buffer, std::size_t size, off_t offset) {
              const ssize_t got = ::pread(fd, buffer, size, offset);
              if (got > 0) bytes += static_cast<std::uint64_t>(got);
              return got;
          })
    {
    }
    std::uint64_t bytes = 0;

private:
    SqliteFileFormats::Reading::Guard guard_;
};

// Writes bytes at offset of the file at path, the rest left as it is (a
// hole where nothing was written).
void WriteAt(const std::string& path, const std::string& bytes, std::uint64_t offset)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

std::string BigEndian(std::uint64_t value)
{
    std::string bytes(4, '\0');
    Put(bytes, 0, value, 4);
    return bytes;
}

// A journal beside a small document of thousands of records, each a page
// number and a hole. SQLite records each page at most once in a
// transaction, within the pages its header names: a journal whose header
// counts more records than those is none it wrote, refused at once.
// Records counted from the file's size are copied as far as a sound
// journal's go, those SQLite passes by (of a page past the ones named) left
// out, and the document opens as SQLite completes it. Either way the
// copying reads their page numbers at most, never the holes, and the
// copy holds a few records.
TEST_F(CraftedSideFileTest, AJournalOfMoreRecordsThanItsPagesIsRefusedOrCostsWhatItsBytesOnDiskCost)
{
    constexpr std::uint64_t PageSize = 65536;
    constexpr std::uint64_t Records = 4000;
    struct Case {
        const char* name;
        bool counted;
        // Whether the records name the one page past the document that the
        // header names too (SQLite puts back a page of zeros there, past
        // the pages the document's header counts), or the one past those.
        bool named;
    };
    for (const Case& c :
         {Case{"counted", true, true}, Case{"uncounted-past", false, false}, Case{"uncounted-named", false, true}}) {
        SCOPED_TRACE(c.name);
        const std::string file = MakeWidePagedDocument(std::string(c.name) + ".klvn");
        const std::uint64_t pages = fs::file_size(file) / PageSize + 1;
        const std::string journal = DocumentFiles::JournalOf(file);
        std::string header(512, '\0');
        header.replace(0, sizeof SqliteFileFormats::JournalMagic,
                       reinterpret_cast<const char*>(SqliteFileFormats::JournalMagic),
                       sizeof SqliteFileFormats::JournalMagic);
        Put(header, 8, c.counted ? Records : 0xFFFFFFFFu, 4);
        Put(header, 16, pages, 4);
        Put(header, 20, 512, 4);
        Put(header, 24, PageSize, 4);
        WriteBytes(journal, header);
        // A page of zeros, whose checksum is the header's nonce, 0.
        for (std::uint64_t i = 0; i < Records; ++i)
            WriteAt(journal, BigEndian(c.named ? pages : pages + 1), 512 + i * (PageSize + 8));
        ASSERT_EQ(::truncate(journal.c_str(), static_cast<off_t>(512 + Records * (PageSize + 8))), 0);
        ASSERT_GT(fs::file_size(journal), 8 * static_cast<std::uintmax_t>(BytesOnDiskOf(journal)));

        const ReadCount read;
        if (c.counted) {
            ExpectOpenRefused(file, String_Constants::LclString_DocumentSideFileTooLarge());
        } else {
            MainWindowModel window;
            const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
            EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
            EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Group"}));
            const DocumentFiles::RecoveryCopy copy(file);
            ASSERT_FALSE(copy.Path().empty());
            EXPECT_LE(fs::file_size(DocumentFiles::JournalOf(copy.Path())), 512 + pages * (PageSize + 8));
            EXPECT_LT(BytesOnDisk(fs::path(copy.Path()).parent_path()), 1 << 20);
        }
        EXPECT_LT(read.bytes, 1u << 20);
    }
}

// A journal of thousands of records of pages of zeros past the document's
// pages, within those its header names, and a log of one transaction of as
// many frames that names them all: neither can be told from a sound one,
// and SQLite writes each page into the copy of the document as it completes
// it (up to the 1 GiB a side file may hold). Pages of zeros where the copy
// holds nothing yet take no room: the document opens with its items, and
// the copy, as long as SQLite made it, takes little on disk. Pages the side
// file holds as holes are not read either: the opening reads a few times
// what the files take on disk, not what their length is.
TEST_F(CraftedSideFileTest, PagesOfZerosASideFileNamesTakeNoRoomInTheCopy)
{
    constexpr std::uint64_t Pages = 500;
    for (const bool log : {false, true}) {
        SCOPED_TRACE(log ? "log" : "journal");
        const std::string file = MakeWidePagedDocument(log ? "log.klvn" : "journal.klvn");
        const std::uint64_t documentBytes = fs::file_size(file);
        if (log) SparseLogOfZeroPagesItNames(file, Pages);
        else SparseJournalOfZeroPagesItNames(file, Pages);
        const std::string side = log ? DocumentFiles::LogOf(file) : DocumentFiles::JournalOf(file);
        ASSERT_GT(fs::file_size(side), 8 * static_cast<std::uintmax_t>(BytesOnDiskOf(side)));
        const auto onDisk = static_cast<std::uint64_t>(BytesOnDiskOf(file) + BytesOnDiskOf(side));

        MainWindowModel window;
        const std::uint64_t before = BytesReadByTheProcess();
        const auto opened = WorksheetDocument().WorksheetFile_Open(file, window);
        const std::uint64_t read = BytesReadByTheProcess() - before;
        EXPECT_TRUE(opened.ok) << ::testing::PrintToString(opened.messages);
        EXPECT_LT(read, 6 * onDisk) << "on disk: " << onDisk;
        EXPECT_EQ(ItemsOf(window), (std::vector<std::string>{"Text", "Group"}));
        const DocumentSource source(file);
        ASSERT_FALSE(source.Path().empty()) << source.Refusal();
        EXPECT_EQ(fs::file_size(source.Path()), documentBytes + Pages * 65536);
        EXPECT_LT(BytesOnDisk(fs::path(source.Path()).parent_path()), 1 << 20);
    }
}

// SQLite's writes into a copy read through, as its file layer takes them:
// zeros where the copy holds nothing yet (its hole, within the original or
// past its end, or past a size the copy was cut to) take no room, yet read
// as zeros from then on, not as the original, and make the file as long as
// a write would; zeros over a part written before, even in part, are
// written.
TEST(ReadThroughCopyTest, ZerosWrittenWhereTheCopyHoldsNothingTakeNoRoomAndReadAsWritten)
{
    constexpr int Page = 4096;
    const TempFolder folder;
    const std::string document = MakeLargeDocument(folder.File("cut.klvn"));
    KillWriterInsideTransaction(document);
    const std::string original = ReadBytes(document);
    ASSERT_GE(original.size(), std::size_t{4 * Page});
    // What the copy would read from the original, were zeros not taken as
    // written, holds more than zeros.
    ASSERT_NE(original.substr(Page, Page), std::string(Page, '\0'));
    ASSERT_NE(original.substr(2 * Page + Page / 2, Page), std::string(Page, '\0'));
    {
        const DocumentFiles::RecoveryCopy recovery(document);
        ASSERT_FALSE(recovery.Path().empty());
        const std::string& copy = recovery.Path();
        ASSERT_TRUE(DocumentFileSystem::Install());
        sqlite3_vfs* vfs = sqlite3_vfs_find(DocumentFileSystem::Name);
        ASSERT_NE(vfs, nullptr);
        std::vector<std::max_align_t> memory(static_cast<std::size_t>(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
        auto* file = reinterpret_cast<sqlite3_file*>(memory.data());
        // A main database file's name, as SQLite passes it.
        const std::string name = copy + std::string(2, '\0');
        int flags = 0;
        ASSERT_EQ(vfs->xOpen(vfs, name.c_str(), file, SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_READWRITE, &flags), SQLITE_OK);
        const sqlite3_io_methods& methods = *file->pMethods;
        const auto write = [&](const std::string& bytes, std::int64_t at) {
            return methods.xWrite(file, bytes.data(), static_cast<int>(bytes.size()), at);
        };
        const auto read = [&](int size, std::int64_t at) {
            std::string bytes(static_cast<std::size_t>(size), '?');
            EXPECT_EQ(methods.xRead(file, bytes.data(), size, at), SQLITE_OK);
            return bytes;
        };
        const auto size = [&] {
            sqlite3_int64 bytes = -1;
            EXPECT_EQ(methods.xFileSize(file, &bytes), SQLITE_OK);
            return bytes;
        };
        const std::string zeros(Page, '\0');

        // Into the hole, within the original.
        EXPECT_EQ(write(zeros, Page), SQLITE_OK);
        EXPECT_TRUE(read(Page, Page) == zeros);
        EXPECT_TRUE(read(Page, 0) == original.substr(0, Page));
        EXPECT_EQ(BytesOnDiskOf(copy), 0);

        // Over a part written, in part, and partly into the hole beside it.
        EXPECT_EQ(write(std::string(Page, 'd'), 2 * Page), SQLITE_OK);
        EXPECT_EQ(write(zeros.substr(0, Page / 2), 2 * Page + Page / 4), SQLITE_OK);
        EXPECT_TRUE(read(Page, 2 * Page) ==
                    std::string(Page / 4, 'd') + zeros.substr(0, Page / 2) + std::string(Page / 4, 'd'));
        EXPECT_EQ(write(zeros, 2 * Page + Page / 2), SQLITE_OK);
        EXPECT_TRUE(read(Page, 2 * Page + Page / 2) == zeros);
        EXPECT_TRUE(read(Page / 2, 3 * Page + Page / 2) == original.substr(3 * Page + Page / 2, Page / 2));

        // Past the end: the file is as long, and no longer takes room.
        const std::int64_t taken = BytesOnDiskOf(copy);
        const std::int64_t end = size() + 5 * Page;
        EXPECT_EQ(write(zeros, end), SQLITE_OK);
        EXPECT_EQ(size(), end + Page);
        EXPECT_TRUE(read(Page, end) == zeros);
        EXPECT_EQ(BytesOnDiskOf(copy), taken);
        // Within the end, nothing changes size.
        EXPECT_EQ(write(zeros, end - 2 * Page), SQLITE_OK);
        EXPECT_EQ(size(), end + Page);

        // Past a size the copy was cut to, within the original.
        EXPECT_EQ(methods.xTruncate(file, Page), SQLITE_OK);
        EXPECT_EQ(write(zeros, 2 * Page), SQLITE_OK);
        EXPECT_EQ(size(), 3 * Page);
        EXPECT_TRUE(read(2 * Page, Page) == zeros + zeros);
        EXPECT_EQ(BytesOnDiskOf(copy), 0);
        EXPECT_EQ(methods.xClose(file), SQLITE_OK);
    }
}

// The checksum a log's frame continues, over data of size bytes (a
// multiple of 8), as wal.c computes it in the byte order of the log's
// magic number.
void ContinueLogChecksum(bool bigEndian, const unsigned char* data, std::size_t size, std::array<std::uint32_t, 2>& sum)
{
    const auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t byte = data[at + (bigEndian ? i : 3 - i)];
            value = value << 8 | byte;
        }
        return value;
    };
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        sum[0] += word(i) + sum[1];
        sum[1] += word(i + 4) + sum[0];
    }
}

// SQLite's reads of a journal or a log, as its file layer takes them: the
// parts the file system holds as holes read as zeros, the data as written,
// wherever a read begins and ends; a read past the end is short, with
// zeros where the file holds nothing, as the underlying layer answers it.
TEST(SideFileReadTest, HolesReadAsZerosDataAsWrittenAndAReadPastTheEndShort)
{
    constexpr int Block = 4096;
    const TempFolder folder;
    ASSERT_TRUE(DocumentFileSystem::Install());
    sqlite3_vfs* vfs = sqlite3_vfs_find(DocumentFileSystem::Name);
    ASSERT_NE(vfs, nullptr);
    for (const int kind : {SQLITE_OPEN_MAIN_JOURNAL, SQLITE_OPEN_WAL}) {
        SCOPED_TRACE(kind == SQLITE_OPEN_WAL ? "log" : "journal");
        // Data in the first block and in the fourth and fifth, holes
        // between them and up to the end, eight blocks on.
        // SQLite makes a side file as its document's, which must be there.
        WriteBytes(folder.File("side.klvn"), "");
        const std::string side = folder.File(kind == SQLITE_OPEN_WAL ? "side.klvn-wal" : "side.klvn-journal");
        std::string bytes(8 * Block, '\0');
        bytes.replace(0, Block, std::string(Block, 'a'));
        bytes.replace(3 * Block, 2 * Block, std::string(Block, 'b') + std::string(Block, 'c'));
        WriteBytes(side, bytes.substr(0, Block));
        WriteAt(side, bytes.substr(3 * Block, 2 * Block), 3 * Block);
        ASSERT_EQ(::truncate(side.c_str(), static_cast<off_t>(bytes.size())), 0);
        ASSERT_EQ(fs::file_size(side), bytes.size());

        std::vector<std::max_align_t> memory(static_cast<std::size_t>(vfs->szOsFile) / sizeof(std::max_align_t) + 1);
        auto* file = reinterpret_cast<sqlite3_file*>(memory.data());
        int flags = 0;
        // A side file's name, as SQLite passes it.
        const std::string name = side + std::string(2, '\0');
        ASSERT_EQ(vfs->xOpen(vfs, name.c_str(), file, kind | SQLITE_OPEN_READWRITE, &flags), SQLITE_OK);
        struct Read {
            std::int64_t at;
            int size;
        };
        for (const Read r : {Read{0, 2 * Block}, Read{Block, 2 * Block}, Read{Block + 7, Block}, Read{100, 5 * Block},
                             Read{3 * Block + 5, Block}, Read{2 * Block - 3, 4 * Block}, Read{0, 8 * Block},
                             Read{3 * Block + 10, 100}}) {
            SCOPED_TRACE(::testing::Message() << "at " << r.at << ", " << r.size << " bytes");
            std::string read(static_cast<std::size_t>(r.size), '?');
            EXPECT_EQ(file->pMethods->xRead(file, read.data(), r.size, r.at), SQLITE_OK);
            EXPECT_EQ(read, bytes.substr(static_cast<std::size_t>(r.at), static_cast<std::size_t>(r.size)));
        }
        for (const Read r : {Read{7 * Block, 2 * Block}, Read{4 * Block, 5 * Block}, Read{9 * Block, Block}}) {
            SCOPED_TRACE(::testing::Message() << "past the end: at " << r.at << ", " << r.size << " bytes");
            std::string read(static_cast<std::size_t>(r.size), '?');
            EXPECT_EQ(file->pMethods->xRead(file, read.data(), r.size, r.at), SQLITE_IOERR_SHORT_READ);
            std::string expected = bytes.substr(std::min(static_cast<std::size_t>(r.at), bytes.size()));
            expected.resize(static_cast<std::size_t>(r.size), '\0');
            EXPECT_EQ(read, expected);
        }
        EXPECT_EQ(file->pMethods->xClose(file), SQLITE_OK);
    }
}

// A log beside a small document whose sound transaction follows thousands
// of transactions of one frame each, a page of zeros, half of them of the
// page that transaction writes again, half of the page past the document's
// pages, which each leaves at the same size: every frame holds, and SQLite
// reads them all and takes them in, to no change. Sparse, as a crafted one
// is (and the sound transaction's blocks of zeros holes, as a file system
// that keeps no blocks of zeros stores them), the copying reads what its
// bytes on disk hold, never the holes, and the copy holds what SQLite
// reads of it: the last frame of each page, within the document's size.
// Where the file system tells no holes, it reads them, and the document
// opens the same.
TEST_F(CraftedSideFileTest, ASparseLogOfManyFramesCostsWhatItsBytesOnDiskCost)
{
    constexpr std::uint64_t Frames = 4000;
    const std::string original = MakeWidePagedDocument("original.klvn");
    const std::string plain = folder.File("plain.klvn");
    {
        SQLite::Database db(original, SQLite::OPEN_READWRITE);
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("PRAGMA wal_autocheckpoint = 0");
        db.exec("UPDATE Data SET Item = 'Houses' WHERE ID = 2");
        fs::copy_file(original, plain);
        fs::copy_file(original + "-wal", plain + "-wal");
    }
    const std::string file = folder.File("crafted.klvn");
    fs::copy_file(plain, file);
    const std::string log = ReadBytes(plain + "-wal");
    const std::uint32_t pageSize = Get(log, 8, 4);
    ASSERT_EQ(pageSize, 65536u);
    const std::size_t frame = 24 + pageSize;
    ASSERT_EQ((log.size() - 32) % frame, 0u);
    const std::uint32_t written = Get(log, 32, 4);
    const std::uint32_t size = Get(log, log.size() - frame + 4, 4);
    ASSERT_NE(size, 0u);
    const bool bigEndian = (Get(log, 0, 4) & 1) != 0;
    std::array<std::uint32_t, 2> sum{Get(log, 24, 4), Get(log, 28, 4)};
    // Each frame, its checksum running on from the one before.
    const auto chained = [&](std::string bytes) {
        ContinueLogChecksum(bigEndian, reinterpret_cast<const unsigned char*>(bytes.data()), 8, sum);
        ContinueLogChecksum(bigEndian, reinterpret_cast<const unsigned char*>(bytes.data()) + 24, pageSize, sum);
        Put(bytes, 16, sum[0], 4);
        Put(bytes, 20, sum[1], 4);
        return bytes;
    };
    const std::string wal = file + "-wal";
    WriteBytes(wal, log.substr(0, 32));
    std::uint64_t at = 32;
    for (std::uint64_t i = 0; i < Frames; ++i, at += frame) {
        std::string zeros(frame, '\0');
        Put(zeros, 0, i < Frames / 2 ? written : size + 1, 4);
        Put(zeros, 4, size, 4);
        zeros.replace(8, 8, log, 16, 8);
        WriteAt(wal, chained(zeros).substr(0, 24), at);
    }
    for (std::size_t from = 32; from < log.size(); from += frame, at += frame) {
        const std::string sound = chained(log.substr(from, frame));
        // Its blocks of zeros left holes.
        for (std::size_t block = 0; block < frame; block += 4096) {
            const std::size_t end = std::min(frame, (at + block) / 4096 * 4096 + 4096 - at);
            const std::string part = sound.substr(block, end - block);
            if (part.find_first_not_of('\0') != std::string::npos) WriteAt(wal, part, at + block);
            block = end - 4096;
        }
    }
    ASSERT_EQ(::truncate(wal.c_str(), static_cast<off_t>(at)), 0);
    const auto onDisk = static_cast<std::uint64_t>(BytesOnDiskOf(wal));
    ASSERT_LT(onDisk, fs::file_size(wal) / 8);

    const auto opened = [](const std::string& path) {
        MainWindowModel window;
        const auto result = WorksheetDocument().WorksheetFile_Open(path, window);
        EXPECT_TRUE(result.ok) << ::testing::PrintToString(result.messages);
        return ItemsOf(window);
    };
    const std::vector<std::string> expected = opened(plain);
    ASSERT_EQ(expected, (std::vector<std::string>{"Text", "Houses"}));
    {
        const ReadCount read;
        EXPECT_EQ(opened(file), expected);
        const DocumentFiles::RecoveryCopy copy(file);
        ASSERT_FALSE(copy.Path().empty());
        EXPECT_LE(fs::file_size(DocumentFiles::LogOf(copy.Path())), log.size());
        EXPECT_LT(BytesOnDisk(fs::path(copy.Path()).parent_path()), 1 << 20);
        EXPECT_LT(read.bytes, 4 * onDisk + (1 << 20));
    }
    const SqliteFileFormats::Seeking::Guard noHoles([](int, std::int64_t from, std::int64_t to) {
        return SqliteFileFormats::Stretch{from, to};
    });
    EXPECT_EQ(opened(file), expected);
}

}  // namespace
