#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "document/DocumentResult.h"

class MainWindowModel;

// What both fuzz targets check of a document file, and the little they need
// around it. A broken rule ends the process through Fail, which the fuzzer
// records as a crash and the replay as a failed test.
namespace DocumentChecks {

// Reports which rule broke, with details, and which input broke it in a
// replay, then aborts. `what` is a fixed text, so that it names the fault.
[[noreturn]] void Fail(const std::string& what, const std::string& details = "");
// The input being replayed, named by Fail; empty under the fuzzer.
void SetCurrentInput(const std::string& name);

// Times one input from construction to destruction. An input that works
// longer than MaxSeconds of processor time fails as a hang, reported with the
// step it was in; the time it waits while a busy machine runs other programs
// does not count.
// The report comes from a thread of its own: the fuzzer's own timeout stops
// the program in a signal handler, which can deadlock when it interrupts the
// allocator.
class InputTimer {
public:
    static constexpr int MaxSeconds = 8;
    InputTimer();
    ~InputTimer();
    InputTimer(const InputTimer&) = delete;
    InputTimer& operator=(const InputTimer&) = delete;
};
// Names what the input is doing now ("opening", "saving"), for that report.
void SetStep(const char* step);

// A new empty folder for one input, removed with everything in it when the
// object goes. It lies in memory (/dev/shm) where the system has that, so
// that the syncs of a save cost nothing.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::string& path);
// The bytes of a regular file; for anything else (a folder, a pipe, nothing)
// a text that names its type, so that it is never opened for reading.
std::string FileState(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// What SQLite itself finds of one ordinary table: the first row of its
// quick_check. NotRun where the check would compute a generated column, or
// ended with no verdict (past its bound on work, for want of memory).
enum class TableCheck { Ok, Damaged, NotRun };

struct CheckedTable {
    std::string name;
    TableCheck check = TableCheck::NotRun;
    // The check's first row, or SQLite's message where it failed.
    std::string found;
};

// SQLite's own reading of a document file, on a connection of the harness's
// that runs none of the program's code but its file system: the oracle of
// the rules on what an opening reads and what a save carries. Read on a copy
// that keeps the file's holes, with its journal or log, so that what is
// checked is SQLite's completion of a cut-off write; the file is never
// altered.
struct SqliteReading {
    // SQLite opened the file and read its schema; nothing below is known
    // otherwise.
    bool read = false;
    // Every ordinary table (neither virtual, nor SQLite's own, nor holding a
    // virtual table's contents), by its name in lower case.
    std::map<std::string, CheckedTable> tables;
    // The bytes of the pages SQLite counts (page_count times page_size):
    // the most it may read of the file.
    std::uint64_t countedBytes = 0;
    // Its page size.
    std::uint64_t pageSize = 0;
};
SqliteReading ReadAsSqlite(const std::string& path);

// Opens the file at path as a worksheet window would and checks what follows:
// - a refused file is left byte for byte as it was, and the window and the
//   document stay empty;
// - an opening alters a file only when it was sound (its quick_check
//   passed, read with the journal or log beside it);
// - an opened worksheet is laid out and its pages drawn;
// - it is saved in place and saved as a new file in the same folder, and
//   both saves complete (whatever opens can be saved again); a save leaves
//   no file of its own behind but the document;
// - a completed save opens again, with the page values and items it saved;
// - as SQLite itself reads the file (ReadAsSqlite): an opening reads no
//   Document or Data that SQLite finds damaged, a save in place carries no
//   later table that SQLite finds damaged and names what it leaves out, and
//   neither reads more than the connections each makes may read of the
//   bytes of data the file holds.
// Nothing may crash or hang on the way. When the file's last write was cut
// off, lastCompleteContent names a file with the content it held when it was
// last complete: when that opens, the file must open with the same.
// afterOpening, when given, is called once the opening ended and its own
// checks passed, before anything else reads or writes the file.
using AfterOpening = std::function<void(const DocumentResult& opened, const MainWindowModel& window)>;
void OpenLayOutAndSave(const std::string& path, const std::string& lastCompleteContent = "",
                       const AfterOpening& afterOpening = {});

// The first thing in which what two windows hold of a document (the page
// values and the items, but the items' row keys) differs, described; empty
// when they hold the same. field, when given, takes the name of what differs.
std::string WindowDifference(const MainWindowModel& a, const MainWindowModel& b, std::string* field = nullptr);

}  // namespace DocumentChecks
