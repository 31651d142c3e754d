#include "DocumentChecks.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <variant>

#include "document/DocumentBounds.h"
#include "document/DocumentConnection.h"
#include "document/DocumentFields.h"
#include "document/DocumentFileSystem.h"
#include "document/DocumentFormat.h"
#include "document/DocumentPageCache.h"
#include "document/WorksheetDocument.h"
#include "kinds/KindTable.h"
#include "layout/FakePreviewPort.h"
#include "layout/WorksheetLayout.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"
#include "platform/Group2D.h"
#include "platform/Overloaded.h"
#include "platform/SceneWriter.h"

namespace fs = std::filesystem;

namespace DocumentChecks {

namespace {

std::string& CurrentInput()
{
    static std::string name;
    return name;
}

fs::path ScratchBase()
{
    if (const char* base = std::getenv("KALVON_FUZZ_TMP"); base && *base) return base;
    std::error_code error;
    if (fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path();
}

// A text shown in a failure report: control bytes escaped, long texts cut.
std::string Shown(const std::string& text)
{
    std::string shown;
    for (char c : text.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    if (text.size() > 200) shown += "... (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

std::string Joined(const std::vector<std::string>& messages)
{
    std::string joined;
    for (const auto& message : messages) joined += (joined.empty() ? "" : " | ") + message;
    return joined;
}

// With KALVON_FUZZ_VERBOSE set, each outcome is told on the error output.
void Tell(const std::string& what, const DocumentResult& result)
{
    static const bool verbose = std::getenv("KALVON_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        std::fprintf(stderr, "%s: %s %s\n", what.c_str(), result.ok ? "done" : "failed",
                     Joined(result.messages).c_str());
}

void Tell(const SqliteReading& reading)
{
    static const bool verbose = std::getenv("KALVON_FUZZ_VERBOSE") != nullptr;
    if (!verbose) return;
    std::string tables;
    for (const auto& [lower, table] : reading.tables) tables += " " + table.name + ": " + Shown(table.found) + ";";
    std::fprintf(stderr, "SQLite's reading: %s%s %llu bytes of pages\n", reading.read ? "read" : "not read",
                 tables.c_str(), static_cast<unsigned long long>(reading.countedBytes));
}

// Everything of a window that a document stores, as (field, value): the
// page values and each item's record but its row key, which a save numbers
// anew. Texts are shown in part, with a hash of the whole.
struct Field {
    std::string name;
    std::int64_t row = -1;  // -1 for the page values
    std::string value;
    bool operator==(const Field&) const = default;
};
using State = std::vector<Field>;

State StoredState(const MainWindowModel& w)
{
    using DocumentFormat::ColorText;
    using DocumentFormat::NumberText;
    State state;
    const auto add = [&](std::string name, std::string value, std::int64_t row = -1) {
        state.push_back({std::move(name), row, std::move(value)});
    };
    using Row = LB_WorksheetItems_Row;
    using Window = MainWindowModel;
    for (const DocumentFields::SettingField& field : DocumentFields::SettingFields) {
        const std::string name(field.column);
        std::visit(Overloaded{[](std::monostate) {},  // not the window's
                              [&](bool Window::*flag) { add(name, std::to_string(w.*flag)); },
                              [&](double Window::*number) { add(name, NumberText(w.*number)); },
                              [&](std::string Window::*text) { add(name, w.*text); },
                              [&](Color Window::*color) { add(name, ColorText(w.*color)); }},
                   field.slot);
    }
    add("rows", std::to_string(w.LB_WorksheetItems.ListCount()));
    for (std::int64_t row = 0; row < w.LB_WorksheetItems.ListCount(); ++row) {
        const RowRecordPtr record = RowRecordAt(w.LB_WorksheetItems, row);
        if (!record) {
            add("record", "none", row);
            continue;
        }
        const Row& r = *record;
        for (const DocumentFields::ItemField& field : DocumentFields::ItemFields) {
            if (field.form == DocumentFields::ItemForm::Key) continue;  // numbered anew by every save
            const std::string name(field.column);
            std::visit(Overloaded{[&](std::int64_t Row::*integer) { add(name, std::to_string(r.*integer), row); },
                                  [&](std::string Row::*text) {
                                      const std::string& value = r.*text;
                                      add(name, Shown(value) + " #" + std::to_string(std::hash<std::string>{}(value)),
                                          row);
                                  },
                                  [&](bool Row::*flag) { add(name, std::to_string(r.*flag), row); },
                                  [&](Color Row::*color) { add(name, std::to_string(r.*color), row); }},
                       field.slot);
        }
    }
    return state;
}

// The first field in which two states differ, or nothing.
std::optional<std::pair<Field, Field>> FirstDifference(const State& saved, const State& read)
{
    const Field end{"(end)", -1, ""};
    for (std::size_t i = 0; i < std::max(saved.size(), read.size()); ++i) {
        const Field& a = i < saved.size() ? saved[i] : end;
        const Field& b = i < read.size() ? read[i] : end;
        if (!(a == b)) return std::make_pair(a, b);
    }
    return std::nullopt;
}

std::string Described(const Field& field)
{
    return (field.row >= 0 ? "row " + std::to_string(field.row) + " " : "") + field.name + " \"" + field.value + "\"";
}

using Listing = std::map<std::string, std::uintmax_t>;

Listing FilesIn(const fs::path& folder)
{
    Listing files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code sizeError;
        const std::uintmax_t size = entry.is_regular_file(sizeError) ? entry.file_size(sizeError) : 0;
        files[entry.path().filename().string()] = sizeError ? 0 : size;
    }
    return files;
}

// Lays the worksheet out as a window does after opening it, then draws every
// page as the preview would show it.
void LayOut(MainWindowModel& window)
{
    FakePreviewPort preview;
    WorksheetLayout layout(window, preview, ItemKinds::Rendering);
    preview.OnValueChanged = [&layout] { layout.ScrollBar_PreviewCanvas_ValueChanged(); };
    layout.UpdateWorksheet();
    if (window.LB_WorksheetItems.ListCount() > 0) window.LB_WorksheetItems.SetListIndex(0);
    layout.PreviewCanvas_RebuildGraphics();
    layout.SetScrollBarMaximumValue();
    layout.UpdateWorksheet();
    for (const auto& page : window.PagesArray) {
        if (!page) continue;
        preview.SetScrollValue(page->PageTop);
        if (page->Buffer) SceneWriter::Dump(*page->Buffer);
        if (page->PageContentVectorGraphics) SceneWriter::Dump(*page->PageContentVectorGraphics);
    }
}

void CheckSaved(const std::string& file, const State& saved, const char* how)
{
    SetStep("opening a saved document");
    WorksheetDocument document;
    MainWindowModel window;
    const DocumentResult result = document.WorksheetFile_Open(file, window);
    Tell(std::string("opening the document of the ") + how, result);
    if (!result.ok)
        Fail(std::string("the document of a completed ") + how + " does not open again", Joined(result.messages));
    if (const auto difference = FirstDifference(saved, StoredState(window)))
        // Named by the field, so that each field that reads back otherwise counts as a fault of its own.
        Fail(std::string("the document of a completed ") + how + " reads back otherwise: " + difference->first.name,
             "saved " + Described(difference->first) + ", read " + Described(difference->second));
}

// Runs one save and checks its outcome, which it gives. target is the file
// the save writes. Whatever opens saves again: in place, a table of a later
// version that cannot be copied is left out and the save completes.
template <typename SaveFn>
DocumentResult CheckSave(MainWindowModel& window, const fs::path& folder, const std::string& target, const char* how,
                         SaveFn save)
{
    const Listing before = FilesIn(folder);
    const State saved = StoredState(window);

    const DocumentResult result = save();
    Tell(how, result);

    if (!result.ok) Fail(std::string("a ") + how + " of an opened document failed", Joined(result.messages));
    CheckSaved(target, saved, how);
    // SQLite's own shared-memory file may stay beside a document, and an
    // empty journal does no harm; nothing else of a save may be left.
    const std::string name = fs::path(target).filename().string();
    for (const auto& [file, size] : FilesIn(folder)) {
        if (before.count(file) || file == name || file == name + "-shm") continue;
        if ((file == name + "-wal" || file == name + "-journal") && size == 0) continue;
        Fail(std::string("a ") + how + " left a file behind", file + ", " + std::to_string(size) + " bytes");
    }
    return result;
}

// What SQLite reads as a document: the file and a journal or log beside
// it, each as FileState gives it.
struct ReadFiles {
    std::string file;
    std::string journal;
    std::string log;
    explicit ReadFiles(const std::string& path)
        : file(FileState(path)), journal(FileState(path + "-journal")), log(FileState(path + "-wal"))
    {
    }
};

// Sets up a connection of the checks' own as every connection of the
// program's is set up to read a file: nothing of the file runs, its schema
// is read whatever functions it names, and a statement does at most as much
// work as one of an opening (counted in calls).
void SetUpAsAnOpening(sqlite3* db, std::uint64_t& calls)
{
    for (const int option : {SQLITE_DBCONFIG_ENABLE_TRIGGER, SQLITE_DBCONFIG_ENABLE_VIEW})
        sqlite3_db_config(db, option, 0, nullptr);
    for (const int option : {SQLITE_DBCONFIG_DEFENSIVE, SQLITE_DBCONFIG_TRUSTED_SCHEMA})
        sqlite3_db_config(db, option, 1, nullptr);
    sqlite3_progress_handler(
        db, 1000,
        [](void* counted) -> int { return ++*static_cast<std::uint64_t*>(counted) > DocumentBounds::MaxWork / 1000; },
        &calls);
}

// Whether a document of these files is sound as SQLite reads it (a journal
// rolled back, a log taken in): its quick_check passes. Checked on a copy,
// with no trigger or view of the file run and its constraints not
// evaluated, its schema read whatever functions it names, as an opening
// reads it; a check that does not end counts as failed.
bool Sound(const ReadFiles& files)
{
    static const std::string regular = "file ";
    if (files.file.rfind(regular, 0) != 0) return false;
    const ScratchFolder folder;
    const std::string path = folder.File("Sound.klvn");
    for (const auto& [state, name] : {std::pair{&files.file, path}, std::pair{&files.journal, path + "-journal"},
                                      std::pair{&files.log, path + "-wal"}})
        if (state->rfind(regular, 0) == 0) WriteBytes(name, state->substr(regular.size()));

    sqlite3* db = nullptr;
    bool sound = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        std::uint64_t calls = 0;
        SetUpAsAnOpening(db, calls);
        sqlite3_stmt* check = nullptr;
        if (sqlite3_exec(db, "PRAGMA ignore_check_constraints=ON; PRAGMA cell_size_check=ON", nullptr, nullptr,
                         nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW) {
            const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            sound = result && std::string(result) == "ok";
        }
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return sound;
}

// The connections to a document, or to SQLite's completion of it, that an
// opening makes at most, each reading within DocumentBounds::BytesRead: a
// first look at the schema and the reading connection; for an older
// document that gains the current columns in place, a changing connection
// and its look. Where a journal or log lies beside the file, the connection
// that completes a copy of the pair, and its look.
constexpr std::uint64_t OpeningConnections = 4;
constexpr std::uint64_t OpeningCompletingConnections = 2;
// Those of a save in place to the old file: the reading connection and its
// look; the old file attached to the new one's connection to carry what a
// later version added, with its look, and where SQLite cannot attach it a
// reading connection and its look to ask why. Where a journal or log lies
// beside the file, the connection that completes a copy and its look, and
// the one that completes the file before it is replaced, and its look. The
// new file's own reads count as well, as those of one more connection.
constexpr std::uint64_t SaveConnections = 6;
constexpr std::uint64_t SaveCompletingConnections = 4;

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A name as an identifier in a statement.
std::string Quoted(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The parts of the first `within` bytes of the file open as fd that hold
// data, as the file system tells them (SEEK_DATA, SEEK_HOLE): a hole of a
// sparse file holds none. Where the file system cannot tell, all of them.
std::vector<std::pair<off_t, off_t>> DataParts(int fd, std::uint64_t within)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) return {};
    const auto end = static_cast<off_t>(std::min(static_cast<std::uint64_t>(st.st_size), within));
    std::vector<std::pair<off_t, off_t>> parts;
    for (off_t at = 0; at < end;) {
        const off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0) {
            if (errno != ENXIO) parts.emplace_back(at, end);  // ENXIO: nothing but a hole after at
            break;
        }
        if (data >= end) break;
        off_t hole = ::lseek(fd, data, SEEK_HOLE);
        if (hole <= data || hole > end) hole = end;
        parts.emplace_back(data, hole);
        at = hole;
    }
    return parts;
}

// Copies a regular file, its holes left holes.
bool CopyKeepingHoles(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    struct stat st {};
    bool copied = out >= 0 && ::fstat(in, &st) == 0;
    std::string buffer(1 << 16, '\0');
    const auto parts = copied ? DataParts(in, std::numeric_limits<std::uint64_t>::max())
                              : std::vector<std::pair<off_t, off_t>>{};
    for (const auto& [start, end] : parts) {
        for (off_t at = start; copied && at < end;) {
            const auto want = static_cast<std::size_t>(std::min<off_t>(end - at, static_cast<off_t>(buffer.size())));
            const ssize_t got = ::pread(in, buffer.data(), want, at);
            copied = got > 0 && ::pwrite(out, buffer.data(), static_cast<std::size_t>(got), at) == got;
            at += got;
        }
    }
    copied = copied && ::ftruncate(out, st.st_size) == 0;
    if (out >= 0) ::close(out);
    ::close(in);
    return copied;
}

// The text of a result column, or empty.
std::string ColumnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? text : "";
}

// Fails as rule when an operation read more of files from outside than
// connections may each read of a file of the pages reading counts, were
// SQLite to read every one of them. besides: what it may read of files of
// its own.
void CheckBytesRead(const char* rule, std::uint64_t read, std::uint64_t connections, const SqliteReading& reading,
                    std::uint64_t besides = 0)
{
    const std::uint64_t most = connections * DocumentBounds::BytesRead.For(reading.countedBytes) + besides;
    if (read > most)
        Fail(rule, "read " + std::to_string(read) + " bytes, at most " + std::to_string(most) + " (" +
                       std::to_string(connections) + " connections to a file of " +
                       std::to_string(reading.countedBytes) + " bytes of pages)");
}

// Fails as rule when an operation fetched more pages of files from outside,
// from the files or from SQLite's cache, than connections may each fetch
// of a file that holds what reading says.
void CheckFetched(const char* rule, std::uint64_t fetched, std::uint64_t connections, const SqliteReading& reading)
{
    const std::uint64_t most = connections * DocumentBounds::Fetches.For(reading.countedBytes, reading.pageSize);
    if (fetched > most)
        Fail(rule, "fetched " + std::to_string(fetched) + " pages, at most " + std::to_string(most) + " (" +
                       std::to_string(connections) + " connections to a file of " +
                       std::to_string(reading.countedBytes) + " bytes of pages)");
}

// Whether a journal or log that is not empty lies beside the document at path.
bool HasSideFile(const std::string& path)
{
    for (const char* side : {"-journal", "-wal"}) {
        std::error_code error;
        if (IsRegularFile(path + side) && fs::file_size(path + side, error) > 0 && !error) return true;
    }
    return false;
}

// The processor time the program has used, in milliseconds: what an input
// spends working, not what it waits while the machine runs other programs.
std::int64_t ProcessorMs()
{
    return static_cast<std::int64_t>(std::clock()) * 1000 / CLOCKS_PER_SEC;
}

std::atomic<std::int64_t> inputStart{-1};  // ProcessorMs() when the input started; -1 while no input runs
std::atomic<const char*> currentStep{""};

void Watch()
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::int64_t start = inputStart.load();
        if (start < 0 || ProcessorMs() - start <= InputTimer::MaxSeconds * 1000) continue;
        const std::string limit = std::to_string(InputTimer::MaxSeconds);
        Fail(std::string("hang while ") + currentStep.load(),
             "the input worked longer than " + limit + " seconds of processor time");
    }
}

}  // namespace

InputTimer::InputTimer()
{
    static const bool watching = (std::thread(Watch).detach(), true);
    (void)watching;
    currentStep = "starting";
    inputStart = ProcessorMs();
}

InputTimer::~InputTimer()
{
    inputStart = -1;
}

void SetStep(const char* step)
{
    currentStep = step;
}

void Fail(const std::string& what, const std::string& details)
{
    std::fprintf(stderr, "\n*** Document check failed: %s\n", what.c_str());
    if (!details.empty()) std::fprintf(stderr, "*** Details: %s\n", details.c_str());
    if (!CurrentInput().empty()) std::fprintf(stderr, "*** Input: %s\n", CurrentInput().c_str());
    std::fflush(stderr);
    std::abort();
}

void SetCurrentInput(const std::string& name)
{
    CurrentInput() = name;
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = (ScratchBase() / "kalvon-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) Fail("the harness cannot create a scratch folder", ScratchBase().string());
    path_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // At once where the size is known: a file of megabytes is read for every input.
    if (const std::streamoff size = in.tellg(); size > 0 && in.seekg(0)) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        if (in.read(bytes.data(), size)) return bytes;
        in.clear();
        in.seekg(0);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileState(const std::string& path)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::regular) return "file " + ReadBytes(path);
    return "no regular file: type " + std::to_string(static_cast<int>(status.type()));
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("the harness cannot write a file", path);
}

std::string WindowDifference(const MainWindowModel& a, const MainWindowModel& b, std::string* field)
{
    const auto difference = FirstDifference(StoredState(a), StoredState(b));
    if (!difference) return {};
    if (field) *field = difference->first.name;
    return Described(difference->first) + " against " + Described(difference->second);
}

SqliteReading ReadAsSqlite(const std::string& path)
{
    SqliteReading reading;
    const ScratchFolder folder;
    const std::string copy = folder.File("Read by SQLite.klvn");
    if (!IsRegularFile(path) || !CopyKeepingHoles(path, copy)) return reading;
    for (const char* side : {"-journal", "-wal"})
        if (IsRegularFile(path + side) && !CopyKeepingHoles(path + side, copy + side)) return reading;

    // Through the program's file system, which never lets SQLite act on a
    // super-journal record: one may name any file.
    DocumentFileSystem::Install();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return reading;
    }
    // CHECK constraints are not evaluated, and a damaged page is found
    // where it is read, as on every connection of the program's (below).
    std::uint64_t calls = 0;
    SetUpAsAnOpening(db, calls);
    // SQLite's result code, each row given to row.
    const auto run = [&](const std::string& sql, const std::function<void(sqlite3_stmt*)>& row) {
        calls = 0;
        sqlite3_stmt* statement = nullptr;
        int code = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        while (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
            if (row) row(statement);
            code = SQLITE_OK;
        }
        sqlite3_finalize(statement);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    };

    // The first statement reads the schema, and rolls a journal back or
    // takes a log in.
    std::vector<std::string> names;
    if (run("PRAGMA ignore_check_constraints=ON", {}) != SQLITE_OK ||
        run("PRAGMA cell_size_check=ON", {}) != SQLITE_OK ||
        run("SELECT name FROM sqlite_schema", [&](sqlite3_stmt* s) { names.push_back(ColumnText(s, 0)); }) !=
            SQLITE_OK) {
        sqlite3_close(db);
        return reading;
    }
    // The tables as SQLite took them in (a view is none), whatever the
    // letter case of the type the schema gives them.
    std::map<std::string, std::string> ordinary;
    std::vector<std::string> virtualTables;
    for (const std::string& name : names) {
        const std::string lower = Lower(name);
        if (ordinary.count(lower) || lower.rfind("sqlite_", 0) == 0 ||
            sqlite3_table_column_metadata(db, "main", name.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr) != SQLITE_OK)
            continue;
        // A statement that may use no virtual table cannot read one.
        const std::string select = "SELECT 1 FROM main." + Quoted(name);
        sqlite3_stmt* statement = nullptr;
        const int prepared = sqlite3_prepare_v3(db, select.c_str(), -1, SQLITE_PREPARE_NO_VTAB, &statement, nullptr);
        sqlite3_finalize(statement);
        if (prepared == SQLITE_OK) ordinary.emplace(lower, name);
        else virtualTables.push_back(lower);
    }
    for (const auto& [lower, name] : ordinary) {
        // SQLite takes a table for one holding a virtual table's contents by
        // its name: the virtual table's, "_", and a suffix its module names.
        // Any suffix is taken here, to run none of the module.
        const std::size_t cut = lower.rfind('_');
        if (cut != std::string::npos &&
            std::find(virtualTables.begin(), virtualTables.end(), lower.substr(0, cut)) != virtualTables.end())
            continue;
        CheckedTable& table = reading.tables[lower];
        table.name = name;
        // Hidden 2 and 3: a generated column, which the check would compute.
        bool generated = false;
        const int listed = run("PRAGMA main.table_xinfo(" + Quoted(name) + ")", [&](sqlite3_stmt* s) {
            const int hidden = sqlite3_column_int(s, 6);
            generated = generated || hidden == 2 || hidden == 3;
        });
        if (listed != SQLITE_OK || generated) {
            table.found = listed != SQLITE_OK ? sqlite3_errmsg(db) : "a generated column";
            continue;
        }
        const int checked = run("PRAGMA main.quick_check(" + Quoted(name) + ")", [&](sqlite3_stmt* s) {
            if (table.check != TableCheck::NotRun) return;
            table.found = ColumnText(s, 0);
            table.check = table.found == "ok" ? TableCheck::Ok : TableCheck::Damaged;
        });
        // A check that SQLite ended on a damaged page found one.
        if (table.check == TableCheck::NotRun) {
            table.found = sqlite3_errmsg(db);
            if ((checked & 0xFF) == SQLITE_CORRUPT) table.check = TableCheck::Damaged;
        }
    }

    std::int64_t pages = -1;
    std::int64_t pageSize = -1;
    run("PRAGMA page_count", [&](sqlite3_stmt* s) { pages = sqlite3_column_int64(s, 0); });
    run("PRAGMA page_size", [&](sqlite3_stmt* s) { pageSize = sqlite3_column_int64(s, 0); });
    // A log is taken into the file, which then holds what SQLite counted.
    run("PRAGMA journal_mode=DELETE", {});
    sqlite3_close(db);
    if (pages < 0 || pageSize <= 0) return reading;
    reading.read = true;
    reading.countedBytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    reading.pageSize = static_cast<std::uint64_t>(pageSize);
    return reading;
}

void OpenLayOutAndSave(const std::string& path, const std::string& lastCompleteContent,
                       const AfterOpening& afterOpening)
{
    std::optional<State> lastComplete;
    if (!lastCompleteContent.empty()) {
        SetStep("opening the last complete content");
        WorksheetDocument document;
        MainWindowModel window;
        if (document.WorksheetFile_Open(lastCompleteContent, window).ok) lastComplete = StoredState(window);
    }

    const fs::path folder = fs::path(path).parent_path();
    const ReadFiles before(path);
    const bool cutOff = HasSideFile(path);
    SetStep("reading the file with SQLite");
    const SqliteReading sqlite = ReadAsSqlite(path);
    Tell(sqlite);

    WorksheetDocument document;
    MainWindowModel window;
    const State emptyWindow = StoredState(window);
    SetStep("opening");
    const std::uint64_t readBefore = DocumentFileSystem::BytesRead();
    const std::uint64_t fetchedBefore = DocumentPageCache::PagesFetched();
    const DocumentResult opened = document.WorksheetFile_Open(path, window);
    const std::uint64_t readOpening = DocumentFileSystem::BytesRead() - readBefore;
    const std::uint64_t fetchedOpening = DocumentPageCache::PagesFetched() - fetchedBefore;
    Tell("opening", opened);
    if (sqlite.read) {
        if (opened.ok)
            for (const char* name : {"document", "data"})
                if (const auto table = sqlite.tables.find(name);
                    table != sqlite.tables.end() && table->second.check == TableCheck::Damaged)
                    Fail("an opening read a table SQLite finds damaged",
                         table->second.name + ": " + Shown(table->second.found));
        CheckBytesRead("an opening read more than the file holds", readOpening,
                       OpeningConnections + (cutOff ? OpeningCompletingConnections : 0), sqlite);
        CheckFetched("an opening fetched more pages than the file holds", fetchedOpening,
                     OpeningConnections + (cutOff ? OpeningCompletingConnections : 0), sqlite);
    }
    if (lastComplete) {
        if (!opened.ok) Fail("a document whose last write was cut off is refused", Joined(opened.messages));
        if (const auto difference = FirstDifference(*lastComplete, StoredState(window)))
            Fail("a document whose last write was cut off opens otherwise than its last complete content: " +
                     difference->first.name,
                 "complete " + Described(difference->first) + ", opened " + Described(difference->second));
    }
    const bool altered = FileState(path) != before.file;
    if (altered) {
        if (!opened.ok) Fail("a refused file was altered", Joined(opened.messages));
        // An older document gains the current columns in place.
        SetStep("checking the file as it was before the opening");
        if (!Sound(before)) Fail("an opening altered a damaged file", Joined(opened.messages));
    }
    if (afterOpening) afterOpening(opened, window);
    if (!opened.ok) {
        if (StoredState(window) != emptyWindow || document.HasFile())
            Fail("a refused file changed the window or the document", Joined(opened.messages));
        return;
    }

    SetStep("laying out");
    LayOut(window);

    const std::string file = document.theWorksheetDBFilePath;
    // The save in place reads the file as the opening left it: an older
    // document that gained its columns, its journal or log completed, is
    // read by SQLite anew. (An opening alters a journal or log only with
    // the document.)
    std::optional<SqliteReading> reread;
    if (altered) {
        SetStep("reading the file with SQLite after the opening");
        reread = ReadAsSqlite(path);
    }
    const SqliteReading& old = reread ? *reread : sqlite;
    SetStep("saving");
    const std::uint64_t readBeforeSave = DocumentFileSystem::BytesRead();
    const std::uint64_t fetchedBeforeSave = DocumentPageCache::PagesFetched();
    const DocumentResult saved = CheckSave(window, folder, file, "save",
                                           [&] { return document.Save_WorksheetToFile(window); });
    const std::uint64_t readSave = DocumentFileSystem::BytesRead() - readBeforeSave;
    const std::uint64_t fetchedSave = DocumentPageCache::PagesFetched() - fetchedBeforeSave;
    if (old.read) {
        SetStep("checking what the save carried");
        std::error_code error;
        const std::uintmax_t savedBytes = fs::file_size(file, error);
        CheckBytesRead("a save in place read more than the file holds", readSave,
                       SaveConnections + (HasSideFile(path) ? SaveCompletingConnections : 0), old,
                       DocumentBounds::BytesRead.For(error ? 0 : savedBytes));
        CheckFetched("a save in place fetched more pages than the file holds", fetchedSave,
                     SaveConnections + (HasSideFile(path) ? SaveCompletingConnections : 0), old);
        std::vector<const CheckedTable*> damaged;
        for (const auto& [lower, table] : old.tables)
            if (lower != "document" && lower != "data" && table.check == TableCheck::Damaged) damaged.push_back(&table);
        if (!damaged.empty()) {
            const SqliteReading carried = ReadAsSqlite(file);
            for (const CheckedTable* table : damaged)
                if (carried.tables.count(Lower(table->name)))
                    Fail("a save carried a table SQLite finds damaged", table->name + ": " + Shown(table->found));
            // The message of the parts left out, up to its count.
            const std::string message = String_Constants::LclString_PartsLeftOut();
            const std::string leftOut = message.substr(0, message.find("{count}"));
            if (std::none_of(saved.messages.begin(), saved.messages.end(),
                             [&](const std::string& said) { return said.rfind(leftOut, 0) == 0; }))
                Fail("a save left out a table SQLite finds damaged and named no part left out",
                     damaged.front()->name + ": " + Shown(damaged.front()->found) + "; " + Joined(saved.messages));
        }
    }
    const std::string copy = (folder / "Saved as.klvn").string();
    SetStep("saving as");
    CheckSave(window, folder, copy, "save as", [&] { return document.SaveAs_WorksheetToFile(window, copy); });
}

}  // namespace DocumentChecks

// libFuzzer calls this before the first input, as the program's main sets up
// the document's page cache before anything starts SQLite.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    DocumentPageCache::PutInPlace();
    return 0;
}
