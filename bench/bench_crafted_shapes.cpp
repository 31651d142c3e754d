// What the crafted documents the tests make cost the program's opening,
// each beside a plain sound document of the same bytes on disk: sparse tails
// that the header counts, holes under overflow pages, records that read a
// DEFAULT over them, sparse journals and logs past the document's pages or
// of pages of zeros within the pages they name, journals and logs padded
// with a hole, schemas of more or longer entries than a document holds, and
// more later tables than a save carries.
//
// Each document is opened once, by WorksheetDocument::WorksheetFile_Open,
// in a process of its own started afresh (this program again), which
// measures around the opening alone:
//   - time: the opening's, less what the measuring of the temporary folder
//     took in it;
//   - memory: the growth of the process's peak resident memory (VmHWM, set
//     back before the opening), with the heap kept from giving memory back
//     so that no peak passes unseen;
//   - read: the bytes the process's reads returned (/proc/self/io rchar:
//     holes read count as the zeros they give; the disk's own reads,
//     read_bytes, are mostly the system's cache and are not shown);
//   - temporary disk: the most the temporary folder took on disk (its
//     files' allocated blocks), measured each time a file there can shrink
//     or go (unlink, rmdir, remove, truncate, fallocate are wrapped in this
//     program, SQLite's calls among them) and after the opening: between
//     those calls its files only grow, so that is their largest.
// The temporary folder is a fresh one inside KALVON_BENCH_TEMP (default:
// the folder of the documents, in the system's temporary folder), given to
// the opening as TMPDIR, so that the run can put it on tmpfs
// (KALVON_BENCH_TEMP=/dev/shm) or on a disk.
//
// A table at the end has one row a shape: its bytes on disk (allocated
// blocks, side files included), what came of the opening, and each measure
// beside the plain document's and their ratio. The plain document of a
// shape with a journal or log is a sound document cut off by a writer (its
// journal) or with its last commit in its log, of the same bytes on disk
// together, so that it too is read through a copy in the temporary folder.
// KALVON_BENCH_SHORT takes every size small (tools/bench-smoke.sh).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchCrafted.h"
#include "BenchFiles.h"
#include "document/DocumentBounds.h"
#include "document/DocumentPageCache.h"
#include "document/WorksheetDocument.h"
#include "model/DocumentLimits.h"
#include "model/MainWindowModel.h"
#include "support/CraftedFiles.h"

namespace fs = std::filesystem;

// --- The child's measure of its temporary folder --------------------------

namespace {

// The folder measured, and the most it took; measured only while the
// opening runs.
std::string measuredFolder;
bool measuring = false;
std::int64_t mostTemporary = 0;
// The time the measuring took, which the opening's time leaves out.
std::chrono::steady_clock::duration measuringTime{};

void MeasureTemporary()
{
    if (!measuring) return;
    const auto start = std::chrono::steady_clock::now();
    std::int64_t bytes = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(measuredFolder, error), end; !error && it != end; it.increment(error)) {
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) == 0) bytes += static_cast<std::int64_t>(st.st_blocks) * 512;
    }
    mostTemporary = std::max(mostTemporary, bytes);
    measuringTime += std::chrono::steady_clock::now() - start;
}

}  // namespace

// The calls through which a file can shrink or go, measured first. They
// stand in for the C library's in this program, and in SQLite and the
// other libraries it loads (it is linked with its symbols exported).
extern "C" {
int unlink(const char* path)
{
    MeasureTemporary();
    return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}
int unlinkat(int dirfd, const char* path, int flags)
{
    MeasureTemporary();
    return static_cast<int>(::syscall(SYS_unlinkat, dirfd, path, flags));
}
int rmdir(const char* path)
{
    MeasureTemporary();
    return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, AT_REMOVEDIR));
}
int remove(const char* path)
{
    MeasureTemporary();
    const long removed = ::syscall(SYS_unlinkat, AT_FDCWD, path, 0);
    if (removed == 0 || errno != EISDIR) return static_cast<int>(removed);
    return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, AT_REMOVEDIR));
}
int truncate(const char* path, off_t length)
{
    MeasureTemporary();
    return static_cast<int>(::syscall(SYS_truncate, path, length));
}
int truncate64(const char* path, off64_t length)
{
    MeasureTemporary();
    return static_cast<int>(::syscall(SYS_truncate, path, length));
}
int ftruncate(int fd, off_t length)
{
    MeasureTemporary();
    return static_cast<int>(::syscall(SYS_ftruncate, fd, length));
}
int ftruncate64(int fd, off64_t length)
{
    MeasureTemporary();
    return static_cast<int>(::syscall(SYS_ftruncate, fd, length));
}
int fallocate(int fd, int mode, off_t offset, off_t length)
{
    MeasureTemporary();
    return static_cast<int>(::syscall(SYS_fallocate, fd, mode, offset, length));
}
int fallocate64(int fd, int mode, off64_t offset, off64_t length)
{
    MeasureTemporary();
    return static_cast<int>(::syscall(SYS_fallocate, fd, mode, offset, length));
}
}

namespace {

// --- What an opening took ------------------------------------------------

struct Opening {
    bool measured = false;
    bool opened = false;
    std::int64_t items = 0;
    std::string message;
    double seconds = 0;
    std::int64_t memory = 0;
    std::int64_t read = 0;
    std::int64_t temporary = 0;
};

// A field of /proc/self/status in bytes.
std::int64_t StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
    return 0;
}

// The bytes the process's reads returned so far (/proc/self/io rchar).
std::int64_t BytesReturnedByReads()
{
    std::ifstream io("/proc/self/io");
    std::string field;
    std::int64_t value = 0;
    while (io >> field >> value)
        if (field == "rchar:") return value;
    return 0;
}

// The program started again for one opening: the document, the report's
// file and the temporary folder (its TMPDIR) are named in the environment.
constexpr const char* ChildDocument = "KALVON_SHAPES_OPEN";
constexpr const char* ChildReport = "KALVON_SHAPES_REPORT";
// The most memory an opening may take: a document that would take the
// machine's is stopped so, and said to have run out.
constexpr rlim_t ChildAddressSpace = rlim_t{8} << 30;

int OpenHere(const std::string& file, const std::string& report)
{
    const rlimit limit{ChildAddressSpace, ChildAddressSpace};
    setrlimit(RLIMIT_AS, &limit);
    // Memory freed is kept, so that no peak given back passes unseen.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    const char* temporary = getenv("TMPDIR");
    measuredFolder = temporary ? temporary : "";
    Opening opening;
    {
        MainWindowModel window;
        WorksheetDocument document;
        // Sets the peak back to what the process holds now.
        if (FILE* clear = fopen("/proc/self/clear_refs", "w")) {
            fputs("5", clear);
            fclose(clear);
        }
        const std::int64_t base = StatusBytes("VmRSS");
        const std::int64_t read = BytesReturnedByReads();
        measuring = !measuredFolder.empty();
        const auto start = std::chrono::steady_clock::now();
        const DocumentResult result = document.WorksheetFile_Open(file, window);
        const auto end = std::chrono::steady_clock::now();
        const auto measuredDuring = measuringTime;
        MeasureTemporary();
        measuring = false;
        opening.read = BytesReturnedByReads() - read;
        opening.memory = std::max(StatusBytes("VmHWM"), StatusBytes("VmRSS")) - base;
        opening.seconds = std::chrono::duration<double>(end - start - measuredDuring).count();
        opening.temporary = mostTemporary;
        opening.opened = result.ok;
        opening.items = window.LB_WorksheetItems.ListCount();
        if (!result.messages.empty()) opening.message = result.messages.front();
    }
    std::ofstream out(report, std::ios::trunc);
    out << opening.opened << ' ' << opening.items << ' ' << opening.seconds << ' ' << opening.memory << ' '
        << opening.read << ' ' << opening.temporary << '\n'
        << opening.message << '\n';
    return out ? 0 : 1;
}

// Opens file in a process of its own, whose temporary folder is a fresh one
// in temporaryRoot.
Opening OpenInAChild(const std::string& file, const fs::path& temporaryRoot)
{
    Opening opening;
    std::string pattern = (temporaryRoot / "kalvon-shapes-tmp-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return opening;
    const fs::path temporary = pattern;
    const std::string report = (temporary.parent_path() / (temporary.filename().string() + ".report")).string();
    const std::string document = std::string(ChildDocument) + "=" + file;
    const std::string reportTo = std::string(ChildReport) + "=" + report;
    const std::string tmpdir = "TMPDIR=" + temporary.string();
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable)
        if (strncmp(*variable, "TMPDIR=", 7) != 0) environment.push_back(*variable);
    environment.push_back(const_cast<char*>(document.c_str()));
    environment.push_back(const_cast<char*>(reportTo.c_str()));
    environment.push_back(const_cast<char*>(tmpdir.c_str()));
    environment.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, nullptr};
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, program, nullptr, nullptr, arguments, environment.data()) == 0) {
        waitpid(child, &status, 0);
        std::ifstream in(report);
        in >> opening.opened >> opening.items >> opening.seconds >> opening.memory >> opening.read >> opening.temporary;
        opening.measured = static_cast<bool>(in) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        in.ignore(1);
        std::getline(in, opening.message);
        if (!opening.measured)
            opening.message = WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                                  : "the opening's process failed (out of memory?)";
    }
    std::error_code ignored;
    fs::remove_all(temporary, ignored);
    fs::remove(report, ignored);
    return opening;
}

// --- The shapes -----------------------------------------------------------

// How the plain document beside a shape is made: alone, cut off by a writer
// (its journal beside it), or with its last commit in its log.
enum class Twin { Plain, CutOff, Logged };

struct Shape {
    std::string name;
    // Makes the document's dense part at the path it is given, kept for
    // later runs (MadeOnce); throws where it cannot.
    std::function<void(const std::string& file)> make;
    // Then makes what is sparse of it (a tail, holes, a journal or log of
    // holes), on the copy, each run: copying it would write it out.
    std::function<void(const std::string& file)> craft;
    Twin twin = Twin::Plain;
};

// The document's files beside it.
const char* const SideEndings[] = {"-journal", "-wal"};

// The bytes the document at file and its journal and log take on disk.
std::int64_t BytesOnDisk(const std::string& file)
{
    std::int64_t bytes = 0;
    for (const std::string& ending : {std::string(), std::string(SideEndings[0]), std::string(SideEndings[1])}) {
        struct stat st {};
        if (::stat((file + ending).c_str(), &st) == 0) bytes += static_cast<std::int64_t>(st.st_blocks) * 512;
    }
    return bytes;
}

// Leaves the document at file as a writer cut off in a change of every
// item's text leaves it: partly written, its journal beside it. With a cache
// of a few pages SQLite writes changed pages into the file before it
// commits, as it does with any large change.
void CutOff(const std::string& file)
{
    const std::string cut = file + ".cut";
    {
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        db.exec("PRAGMA cache_size = 10");
        db.exec("BEGIN");
        db.exec("UPDATE Data SET Item_1_Content = upper(Item_1_Content)");
        fs::copy_file(file, cut, fs::copy_options::overwrite_existing);
        fs::copy_file(file + "-journal", cut + "-journal", fs::copy_options::overwrite_existing);
        db.exec("ROLLBACK");
    }
    fs::rename(cut, file);
    fs::rename(cut + "-journal", file + "-journal");
}

// Leaves the document at file with its last commit, a change of every
// item's text, in its log.
void Logged(const std::string& file)
{
    const std::string logged = file + ".logged";
    {
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        db.exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0");
        db.exec("UPDATE Data SET Item_1_Content = upper(Item_1_Content)");
        fs::copy_file(file, logged, fs::copy_options::overwrite_existing);
        fs::copy_file(file + "-wal", logged + "-wal", fs::copy_options::overwrite_existing);
    }
    fs::rename(logged, file);
    fs::rename(logged + "-wal", file + "-wal");
}

// A document of the items given, saved by the program, then put in pages
// of pageSize bytes.
void SaveItems(const std::string& file, const std::vector<const char*>& keys, int pageSize)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    ListBox& list = window.LB_WorksheetItems;
    for (const char* key : keys) {
        list.AddRow("");
        auto record = std::make_shared<LB_WorksheetItems_Row>();
        record->Item = key;
        SetRowRecord(list, list.LastIndex(), record);
    }
    if (!WorksheetDocument().SaveAs_WorksheetToFile(window, file).ok)
        throw std::runtime_error("the document could not be saved");
    SQLite::Database(file, SQLite::OPEN_READWRITE).exec("PRAGMA page_size = " + std::to_string(pageSize) + "; VACUUM");
}

// A document of 40 texts of 3,000 letters: a change of all of them spans
// many pages.
void SaveLargeDocument(const std::string& file)
{
    if (!SaveTextItems(file, 40, 3000)) throw std::runtime_error("the document could not be saved");
}

// Values of valueBytes letters z (the most a value holds, in a full run) in
// items items, in pages of 64 KB, whose overflow pages are made holes but
// for their first 4 KB (craft); and, where defaultRecords is given, so many
// records more that lack the text they read, which the column's DEFAULT of
// 60 KB gives them.
void SaveLongValues(const std::string& file, int items, std::int64_t valueBytes, int defaultRecords)
{
    SaveItems(file, {"Text", "Group"}, 65536);
    std::string sql = "INSERT INTO Data (Item, Item_2_Content) SELECT 'Text', printf('%.*c', " +
                      std::to_string(valueBytes) + ", 'z') FROM " + Numbers(items) + ";";
    if (defaultRecords > 0)
        sql += "ALTER TABLE Data DROP COLUMN Item_1_Content; INSERT INTO Data (Item) SELECT 'Text' FROM " +
               Numbers(defaultRecords) + "; ALTER TABLE Data ADD COLUMN Item_1_Content TEXT DEFAULT '<text>" +
               std::string(60'000, 'd') + "</text>';";
    SQLite::Database(file, SQLite::OPEN_READWRITE).exec(sql + "VACUUM");
}

void PunchLongValues(const std::string& file)
{
    if (!PunchOverflowPages(file, 'z')) throw std::runtime_error("the file system makes no holes");
}

// A sparse tail of bytes that the header counts as count says (made once,
// without it: a tail is added to each copy).
std::function<void(const std::string&)> Tail(std::uint64_t bytes)
{
    return [bytes](const std::string& file) {
        if (!KeepsHoles(fs::path(file).parent_path())) throw std::runtime_error("the file system keeps no holes");
        AddSparseTail(file, bytes);
    };
}

void NoCraft(const std::string&) {}

const std::vector<Shape>& Shapes()
{
    const std::uint64_t gigabyte = BriefOr(std::uint64_t{32} << 20, std::uint64_t{1} << 30);
    const std::string size = BriefOr<std::string>("32 MB", "1 GiB");
    const std::string tail = "a " + size + " sparse tail";
    const int defaultItems = 8000;
    // As the tests make it: a worksheet of a text and a group, and records
    // of items that lack the text each reads (some 420 KB).
    const auto defaults = [=](TailCount count, bool logHeader) {
        return [=](const std::string& file) {
            SaveItems(file, {"Text", "Group"}, 4096);
            SQLite::Database(file, SQLite::OPEN_READWRITE)
                .exec("ALTER TABLE Data DROP COLUMN Item_1_Content; INSERT INTO Data (Item) SELECT 'Text' FROM " +
                      Numbers(defaultItems - 2) + "; ALTER TABLE Data ADD COLUMN Item_1_Content TEXT DEFAULT '<text>" +
                      std::string(60'000, 'd') + "</text>'; VACUUM");
            CountTail(file, count, gigabyte);
            if (logHeader) {
                std::string header = ReadBytes(file).substr(0, 100);
                header[18] = header[19] = 2;
                WritePage(file, 1, static_cast<std::int64_t>(PageSizeOf(header)), header);
            }
        };
    };
    const std::string defaultRecords = Counted(defaultItems) + " records reading a 60 KB DEFAULT, " + tail;
    const std::int64_t sharedBytes = BriefOr<std::int64_t>(256 << 10, 1 << 20);
    const int longItems = 8;
    const std::int64_t longBytes = BriefOr<std::int64_t>(1'000'000, 16'000'000);
    const int overHoles = BriefOr(400, 6000);
    const std::uint64_t records = BriefOr<std::uint64_t>(256, 16000);
    // Records that reach past what is copied of any journal, in a brief run
    // too.
    const std::uint64_t beyondRecords = DocumentBounds::LargestSideFileBytes / (4 + 65536 + 4) + 2;
    const std::string longValues = Counted(longItems) + " values of " + Counted(longBytes) +
                                   " letters whose overflow pages are holes";
    const auto padded = [=](bool log) {
        return [=](const std::string& file) {
            if (log) Logged(file);
            else CutOff(file);
            fs::resize_file(file + (log ? "-wal" : "-journal"), gigabyte);
        };
    };
    static const std::vector<Shape> shapes = {
        {defaultRecords + ", a count SQLite takes", defaults(TailCount::Counted, false), Tail(gigabyte)},
        {defaultRecords + ", a count of another version", defaults(TailCount::OtherVersion, false), Tail(gigabyte)},
        {defaultRecords + ", no count", defaults(TailCount::NoCount, false), Tail(gigabyte)},
        {defaultRecords + ", a header asking for a log", defaults(TailCount::Counted, true), Tail(gigabyte)},
        {"60 rows sharing a value of " + Sized(sharedBytes) + ", " + tail + " counted",
         [=](const std::string& file) {
             MakeSharedRows(file, sharedBytes, 60);
             CountTail(file, TailCount::Counted, gigabyte);
         },
         Tail(gigabyte)},
        {"a sound document of three texts, " + tail + " counted",
         [=](const std::string& file) {
             if (!SaveTextItems(file, 3, 5000)) throw std::runtime_error("the document could not be saved");
             CountTail(file, TailCount::Counted, gigabyte);
         },
         Tail(gigabyte)},
        {longValues, [=](const std::string& file) { SaveLongValues(file, longItems, longBytes, 0); }, PunchLongValues},
        {longValues + ", " + Counted(overHoles) + " records reading a 60 KB DEFAULT",
         [=](const std::string& file) { SaveLongValues(file, longItems, longBytes, overHoles); }, PunchLongValues},
        {"a 196 KB worksheet, a sparse journal of " + Counted(records) + " records past its pages",
         [](const std::string& file) {
             SaveItems(file, {"Text", "Group"}, 65536);
         },
         [=](const std::string& file) { SparseJournalPastTheDocument(file, records); }, Twin::CutOff},
        {"a 196 KB worksheet, a sparse journal of " + Counted(beyondRecords) + " records past its pages, past 1 GiB",
         [](const std::string& file) {
             SaveItems(file, {"Text", "Group"}, 65536);
         },
         [=](const std::string& file) { SparseJournalPastTheDocument(file, beyondRecords); }, Twin::CutOff},
        {"a 196 KB worksheet, a sparse log of " + Counted(records) + " frames past its pages",
         [](const std::string& file) {
             SaveItems(file, {"Text", "Group"}, 65536);
         },
         [=](const std::string& file) { SparseLogPastTheDocument(file, records); }, Twin::Logged},
        {"a 196 KB worksheet, a sparse journal of " + Counted(records) + " records of zeros within the pages it names",
         [](const std::string& file) {
             SaveItems(file, {"Text", "Group"}, 65536);
         },
         [=](const std::string& file) { SparseJournalOfZeroPagesItNames(file, records); }, Twin::CutOff},
        {"a 196 KB worksheet, a sparse log of one transaction of " + Counted(records) + " frames of zeros it names",
         [](const std::string& file) {
             SaveItems(file, {"Text", "Group"}, 65536);
         },
         [=](const std::string& file) { SparseLogOfZeroPagesItNames(file, records); }, Twin::Logged},
        {"a document cut off, its journal padded with a hole to " + size, SaveLargeDocument, padded(false),
         Twin::CutOff},
        {"a document in a log, the log padded with a hole to " + size, SaveLargeDocument, padded(true), Twin::Logged},
        {"one schema entry more than a document holds (" + Counted(DocumentLimits::MaxObjects - 1) + " views)",
         [](const std::string& file) {
             SaveItems(file, {"Text", "Group"}, 4096);
             SQLite::Database(file, SQLite::OPEN_READWRITE)
                 .exec(Entered(DocumentLimits::MaxObjects - 1, "view", "e%d", "", "CREATE VIEW e%d AS SELECT 1"));
         },
         NoCraft},
        {"twice the entries a document holds (triggers), a view past them damaged",
         [](const std::string& file) {
             SaveLargeDocument(file);
             SQLite::Database db(file, SQLite::OPEN_READWRITE);
             db.exec(Entered(2 * DocumentLimits::MaxObjects, "trigger", "e%d", "Data",
                             "CREATE TRIGGER e%d AFTER INSERT ON Data BEGIN SELECT 1; END"));
             const std::int64_t page = db.execAndGet("PRAGMA page_count").getInt64() + 1;
             const std::int64_t pageSize = db.execAndGet("PRAGMA page_size").getInt64();
             db.exec(
                 "PRAGMA writable_schema=ON; INSERT INTO sqlite_schema VALUES ('view', 'last', 'last', 0, "
                 "'CREATE VIEW last AS SELECT ' || printf('%.*c', 20000, '1'))");
             WritePage(file, page, pageSize, std::string(4, '\xff'));
         },
         NoCraft},
        {"a view's statement of 64 KB and a byte, longer than a document's may be",
         [](const std::string& file) {
             SaveLargeDocument(file);
             const std::string start = "CREATE VIEW e1 AS SELECT ";
             const std::string statement = start +
                                           std::string(DocumentLimits::MaxSchemaStatementBytes + 1 - start.size(), '1');
             SQLite::Database(file, SQLite::OPEN_READWRITE)
                 .exec("PRAGMA writable_schema=ON; INSERT INTO sqlite_schema VALUES ('view', 'e1', 'e1', 0, '" +
                       statement + "')");
         },
         NoCraft},
        {Counted(DocumentBounds::MaxParts + 7) + " later tables, more than a save carries",
         [](const std::string& file) {
             SaveItems(file, {"Text", "Group"}, 4096);
             std::string tables = "BEGIN;";
             for (std::size_t t = 1; t <= DocumentBounds::MaxParts + 7; ++t)
                 tables += " CREATE TABLE v" + std::to_string(t) + " (x);";
             SQLite::Database(file, SQLite::OPEN_READWRITE).exec(tables + " COMMIT");
         },
         NoCraft},
    };
    return shapes;
}

// --- Each shape beside its plain document ---------------------------------

struct Row {
    std::string name;
    std::int64_t bytesOnDisk = 0;
    std::int64_t plainBytesOnDisk = 0;
    Opening crafted;
    Opening plain;
};

std::vector<Row>& Rows()
{
    static std::vector<Row> rows;
    return rows;
}

fs::path TemporaryRoot(const fs::path& documents)
{
    const char* chosen = getenv("KALVON_BENCH_TEMP");
    return chosen && *chosen ? fs::path(chosen) : documents;
}

class Folder {
public:
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "kalvon-shapes-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Makes a shape's document, or its plain twin, at file: false, with the
// benchmark marked, where it cannot.
bool Made(benchmark::State& state, const std::string& key, const std::function<void(const std::string&)>& make,
          const std::function<void(const std::string&)>& craft, const std::string& file)
{
    if (MadeOnce(
            key, [&](const std::string& to) { return Crafted([&] { make(to); }); }, file) &&
        Crafted([&] { craft(file); }))
        return true;
    state.SkipWithError(("could not be made: " + key).c_str());
    return false;
}

void BM_CraftedShape(benchmark::State& state, const Shape& shape)
{
    Row row;
    row.name = shape.name;
    for (auto _ : state) {
        Folder folder;
        const std::string crafted = (folder.path / "crafted.klvn").string();
        if (!Made(state, "crafted shape: " + shape.name, shape.make, shape.craft, crafted)) return;
        row.bytesOnDisk = BytesOnDisk(crafted);
        row.crafted = OpenInAChild(crafted, TemporaryRoot(folder.path));
        state.SetIterationTime(row.crafted.seconds);

        // The plain document of the same bytes on disk: where a journal or
        // log goes with it, of half of them, which its cut-off change
        // about doubles.
        const std::string plain = (folder.path / "plain.klvn").string();
        const std::uint64_t target = static_cast<std::uint64_t>(row.bytesOnDisk) / (shape.twin == Twin::Plain ? 1 : 2);
        const auto twin = shape.twin;
        if (!Made(
                state, "plain twin: " + std::to_string(target) + " bytes",
                [&](const std::string& file) { MakeTwin(file, target, 4096); },
                [twin](const std::string& file) {
                    if (twin == Twin::CutOff) CutOff(file);
                    if (twin == Twin::Logged) Logged(file);
                },
                plain))
            return;
        row.plainBytesOnDisk = BytesOnDisk(plain);
        row.plain = OpenInAChild(plain, TemporaryRoot(folder.path));
        if (!row.plain.opened) state.SkipWithError(("the plain document was refused: " + row.plain.message).c_str());
    }
    if (!row.crafted.measured) state.SkipWithError(("the opening was not measured: " + row.crafted.message).c_str());
    state.counters["disk MB"] = static_cast<double>(row.bytesOnDisk) / (1 << 20);
    state.counters["memory MB"] = static_cast<double>(row.crafted.memory) / (1 << 20);
    state.counters["read MB"] = static_cast<double>(row.crafted.read) / (1 << 20);
    state.counters["temp MB"] = static_cast<double>(row.crafted.temporary) / (1 << 20);
    state.counters["opened"] = row.crafted.opened ? 1 : 0;
    Rows().push_back(std::move(row));
}

// --- The table --------------------------------------------------------------

std::string Fixed(double value, int decimals)
{
    char text[64];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Bytes(std::int64_t bytes)
{
    const auto value = static_cast<double>(bytes);
    if (bytes < 1024) return std::to_string(bytes) + " B";
    if (bytes < (1 << 20)) return Fixed(value / 1024, value < 10 * 1024 ? 1 : 0) + " KB";
    if (bytes < (std::int64_t{1} << 30)) return Fixed(value / (1 << 20), value < 10.0 * (1 << 20) ? 1 : 0) + " MB";
    return Fixed(value / (1 << 30), 2) + " GB";
}

std::string Seconds(double seconds)
{
    if (seconds < 0.001) return Fixed(seconds * 1e6, 0) + " us";
    if (seconds < 1) return Fixed(seconds * 1000, seconds < 0.01 ? 1 : 0) + " ms";
    return Fixed(seconds, seconds < 10 ? 2 : 1) + " s";
}

// The crafted's measure as a multiple of the plain one's; "-" where the
// plain document took none.
std::string Ratio(double crafted, double plain)
{
    if (plain <= 0) return "-";
    const double ratio = crafted / plain;
    return Fixed(ratio, ratio < 1 ? 2 : ratio < 10 ? 1 : 0);
}

std::string Outcome(const Opening& opening)
{
    if (!opening.measured) return "not measured: " + opening.message;
    if (opening.opened) return "opened, " + Counted(static_cast<std::uint64_t>(opening.items)) + " items";
    return "refused: " + opening.message;
}

std::string FileSystemOf(const fs::path& folder)
{
    struct statfs st {};
    if (statfs(folder.c_str(), &st) != 0) return "?";
    switch (static_cast<unsigned long>(st.f_type)) {
    case 0x01021994: return "tmpfs";
    case 0xEF53: return "ext2/3/4";
    case 0x9123683E: return "btrfs";
    case 0x58465342: return "xfs";
    case 0x858458f6: return "ramfs";
    default:
        return "type 0x" + [&] {
            std::ostringstream hex;
            hex << std::hex << st.f_type;
            return hex.str();
        }();
    }
}

void PrintTable()
{
    if (Rows().empty()) return;
    const Folder probe;
    const fs::path temporary = TemporaryRoot(probe.path);
    printf("\nCrafted shapes, each opened once beside a plain sound document of the same bytes on disk%s\n",
           BriefRun() ? " (a brief run: every size small)" : "");
    printf("documents in %s (%s); temporary folder in %s (%s)\n", probe.path.parent_path().c_str(),
           FileSystemOf(probe.path).c_str(), temporary.c_str(), FileSystemOf(temporary).c_str());
    printf(
        "time and memory of the opening alone, in a process of its own; read: bytes the reads returned "
        "(rchar); temp: the most the temporary folder took on disk; x: the shape's over the plain one's\n\n");
    printf(
        "| shape | on disk | opening | time | plain | x | memory | plain | x | read | plain | x | temp | plain "
        "| x |\n");
    printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const Row& row : Rows()) {
        const Opening& c = row.crafted;
        const Opening& p = row.plain;
        printf("| %s | %s (plain %s) | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n",
               row.name.c_str(), Bytes(row.bytesOnDisk).c_str(), Bytes(row.plainBytesOnDisk).c_str(),
               Outcome(c).c_str(), Seconds(c.seconds).c_str(), Seconds(p.seconds).c_str(),
               Ratio(c.seconds, p.seconds).c_str(), Bytes(c.memory).c_str(), Bytes(p.memory).c_str(),
               Ratio(static_cast<double>(c.memory), static_cast<double>(p.memory)).c_str(), Bytes(c.read).c_str(),
               Bytes(p.read).c_str(), Ratio(static_cast<double>(c.read), static_cast<double>(p.read)).c_str(),
               Bytes(c.temporary).c_str(), Bytes(p.temporary).c_str(),
               Ratio(static_cast<double>(c.temporary), static_cast<double>(p.temporary)).c_str());
    }
    fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    // Before anything starts SQLite, as the program does.
    DocumentPageCache::PutInPlace();
    if (const char* file = getenv(ChildDocument); file && getenv(ChildReport))
        return OpenHere(file, getenv(ChildReport));
    for (const Shape& shape : Shapes())
        benchmark::RegisterBenchmark(("BM_CraftedShape/" + shape.name).c_str(), BM_CraftedShape, shape)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
