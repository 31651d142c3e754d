#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchCrafted.h"
#include "BenchFiles.h"
#include "document/BoundUse.h"
#include "document/DocumentFields.h"
#include "document/DocumentFileSystem.h"
#include "document/DocumentFormat.h"
#include "document/DocumentPageCache.h"
#include "document/WorksheetDocument.h"
#include "kinds/GenerateTasks.h"
#include "kinds/ItemDefaults.h"
#include "model/DocumentLimits.h"
#include "model/Globals.h"
#include "model/KindKeys.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/CraftedFiles.h"
#include "support/FullySetItems.h"

namespace {

// A full worksheet: row-arithmetic items with their generated tasks, a
// text item now and then.
void FillWorksheet(MainWindowModel& window)
{
    Globals::RandomNumber = std::make_unique<Random>(2024);
    window.SetDefaultPageValues();
    const std::string_view kinds[] = {KindKeys::AdditionsN, KindKeys::SubtractionsN, KindKeys::MultiplicationsN,
                                      KindKeys::DivisionsN, KindKeys::Text};
    ListBox& list = window.LB_WorksheetItems;
    for (int i = 0; i < 250; ++i) {
        const std::string_view key = kinds[i % 5];
        list.AddRow("");
        const std::int64_t row = list.LastIndex();
        auto record = std::make_shared<LB_WorksheetItems_Row>();
        record->Item = std::string(key);
        record->Nr = row + 1;
        SetRowRecord(list, row, record);
        ItemKinds::AddSettings(list, row, key);
        ItemKinds::GenerateTasks(list, row, key);
    }
}

// Saves a full worksheet as a new document at file; false, with the
// benchmark marked, when it cannot.
bool SaveFullWorksheet(const std::string& file, benchmark::State& state)
{
    MainWindowModel window;
    FillWorksheet(window);
    if (WorksheetDocument().SaveAs_WorksheetToFile(window, file).ok) return true;
    state.SkipWithError("save failed");
    return false;
}

long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Reports the page faults per iteration since the count `since`: memory
// taken from the system anew at every run, which on some machines (virtual
// ones above all) costs more than the work done in it.
void CountFaults(benchmark::State& state, long since)
{
    if (state.iterations() > 0)
        state.counters["faults"] = static_cast<double>(PageFaults() - since) / static_cast<double>(state.iterations());
}

class Folder {
public:
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalvon-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// Save of a 250-item document over its previous version, including the
// sync to disk.
void BM_SaveDocument250(benchmark::State& state)
{
    Folder folder;
    MainWindowModel window;
    FillWorksheet(window);
    WorksheetDocument document;
    if (!document.SaveAs_WorksheetToFile(window, (folder.path / "Worksheet.klvn").string()).ok) {
        state.SkipWithError("first save failed");
        return;
    }
    const long faults = PageFaults();
    for (auto _ : state) {
        if (!document.Save_WorksheetToFile(window).ok) state.SkipWithError("save failed");
    }
    CountFaults(state, faults);
}
BENCHMARK(BM_SaveDocument250)->Unit(benchmark::kMillisecond);

void BM_OpenDocument250(benchmark::State& state)
{
    Folder folder;
    const std::string file = (folder.path / "Worksheet.klvn").string();
    if (!SaveFullWorksheet(file, state)) return;
    const long faults = PageFaults();
    for (auto _ : state) {
        MainWindowModel window;
        WorksheetDocument document;
        if (!document.WorksheetFile_Open(file, window).ok) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(window.LB_WorksheetItems.ListCount());
    }
    CountFaults(state, faults);
}
BENCHMARK(BM_OpenDocument250)->Unit(benchmark::kMillisecond);

// The yardsticks: what SQLite alone takes for the same rows, without any of
// the program's checks.

std::string ColumnList(std::span<const ColumnDefinition> columns)
{
    std::string list;
    for (const auto& column : columns) {
        if (column.name == "ID") continue;
        if (!list.empty()) list += ", ";
        list += column.name;
    }
    return list;
}

// Reads every column of both tables' rows as text.
void BM_BareSqliteRead250(benchmark::State& state)
{
    Folder folder;
    const std::string file = (folder.path / "Worksheet.klvn").string();
    if (!SaveFullWorksheet(file, state)) return;
    const std::string documentQuery = "SELECT " + ColumnList(DocumentFields::DocumentTableColumnDefinitions()) +
                                      " FROM Document";
    const std::string dataQuery = "SELECT ID, " + ColumnList(DocumentFields::DataTableColumnDefinitions()) +
                                  " FROM Data";
    const long faults = PageFaults();
    for (auto _ : state) {
        SQLite::Database db(file, SQLite::OPEN_READONLY);
        std::vector<std::vector<std::string>> rows;
        for (const std::string* query : {&documentQuery, &dataQuery}) {
            SQLite::Statement select(db, *query);
            while (select.executeStep()) {
                std::vector<std::string> row;
                const int count = select.getColumnCount();
                row.reserve(static_cast<std::size_t>(count));
                for (int i = 0; i < count; ++i) row.push_back(select.getColumn(i).getString());
                rows.push_back(std::move(row));
            }
        }
        benchmark::DoNotOptimize(rows.size());
    }
    CountFaults(state, faults);
}
BENCHMARK(BM_BareSqliteRead250)->Unit(benchmark::kMillisecond);

// The least an opening must do, reading a file from elsewhere as SQLite
// advises, with SQLite alone: in one read transaction, SQLite's check of
// the whole file (quick_check), then every value of both tables as text
// (sqlite3_column_text), each where SQLite holds it, never copied nor
// looked at byte by byte, on a connection through SQLite's own file system
// ("unix", not the program's) and with its own cache (the program's
// wrapper of it counts only the caches of its document connections, so
// this one is SQLite's as it stands), read-only, without a mutex, and a
// damaged page found as it is read. An opening is measured against this.
// Returns the bytes of the texts, or nothing when SQLite failed, found the
// file damaged, or had its pages counted as a document's.
[[gnu::noinline]] std::optional<std::uint64_t> LeastRead(const std::string& file, const std::string (&queries)[2])
{
    const std::uint64_t counted = DocumentPageCache::PagesFetched();
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, "unix") == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA cell_size_check=ON; BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* check = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
         sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0) &&
         strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
    sqlite3_finalize(check);
    std::uint64_t bytes = 0;
    for (const std::string& query : queries) {
        sqlite3_stmt* statement = nullptr;
        if (!ok ||
            sqlite3_prepare_v2(db, query.c_str(), static_cast<int>(query.size()), &statement, nullptr) != SQLITE_OK) {
            ok = false;
            break;
        }
        const int count = sqlite3_column_count(statement);
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int i = 0; i < count; ++i) {
                benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
                bytes += static_cast<std::uint64_t>(sqlite3_column_bytes(statement, i));
            }
        }
        ok = step == SQLITE_DONE;
        sqlite3_finalize(statement);
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok || DocumentPageCache::PagesFetched() != counted) return std::nullopt;
    return bytes;
}

// Least readings of the document at file.
void LeastOpening(benchmark::State& state, const std::string& file)
{
    const auto everyColumn = [](std::span<const ColumnDefinition> columns) {
        std::string list;
        for (const auto& column : columns) list.append(list.empty() ? "" : ", ").append(column.name);
        return list;
    };
    const std::string queries[] = {
        "SELECT " + everyColumn(DocumentFields::DocumentTableColumnDefinitions()) + " FROM Document",
        "SELECT " + everyColumn(DocumentFields::DataTableColumnDefinitions()) + " FROM Data"};
    const long faults = PageFaults();
    for (auto _ : state) {
        const auto bytes = LeastRead(file, queries);
        if (!bytes) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bytes);
    }
    CountFaults(state, faults);
}

void BM_LeastSqliteRead250(benchmark::State& state)
{
    Folder folder;
    const std::string file = (folder.path / "Worksheet.klvn").string();
    if (SaveFullWorksheet(file, state)) LeastOpening(state, file);
}
BENCHMARK(BM_LeastSqliteRead250)->Unit(benchmark::kMillisecond);

// Writes the same rows into a new file in one transaction, syncs it and
// renames it over the previous one: the least a save that keeps the old
// file until the new one is complete can do.
void BM_BareSqliteWrite250(benchmark::State& state)
{
    Folder folder;
    MainWindowModel window;
    FillWorksheet(window);
    const std::string target = (folder.path / "Worksheet.klvn").string();
    const std::string temporary = (folder.path / ".Worksheet.tmp").string();
    const auto documentColumns = DocumentFields::DocumentTableColumnDefinitions();
    const auto dataColumns = DocumentFields::DataTableColumnDefinitions();
    const auto placeholders = [](std::size_t count) {
        std::string text;
        for (std::size_t i = 1; i < count; ++i) text += i == 1 ? "?" : ", ?";
        return text;
    };
    const std::string insertDocument = "INSERT INTO Document (" + ColumnList(documentColumns) + ") VALUES (" +
                                       placeholders(documentColumns.size()) + ")";
    const std::string insertData = "INSERT INTO Data (" + ColumnList(dataColumns) + ") VALUES (" +
                                   placeholders(dataColumns.size()) + ")";
    const ListBox& list = window.LB_WorksheetItems;
    const long faults = PageFaults();
    for (auto _ : state) {
        {
            SQLite::Database db(temporary, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec("PRAGMA journal_mode=MEMORY");
            db.exec("PRAGMA synchronous=OFF");
            SQLite::Transaction transaction(db);
            db.exec(DocumentFormat::CreateTableStatement("Document", documentColumns));
            db.exec(DocumentFormat::CreateTableStatement("Data", dataColumns));
            SQLite::Statement document(db, insertDocument);
            for (int i = 1; i < static_cast<int>(documentColumns.size()); ++i) document.bind(i, "595");
            document.exec();
            SQLite::Statement data(db, insertData);
            for (std::int64_t row = 0; row < list.ListCount(); ++row) {
                const auto r = RowRecordAt(list, row);
                int i = 0;
                data.bind(++i, r->Nr);
                for (const std::string* text :
                     {&r->Item, &r->Item_1_Content, &r->Item_1_ContentVisible, &r->Item_2_Content,
                      &r->Item_2_ContentVisible, &r->Item_3_Content, &r->Item_3_ContentVisible, &r->Item_4_Content,
                      &r->Item_4_ContentVisible, &r->Type})
                    data.bind(++i, *text);
                data.bind(++i, r->Mode);
                data.bind(++i, r->Operation);
                for (std::int64_t value : {r->MinNumber, r->MaxNumber, r->MinFactor, r->MaxFactor})
                    data.bind(++i, value);
                for (int flag = 0; flag < 5; ++flag) data.bind(++i, "False");
                data.bind(++i, r->Font);
                data.bind(++i, r->FontSize);
                data.bind(++i, r->Alignment);
                for (int flag = 0; flag < 3; ++flag) data.bind(++i, "False");
                data.bind(++i, "&h00000000");
                data.bind(++i, "&h00000000");
                data.bind(++i, r->BorderWidth);
                data.bind(++i, "&hFFFFFFFF");
                data.bind(++i, "False");
                data.bind(++i, r->Width);
                data.bind(++i, r->Height);
                data.exec();
                data.reset();
            }
            transaction.commit();
        }
        const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        ::fsync(fd);
        ::close(fd);
        ::rename(temporary.c_str(), target.c_str());
        const int dir = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(dir);
        ::close(dir);
    }
    CountFaults(state, faults);
}
BENCHMARK(BM_BareSqliteWrite250)->Unit(benchmark::kMillisecond);

// Saves of 16 MB documents, in place, each over a fresh copy of its old
// document: a plain one of this version, and ones crafted to hold a save
// (documents of small pages and of many parts, as a later version could
// write them; views; indexes left out once the new file reaches its growth
// bound; index expressions that build long values, or short ones many
// times). What a save carries of them is bounded by the old file's size
// and by a number of parts: each should take a few times the plain one.

// The size the documents are scaled to; a brief run takes 2 MB, still more
// than a schema may hold.
const std::int64_t CapBytes = BriefOr<std::int64_t>(2 << 20, 16 << 20);

// A worksheet of 250 text items of 64 KB each: 16 MB (2 MB in a brief
// run), saved as a new document at file.
bool SavePlainDocument(const std::string& file)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    ListBox& list = window.LB_WorksheetItems;
    for (int i = 0; i < 250; ++i) {
        list.AddRow("");
        auto record = std::make_shared<LB_WorksheetItems_Row>();
        record->Item = std::string(KindKeys::Text);
        record->Item_1_Content = "<text>" + std::string(CapBytes / 250, static_cast<char>('a' + i % 26)) + "</text>";
        record->Item_1_ContentVisible = "<text_contentvisible>TRUE</text_contentvisible>";
        SetRowRecord(list, list.LastIndex(), record);
    }
    return WorksheetDocument().SaveAs_WorksheetToFile(window, file).ok;
}

// A document of a few items at file, with page_size bytes to a page and
// what sql then adds to it; false when SQLite refused any of it.
bool MakeCrafted(const std::string& file, int pageSize, const std::string& sql)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    ListBox& list = window.LB_WorksheetItems;
    for (int i = 0; i < 3; ++i) {
        list.AddRow("");
        auto record = std::make_shared<LB_WorksheetItems_Row>();
        record->Item = std::string(KindKeys::Text);
        SetRowRecord(list, list.LastIndex(), record);
    }
    if (!WorksheetDocument().SaveAs_WorksheetToFile(window, file).ok) return false;
    try {
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        db.exec("PRAGMA page_size=" + std::to_string(pageSize) +
                "; VACUUM; UPDATE Document SET DocumentVersion = '14'");
        db.exec(sql);
        return true;
    } catch (const SQLite::Exception& e) {
        fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

// The crafted documents.
struct CraftedDocument {
    const char* name;
    int pageSize;
    std::string sql;
};

const std::vector<CraftedDocument>& CraftedDocuments()
{
    // A SELECT list of about a kilobyte.
    std::string columns;
    for (int i = 0; i < 80; ++i) columns += (i ? ", " : "") + std::to_string(i) + " AS c" + std::to_string(i);
    // In the schema's statement: "length(printf('%.*c', 800000 + a, 'x'))".
    std::string costly = "length(printf(''%%.*c'', 800000 + a, ''x''))";
    for (int i = 1; i < 100; ++i) costly += " + length(printf(''%%.*c'', 800000 + a, ''x''))";
    // A brief run takes a tenth or less of each, or of its parts, but of the
    // small views more than a save carries.
    static const std::vector<CraftedDocument> documents = {
        // Sound: 2,000 tables of a later version of 40 records each, in
        // pages of 512 bytes.
        {"small pages", 512,
         "BEGIN; " +
             [] {
                 std::string sql;
                 for (int t = 0; t < BriefOr(100, 2000); ++t) {
                     const std::string name = "T" + std::to_string(t);
                     sql += "CREATE TABLE " + name + " (a INTEGER, b TEXT); INSERT INTO " + name +
                            " SELECT x, printf('%08d', x) FROM " + Numbers(40) + "; ";
                 }
                 return sql;
             }() +
             "COMMIT; VACUUM"},
        // As many views of a kilobyte each as a document's schema holds: 2
        // MB of them. (More are refused at the opening, as are the views of
        // "SELECT 1" that fill 16 MB, 256,000 of them.)
        {"views", 4096,
         Entered(BriefOr<std::int64_t>(100, DocumentLimits::MaxSchemaBytes / 1100), "view", "v%d", "",
                 "CREATE VIEW v%d AS SELECT " + columns)},
        // A table of 8 MB, and indexes of which two fill the new file up to
        // its bound; their trees in the old file are any pages.
        {"indexes past the growth bound", 4096,
         "CREATE TABLE Many (a TEXT); INSERT INTO Many SELECT printf('%.*c', 2000, char(65 + x % 26)) || x FROM " +
             Numbers(BriefOr(400, 4000)) + "; CREATE TABLE Pad (b BLOB); INSERT INTO Pad SELECT zeroblob(" +
             std::to_string(BriefOr(400000, 4000000)) + ") FROM " + Numbers(2) + "; " +
             Entered(BriefOr(400, 4000), "index", "i%d", "Many", "CREATE INDEX i%d ON Many (a)", "x + 5")},
        // An index whose every record builds 80 MB, over 2,000 short rows,
        // beside 15 MB of records.
        {"costly index expression", 4096,
         "CREATE TABLE Many (a INTEGER); INSERT INTO Many SELECT x FROM " + Numbers(BriefOr(200, 2000)) +
             "; CREATE TABLE Pad (b BLOB); INSERT INTO Pad SELECT zeroblob(" +
             std::to_string(BriefOr(500000, 5000000)) + ") FROM " + Numbers(3) + "; " +
             Entered(1, "index", "m%d", "Many", "CREATE INDEX m%d ON Many (" + costly + ")", "x + 5")},
        // Indexes of short functions over one 15 MB value, each built
        // anew.
        {"short functions over a long value", 4096,
         "CREATE TABLE Big (v TEXT); INSERT INTO Big VALUES (printf('%.*c', " +
             std::to_string(BriefOr(1500000, 15000000)) + ", 'v')); " +
             Entered(BriefOr(100, 1000), "index", "s%d", "Big", "CREATE INDEX s%d ON Big (length(lower(v)))", "x + 5")},
        // As many views of "SELECT 1" as make a megabyte.
        {"small views", 4096, Entered(BriefOr(2100, 16000), "view", "v%d", "", "CREATE VIEW v%d AS SELECT 1")},
    };
    return documents;
}

// A field of /proc/self/status in bytes; 0 where there is none.
std::int64_t MemoryStatus(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
    return 0;
}

// Sets the process's peak memory (VmHWM) back to what it holds now.
void ResetPeak()
{
    const int clear = open("/proc/self/clear_refs", O_WRONLY);
    if (clear < 0) return;
    if (write(clear, "5", 1) != 1) perror("clear_refs");
    close(clear);
}

// Gives the memory freed back to the system and sets the process's peak
// memory (VmHWM) back to what it holds then, which it returns.
std::int64_t ResetPeakMemory()
{
    malloc_trim(0);
    ResetPeak();
    return MemoryStatus("VmRSS");
}

// Saves, in place, a document whose old file is crafted (or plain), made
// once by make under key (MadeOnce), each time over a fresh copy of it,
// with the most memory it took.
void SaveOver(benchmark::State& state, const std::string& key, const std::function<bool(const std::string&)>& make)
{
    Folder folder;
    const std::string original = (folder.path / "Original.klvn").string();
    const std::string file = (folder.path / "Worksheet.klvn").string();
    if (!MadeOnce(key, make, original)) {
        state.SkipWithError("the document could not be made");
        return;
    }
    MainWindowModel window;
    WorksheetDocument document;
    std::filesystem::copy_file(original, file);
    if (const DocumentResult opened = document.WorksheetFile_Open(file, window); !opened.ok) {
        state.SkipWithError(
            ("the document does not open: " + (opened.messages.empty() ? "" : opened.messages[0])).c_str());
        return;
    }
    std::size_t messages = 0;
    std::int64_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(original, file, std::filesystem::copy_options::overwrite_existing);
        window.ContentsChanged = true;
        const std::int64_t before = ResetPeakMemory();
        state.ResumeTiming();
        // The copy put back is another file than the one the last save left:
        // the save replaces it as asked.
        const DocumentResult saved = document.Save_WorksheetToFile(window,
                                                                   WorksheetDocument::ChangedElsewhere::Replace);
        peak = std::max(peak, MemoryStatus("VmHWM") - before);
        if (!saved.ok) state.SkipWithError("save failed");
        messages = saved.messages.size();
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(original)) / (1 << 20);
    state.counters["messages"] = static_cast<double>(messages);
    // Beyond what the process held before the save.
    state.counters["peak MB"] = static_cast<double>(peak) / (1 << 20);
}

// The key of the plain document of 16 MB, which several benchmarks share.
constexpr const char* PlainKey = "plain document of 250 text items";

void BM_SavePlain16MB(benchmark::State& state)
{
    SaveOver(state, PlainKey, SavePlainDocument);
}
BENCHMARK(BM_SavePlain16MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveCrafted(benchmark::State& state)
{
    const CraftedDocument& crafted = CraftedDocuments().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(crafted.name);
    SaveOver(state, std::string("crafted: ") + crafted.name,
             [&](const std::string& file) { return MakeCrafted(file, crafted.pageSize, crafted.sql); });
}
BENCHMARK(BM_SaveCrafted)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Documents of many schema entries (views of "SELECT 1", triggers on a
// table of a later version), which SQLite reads in time that grows with the
// square of their number: as many as fill 16 MB, which an opening refuses
// once its count of SQLite's work on them passes what a document's most
// take, and the most a document holds, opened and saved.
struct SchemaDocument {
    const char* name;
    std::int64_t entries;
    const char* type;
    const char* entry;
    const char* statement;
    bool opens;
};

const std::vector<SchemaDocument>& SchemaDocuments()
{
    constexpr std::int64_t most = DocumentLimits::MaxObjects;
    static const std::vector<SchemaDocument> documents = {
        // A view takes 61 bytes of the schema, a trigger 98; Document and
        // Data are entries too, and so is the table of the triggers.
        {"views filling 16 MB", CapBytes / 61, "view", "v%d", "CREATE VIEW v%d AS SELECT 1", false},
        {"triggers filling 16 MB", CapBytes / 98, "trigger", "t%d",
         "CREATE TRIGGER t%d AFTER INSERT ON Later BEGIN SELECT 1; END", false},
        // A brief run takes 2,100 of each, more than a save carries.
        {"the most views", BriefOr<std::int64_t>(2100, most - 2), "view", "v%d", "CREATE VIEW v%d AS SELECT 1", true},
        // As many as a schema's statements may take in all, at 62 bytes
        // each.
        {"the most triggers", BriefOr<std::int64_t>(2100, (DocumentLimits::MaxSchemaBytes - 8192) / 62), "trigger",
         "t%d", "CREATE TRIGGER t%d AFTER INSERT ON Later BEGIN SELECT 1; END", true},
    };
    return documents;
}

bool MakeSchemaDocument(const std::string& file, const SchemaDocument& document)
{
    const bool triggers = std::string(document.type) == "trigger";
    return MakeCrafted(
        file, 4096,
        std::string(triggers ? "CREATE TABLE Later (a INTEGER); " : "") +
            Entered(document.entries, document.type, document.entry, triggers ? "Later" : "", document.statement));
}

// Openings of a document made once by make under key (MadeOnce), each in
// a new window: until the window could show it, or until it is refused.
void OpenMade(benchmark::State& state, const std::string& key, const std::function<bool(const std::string&)>& make,
              bool opens)
{
    Folder folder;
    const std::string file = (folder.path / "Worksheet.klvn").string();
    if (!MadeOnce(key, make, file)) {
        state.SkipWithError("the document could not be made");
        return;
    }
    for (auto _ : state) {
        MainWindowModel window;
        const DocumentResult opened = WorksheetDocument().WorksheetFile_Open(file, window);
        if (opened.ok != opens) {
            state.SkipWithError(opens ? "the document does not open" : "the document was not refused");
            break;
        }
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
}

void BM_OpenPlain16MB(benchmark::State& state)
{
    OpenMade(state, PlainKey, SavePlainDocument, true);
}
BENCHMARK(BM_OpenPlain16MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each bound on a file from outside as a share of it, in percent, that a
// sound document of the costliest shapes uses as it is opened, saved and
// opened again (the most one connection or one opening used): the plain
// 250-item worksheet, the plain 16 MB one, and fully set items (every
// setting given, texts of 69 letters, each row over a page of its own, which
// fetches the most of a page) in 512-byte pages, or each just over a page.
struct SharedShape {
    const char* name;
    std::function<bool(const std::string& file)> make;
};

bool SaveFullySet(const std::string& file, int items, std::size_t letters, int pageSize)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    ListBox& list = window.LB_WorksheetItems;
    for (int i = 0; i < items; ++i) {
        list.AddRow("");
        SetRowRecord(list, list.LastIndex(), std::make_shared<LB_WorksheetItems_Row>(FullySetItem(i, letters)));
    }
    if (!WorksheetDocument().SaveAs_WorksheetToFile(window, file).ok) return false;
    return pageSize == 4096 || Crafted([&] {
               SQLite::Database(file, SQLite::OPEN_READWRITE)
                   .exec("PRAGMA page_size=" + std::to_string(pageSize) + "; VACUUM");
           });
}

const std::vector<SharedShape>& SharedShapes()
{
    static const std::vector<SharedShape> shapes = {
        {"plain 250 items",
         [](const std::string& file) {
             MainWindowModel window;
             FillWorksheet(window);
             return WorksheetDocument().SaveAs_WorksheetToFile(window, file).ok;
         }},
        {"plain 16 MB", SavePlainDocument},
        {"fully set, 2000 items, 512-byte pages",
         [](const std::string& file) { return SaveFullySet(file, BriefOr(200, 2000), 69, 512); }},
        {"fully set, 10000 items, 512-byte pages",
         [](const std::string& file) { return SaveFullySet(file, BriefOr(500, 10000), 69, 512); }},
        {"fully set, each just over a 4 KB page",
         [](const std::string& file) { return SaveFullySet(file, BriefOr(50, 500), 512, 4096); }},
    };
    return shapes;
}

void BM_BoundShares(benchmark::State& state)
{
    const SharedShape& shape = SharedShapes().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(shape.name);
    Folder folder;
    const std::string file = (folder.path / "shares.klvn").string();
    if (!shape.make(file)) {
        state.SkipWithError("the document could not be made");
        return;
    }
    for (auto _ : state) {
        BoundUse::Reset();
        MainWindowModel window;
        WorksheetDocument document;
        bool ok = document.WorksheetFile_Open(file, window).ok;
        window.ContentsChanged = true;
        ok = ok && document.Save_WorksheetToFile(window).ok;
        MainWindowModel again;
        ok = ok && WorksheetDocument().WorksheetFile_Open(file, again).ok;
        if (!ok) {
            state.SkipWithError("the sound document was refused");
            return;
        }
    }
    for (int b = 0; b < BoundUse::Bounds; ++b) {
        const auto bound = static_cast<BoundUse::Bound>(b);
        state.counters[std::string(BoundUse::Name(bound)) + " %"] = 100 * BoundUse::Most(bound).Share();
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
}
BENCHMARK(BM_BoundShares)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

// The least opening of the same document (BM_LeastSqliteRead250's).
void BM_LeastSqliteRead16MB(benchmark::State& state)
{
    Folder folder;
    const std::string file = (folder.path / "Worksheet.klvn").string();
    if (MadeOnce(PlainKey, SavePlainDocument, file)) LeastOpening(state, file);
    else state.SkipWithError("save failed");
}
BENCHMARK(BM_LeastSqliteRead16MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenSchema(benchmark::State& state)
{
    const SchemaDocument& document = SchemaDocuments().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(std::string(document.name) + (document.opens ? "" : ", refused"));
    OpenMade(
        state, std::string("schema: ") + document.name,
        [&](const std::string& file) { return MakeSchemaDocument(file, document); }, document.opens);
}
BENCHMARK(BM_OpenSchema)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveSchema(benchmark::State& state)
{
    const SchemaDocument& document = SchemaDocuments().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(document.name);
    SaveOver(state, std::string("schema: ") + document.name,
             [&](const std::string& file) { return MakeSchemaDocument(file, document); });
}
// Only the documents that open can be saved.
BENCHMARK(BM_SaveSchema)->DenseRange(2, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Documents of up to 16 MB with an index of a later version whose cost
// shows only in the program SQLite compiles for it (a comparison of
// megabytes for each term of an IN list, a long constant in every key, a
// column a thousand times in every key), beside the plain one: each opened
// and then saved in place by the program started afresh, whose memory
// during each step is that step's. The index is entered as another program
// may leave it, built over none of the records (building it is what a save
// must not be made to do). Run them with --benchmark_repetitions=5: each
// repetition is one opening and one save.

// Enters an index made by statement on table T in the document at file.
bool EnterIndex(const std::string& file, const std::string& statement)
{
    try {
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        const std::string columns = db.execAndGet("SELECT group_concat(name) FROM pragma_table_info('T')");
        db.exec("CREATE TABLE Twin (" + columns + ")");
        std::string onTwin = statement;
        onTwin.replace(onTwin.find(" ON T "), 6, " ON Twin ");
        db.exec(onTwin);
        db.exec("PRAGMA writable_schema = ON");
        SQLite::Statement enter(db, "UPDATE sqlite_schema SET tbl_name = 'T', sql = ? WHERE type = 'index'");
        enter.bind(1, statement);
        enter.exec();
        db.exec("PRAGMA writable_schema = OFF");
        SQLite::Database again(file, SQLite::OPEN_READWRITE);
        again.exec("DROP TABLE Twin; VACUUM");
        return true;
    } catch (const SQLite::Exception& e) {
        fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

// text, times times, separated by separator.
std::string Repeated(const std::string& text, std::int64_t times, const std::string& separator)
{
    std::string repeated;
    for (std::int64_t i = 0; i < times; ++i) repeated += (i ? separator : "") + text;
    return repeated;
}

struct CostlyIndex {
    const char* name;
    // The table T and its records.
    std::string table;
    std::string index;
};

const std::vector<CostlyIndex>& CostlyIndexes()
{
    // A brief run takes a thousandth of the values, a hundredth of the
    // records or fewer, and lists and a constant just longer than a statement
    // may be.
    const std::int64_t valueBytes = BriefOr(4'000, 4'000'000);
    const std::string longValues = "CREATE TABLE T (a TEXT, b TEXT); INSERT INTO T VALUES (printf('%.*c', " +
                                   std::to_string(valueBytes) + ", 'x'), printf('%.*c', " +
                                   std::to_string(valueBytes - 1) + ", 'x') || 'y')";
    const std::string manyRecords = "CREATE TABLE T (id INTEGER PRIMARY KEY); INSERT INTO T SELECT x FROM " +
                                    Numbers(BriefOr(10'000, 1'000'000));
    static const std::vector<CostlyIndex> documents = {
        // Two texts of 4 MB that differ only in their last byte, and an IN
        // list that names one of them: 300,000 times, and as many times as
        // the rest of 16 MB holds.
        {"IN list of 300,000 terms over 4 MB values", longValues,
         "CREATE INDEX I ON T (a IN (" + Repeated("b", BriefOr(33'000, 300'000), ",") + "))"},
        {"IN list of 3,000,000 terms over 4 MB values", longValues,
         "CREATE INDEX I ON T (a IN (" + Repeated("b", BriefOr(40'000, 3'000'000), ",") + "))"},
        // A million records and a constant of 4 MB in every key; and the
        // same records without the index, the yardstick of their carrying.
        {"long literal over many records", manyRecords,
         "CREATE INDEX I ON T (id, coalesce(NULL, '" + std::string(BriefOr(70'000, 4'000'000), 'c') + "'))"},
        {"many records, no index", manyRecords, ""},
        // 4,000 records of 4 KB, each named a thousand times in its key.
        {"repeated column",
         "CREATE TABLE T (t TEXT); INSERT INTO T SELECT printf('%.*c', 4000, 't') FROM " + Numbers(BriefOr(100, 4000)),
         "CREATE INDEX I ON T (" + Repeated("t", 1000, ", ") + ")"},
    };
    return documents;
}

// What opening a document and then saving it in place took in a process of
// its own: the time of each step, and the memory each took beyond what the
// process held before it (for the save, or what SQLite took in it).
struct OpenedAndSaved {
    bool ok = false;
    double openSeconds = 0;
    double saveSeconds = 0;
    double openMB = 0;
    double saveMB = 0;
    int messages = 0;
    // Whether the opening, and the save, completed.
    bool opened = false;
    bool saved = false;
};

// A size in /proc/self/status, in kilobytes: "VmRSS" now, "VmHWM" at most
// since the last ResetPeak.
long StatusKB(const char* field)
{
    return static_cast<long>(MemoryStatus(field) / 1024);
}

// Opens the document at file and saves it in place, in this process.
OpenedAndSaved OpenAndSaveHere(const std::string& file)
{
    // Memory freed is kept, so that what the process holds after a step is
    // the most it held during it, also where the system does not see the
    // peak of memory given back.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    const auto peakKB = [] { return std::max(StatusKB("VmHWM"), StatusKB("VmRSS")); };
    using Clock = std::chrono::steady_clock;
    OpenedAndSaved measured;
    ResetPeak();
    long base = StatusKB("VmRSS");
    const auto start = Clock::now();
    MainWindowModel window;
    WorksheetDocument document;
    const bool opened = document.WorksheetFile_Open(file, window).ok;
    // A document that did not open is saved as one whose file was replaced
    // by it since it was opened.
    if (!opened) document.theWorksheetDBFilePath = file;
    const auto openedAt = Clock::now();
    measured.openMB = static_cast<double>(peakKB() - base) / 1024;
    ResetPeak();
    base = StatusKB("VmRSS");
    // What SQLite takes counts too where it reuses what the opening freed.
    const sqlite3_int64 sqliteBase = sqlite3_memory_used();
    sqlite3_memory_highwater(1);
    window.ContentsChanged = true;
    const DocumentResult saved = document.Save_WorksheetToFile(window);
    const auto savedAt = Clock::now();
    measured.saveMB = static_cast<double>(std::max<long>(
                          peakKB() - base, static_cast<long>((sqlite3_memory_highwater(0) - sqliteBase) / 1024))) /
                      1024;
    measured.ok = true;
    measured.opened = opened;
    measured.saved = saved.ok;
    measured.messages = static_cast<int>(saved.messages.size());
    measured.openSeconds = std::chrono::duration<double>(openedAt - start).count();
    measured.saveSeconds = std::chrono::duration<double>(savedAt - openedAt).count();
    return measured;
}

// The program started again by OpenAndSaveInAChild: it opens and saves the
// document named in the environment, writes what it measured into the
// report file named there, and ends.
constexpr const char* ChildDocument = "KALVON_BENCH_OPEN_AND_SAVE";
constexpr const char* ChildReport = "KALVON_BENCH_REPORT";
// The most memory the program may take there, in megabytes, where it is
// named: a document that would take the machine's is stopped so.
constexpr const char* ChildMemoryMB = "KALVON_BENCH_MEMORY_MB";

void OpenAndSaveChild(benchmark::State& state)
{
    for (auto _ : state) {
    }
    if (const char* mb = getenv(ChildMemoryMB)) {
        const rlimit limit{static_cast<rlim_t>(atoll(mb)) << 20, static_cast<rlim_t>(atoll(mb)) << 20};
        setrlimit(RLIMIT_AS, &limit);
    }
    const OpenedAndSaved measured = OpenAndSaveHere(getenv(ChildDocument));
    FILE* report = fopen(getenv(ChildReport), "wb");
    const bool written = report && fwrite(&measured, sizeof measured, 1, report) == 1;
    if (report) fclose(report);
    _exit(written ? 0 : 1);
}
[[maybe_unused]] const benchmark::internal::Benchmark* const childRun = getenv(ChildDocument) && getenv(ChildReport)
                                                                            ? benchmark::RegisterBenchmark(
                                                                                  "OpenAndSaveChild", OpenAndSaveChild)
                                                                            : nullptr;

// Opens and saves the document at file in a process of its own, started
// afresh: it holds nothing of this one's memory.
OpenedAndSaved OpenAndSaveInAChild(const std::string& file, const std::string& report, std::int64_t memoryMB)
{
    const std::string document = std::string(ChildDocument) + "=" + file;
    const std::string reportTo = std::string(ChildReport) + "=" + report;
    const std::string memory = std::string(ChildMemoryMB) + "=" + std::to_string(memoryMB);
    char program[] = "/proc/self/exe";
    char filter[] = "--benchmark_filter=^OpenAndSaveChild$";
    char* arguments[] = {program, filter, nullptr};
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable) environment.push_back(*variable);
    environment.push_back(const_cast<char*>(document.c_str()));
    environment.push_back(const_cast<char*>(reportTo.c_str()));
    if (memoryMB > 0) environment.push_back(const_cast<char*>(memory.c_str()));
    environment.push_back(nullptr);
    pid_t child = 0;
    OpenedAndSaved measured;
    if (posix_spawn(&child, program, nullptr, nullptr, arguments, environment.data()) != 0) return measured;
    int status = 0;
    waitpid(child, &status, 0);
    FILE* read = fopen(report.c_str(), "rb");
    if (!read) return measured;
    if (fread(&measured, sizeof measured, 1, read) != 1) measured.ok = false;
    fclose(read);
    measured.ok = measured.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return measured;
}

// What the opening and the save of a document must come to: both complete,
// both are refused, or either (a damaged file that a version may read as
// it reads, or refuse).
enum class Expected { Saved, Refused, Either };

// Opens and saves, each time over a fresh copy of the document that make
// writes (made once under key, MadeOnce), and reports the save's time (the
// opening's and the memory of both as counters). A document that opens
// must save; one that does not, where expected says so, is refused by the
// save too. Where memoryMB is given, the program may take no more memory
// than that. Each copy is given a sparse tail of tailBytes (which costs
// neither room nor time to copy).
void OpenAndSave(benchmark::State& state, const std::string& key, const std::function<bool(const std::string&)>& make,
                 Expected expected = Expected::Saved, std::int64_t memoryMB = 0, std::uint64_t tailBytes = 0)
{
    Folder folder;
    const std::string original = (folder.path / "Original.klvn").string();
    const std::string file = (folder.path / "Worksheet.klvn").string();
    if (!MadeOnce(key, make, original)) {
        state.SkipWithError("the document could not be made");
        return;
    }
    OpenedAndSaved last;
    for (auto _ : state) {
        std::filesystem::copy_file(original, file, std::filesystem::copy_options::overwrite_existing);
        if (tailBytes != 0) std::filesystem::resize_file(file, std::filesystem::file_size(file) + tailBytes);
        last = OpenAndSaveInAChild(file, (folder.path / "report").string(), memoryMB);
        const bool refused = expected == Expected::Refused;
        if (!last.ok || (expected != Expected::Either && (last.opened == refused || last.saved == refused))) {
            state.SkipWithError("the document did not open or save");
            break;
        }
        state.SetIterationTime(last.saveSeconds);
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(original)) / (1 << 20);
    state.counters["open_ms"] = last.openSeconds * 1000;
    state.counters["open_MB"] = last.openMB;
    state.counters["save_MB"] = last.saveMB;
    state.counters["messages"] = last.messages;
    state.counters["opened"] = last.opened ? 1 : 0;
}

void BM_OpenAndSavePlain16MB(benchmark::State& state)
{
    OpenAndSave(state, PlainKey, SavePlainDocument);
}
BENCHMARK(BM_OpenAndSavePlain16MB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_OpenAndSaveCostlyIndex(benchmark::State& state)
{
    const CostlyIndex& costly = CostlyIndexes().at(static_cast<std::size_t>(state.range(0)));
    // An index of a longer statement is refused with its document.
    const bool refused = costly.index.size() > DocumentLimits::MaxSchemaStatementBytes;
    state.SetLabel(std::string(costly.name) + (refused ? ", refused" : ""));
    OpenAndSave(
        state, std::string("costly index: ") + costly.name,
        [&](const std::string& file) {
            return MakeCrafted(file, 4096, costly.table) && (costly.index.empty() || EnterIndex(file, costly.index));
        },
        refused ? Expected::Refused : Expected::Saved);
}
BENCHMARK(BM_OpenAndSaveCostlyIndex)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Documents whose opening SQLite's own reading of the schema, or its check
// of an older document, could make long: an older document (Data without a
// column of this version) with a generated column that compares a megabyte
// 20,000 times, and documents at the 16 MB bound of statements that SQLite
// parses whole (an IN list of 7.5 million terms in a view, in a trigger,
// and 64 views of 125,000 terms each), and the costliest that the bounds on
// statements let through: each opened, or refused, and saved.
struct LongSchema {
    const char* name;
    std::string sql;
    bool refused;
};

// A statement of the schema entered as another program may leave it:
// "IN (1,1,...)" with terms terms, between start and end.
std::string InList(const std::string& start, std::int64_t terms, const std::string& end)
{
    return "'" + start + " IN (1' || replace(printf('%.*c', " + std::to_string(terms - 1) + ", 'x'), 'x', ',1') || ')" +
           end + "'";
}

const std::vector<LongSchema>& LongSchemas()
{
    const std::string enter = "PRAGMA writable_schema = ON; INSERT INTO sqlite_schema ";
    // A brief run takes a tenth of the comparisons and their values, lists
    // just longer than a statement may be, and views of a sixtieth of the
    // VALUES.
    const std::string valueBytes = std::to_string(BriefOr(104'857, 1'048'575));
    const std::int64_t terms = BriefOr(40'000, 7'500'000);
    static const std::vector<LongSchema> documents = {
        {"older document computing 20,000 comparisons of 1 MB",
         "ALTER TABLE Data DROP COLUMN Height; CREATE TABLE G (a, b, g AS (a IN (" +
             Repeated("b", BriefOr(2'000, 20'000), ", ") +
             ")) NOT NULL); INSERT INTO G (a, b) VALUES (printf('%.*c', " + valueBytes +
             ", 'x') || '1', printf('%.*c', " + valueBytes + ", 'x') || '2')",
         false},
        {"one view of 7.5 million terms (15 MB)",
         enter + "VALUES ('view', 'V', 'V', 0, " + InList("CREATE VIEW V AS SELECT 1", terms, "") + ")", true},
        {"one trigger of 7.5 million terms (15 MB)",
         enter + "VALUES ('trigger', 'T', 'Data', 0, " +
             InList("CREATE TRIGGER T AFTER INSERT ON Data BEGIN SELECT 1", terms, "; END") + ")",
         true},
        {"64 views of 125,000 terms (16 MB)",
         enter + "SELECT 'view', 'V' || x, 'V' || x, 0, replace(" +
             InList("CREATE VIEW V AS SELECT 1", BriefOr(40'000, 125'000), "") + ", 'V AS', 'V' || x || ' AS') FROM " +
             Numbers(64),
         true},
        // What SQLite takes most memory for as it parses, within the bounds:
        // VALUES of one term each, in 16 views of 64 KB.
        {"16 views of VALUES of 15,900 rows (1 MB), opened",
         enter +
             "SELECT 'view', 'V' || x, 'V' || x, 0, 'CREATE VIEW V' || x || ' AS VALUES (1)' || "
             "replace(printf('%.*c', " +
             std::to_string(BriefOr(250, 15'900)) + ", 'x'), 'x', ',(1)') FROM " + Numbers(16),
         false},
    };
    return documents;
}

void BM_OpenAndSaveLongSchema(benchmark::State& state)
{
    const LongSchema& document = LongSchemas().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(std::string(document.name) + (document.refused ? ", refused" : ""));
    OpenAndSave(
        state, std::string("long schema: ") + document.name,
        [&](const std::string& file) { return MakeCrafted(file, 4096, document.sql); },
        document.refused ? Expected::Refused : Expected::Saved);
}
BENCHMARK(BM_OpenAndSaveLongSchema)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Documents whose schema SQLite takes long to parse, or much memory, within
// the bounds on statements (about 250 KB each, a megabyte in all): four
// views of 11,900 common table expressions, four triggers of VALUES lists
// of 64,000 rows, and an older document (Data without a column of this
// version) with the four views, whose opening adds the missing columns.
// Where the bounds on statements are lower, each is refused at once.
struct SchemaEntry {
    std::string type;
    std::string name;
    std::string table;
    std::string statement;
};

struct LongParse {
    const char* name;
    // Run on the document before its entries are entered.
    std::string sql;
    std::vector<SchemaEntry> entries;
};

// The four views, each of ctes common table expressions "cN AS (SELECT 1)".
std::vector<SchemaEntry> ViewsOfCtes(int ctes)
{
    std::vector<SchemaEntry> views;
    for (int view = 1; view <= 4; ++view) {
        const std::string name = "V" + std::to_string(view);
        std::string statement = "CREATE VIEW " + name + " AS WITH ";
        for (int i = 1; i <= ctes; ++i) statement += (i > 1 ? ", c" : "c") + std::to_string(i) + " AS (SELECT 1)";
        views.push_back({"view", name, name, statement + " SELECT 1"});
    }
    return views;
}

// The four triggers on T, each inserting rows rows of one value.
std::vector<SchemaEntry> TriggersOfValues(int rows)
{
    std::vector<SchemaEntry> triggers;
    for (int trigger = 1; trigger <= 4; ++trigger) {
        const std::string name = "T" + std::to_string(trigger);
        std::string statement = "CREATE TRIGGER " + name + " AFTER INSERT ON T BEGIN INSERT INTO T VALUES (1)";
        for (int i = 1; i < rows; ++i) statement += ",(1)";
        triggers.push_back({"trigger", name, "T", statement + "; END"});
    }
    return triggers;
}

// Drops the last count columns of Data, as an older version lacks them.
std::string WithoutLastDataColumns(std::size_t count)
{
    const auto columns = DocumentFields::DataTableColumnDefinitions();
    std::string sql;
    for (std::size_t i = columns.size() - count; i < columns.size(); ++i)
        sql += "ALTER TABLE Data DROP COLUMN " + std::string(columns[i].name) + "; ";
    return sql;
}

const std::vector<LongParse>& LongParses()
{
    static const std::vector<LongParse> documents = {
        {"4 views of 11,900 common table expressions", "", ViewsOfCtes(11'900)},
        {"4 triggers of VALUES of 64,000 rows", "CREATE TABLE T (a INTEGER)", TriggersOfValues(64'000)},
        // A brief run drops 2 columns: dropping each takes SQLite a while.
        {"older document lacking 20 columns, 4 views of 11,900 common table expressions",
         WithoutLastDataColumns(BriefOr<std::size_t>(2, 20)), ViewsOfCtes(11'900)},
    };
    return documents;
}

// Whether the bounds on a schema's statements refuse document's entries.
bool Refused(const LongParse& document)
{
    std::size_t bytes = 0;
    for (const SchemaEntry& entry : document.entries) {
        if (entry.statement.size() > DocumentLimits::MaxSchemaStatementBytes) return true;
        bytes += entry.statement.size();
    }
    return bytes > DocumentLimits::MaxSchemaBytes;
}

bool MakeLongParse(const std::string& file, const LongParse& document)
{
    if (!MakeCrafted(file, 4096, document.sql)) return false;
    try {
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        db.exec("PRAGMA writable_schema = ON");
        SQLite::Statement enter(db, "INSERT INTO sqlite_schema VALUES (?, ?, ?, 0, ?)");
        for (const SchemaEntry& entry : document.entries) {
            enter.bind(1, entry.type);
            enter.bind(2, entry.name);
            enter.bind(3, entry.table);
            enter.bind(4, entry.statement);
            enter.exec();
            enter.reset();
        }
        db.exec("PRAGMA writable_schema = OFF; PRAGMA schema_version = 1000");
        return true;
    } catch (const SQLite::Exception& e) {
        fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

void BM_OpenAndSaveLongParse(benchmark::State& state)
{
    const LongParse& document = LongParses().at(static_cast<std::size_t>(state.range(0)));
    const bool refused = Refused(document);
    state.SetLabel(std::string(document.name) + (refused ? ", refused" : ""));
    OpenAndSave(
        state, std::string("long parse: ") + document.name,
        [&](const std::string& file) { return MakeLongParse(file, document); },
        refused ? Expected::Refused : Expected::Saved);
}
BENCHMARK(BM_OpenAndSaveLongParse)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Documents whose table Data is damaged as a damaged disk or a crafted file
// may leave it: its root page rewritten so that each of its cells, and its
// right child, points to one leaf, which a reading that takes the tree as it
// stands gives again and again; or its rows rewritten so that all share the
// pages of one value. Some with later columns that take SQLite's names for a
// row id (rowid, _rowid_, oid), or rebuilt without row ids, some with a
// sparse tail of gigabytes (which costs nothing on a disk or in an archive).
// Whether one opens is a matter of the version (a damaged file may be read as
// it stands, or refused); the program may take no more than 2 GB of memory
// with it.
struct RepeatedLeaf {
    const char* name;
    int items;
    std::int64_t itemBytes;
    std::size_t pageBytes;
    // Pointers to the one leaf; or, where sharedRows is given, rows that all
    // share the first item's value.
    int pointers;
    int sharedRows = 0;
    enum class Later { None, RowidColumns, WithoutRowids } later = Later::None;
    std::uint64_t tailBytes = 0;
};

const std::vector<RepeatedLeaf>& RepeatedLeaves()
{
    using Later = RepeatedLeaf::Later;
    constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
    // A brief run takes items of an eighth or a seventh of the size, 400
    // pointers for 3,000, 100 rows for 400, and tails of 32 MB.
    const std::int64_t megabyte = BriefOr(128 << 10, 1 << 20);
    const std::int64_t sevenMegabytes = BriefOr(1 << 20, 7 << 20);
    const int pointers = BriefOr(400, 3000);
    const std::uint64_t tail = std::uint64_t{32} << 20;
    static const std::vector<RepeatedLeaf> documents = {
        {"2 items of 1 MB, 41 pointers to their leaf", 2, megabyte, 65536, 41},
        {"2 items of 7 MB, 3,000 pointers to their leaf", 2, sevenMegabytes, 65536, pointers},
        {"10 items, row id columns, 400 pointers to their leaf", 10, 150, 4096, 400, 0, Later::RowidColumns},
        {"10 items, no row ids, 400 pointers to their leaf", 10, 150, 4096, 400, 0, Later::WithoutRowids},
        {"2 items of 7 MB, row id columns, 3,000 pointers, 8 GB tail", 2, sevenMegabytes, 65536, pointers, 0,
         Later::RowidColumns, BriefOr(tail, 8 * GiB)},
        {"400 rows sharing one value of 7 MB, 64 GB tail", 1, sevenMegabytes, 65536, 0, BriefOr(100, 400), Later::None,
         BriefOr(tail, 64 * GiB)},
    };
    return documents;
}

// Rewrites the root page of table in the file as an interior page whose
// pointers branches and right-most one all lead to one leaf: the root's
// first child, or, where the root is itself the leaf, a copy of it added at
// the end of the file. Or, where sharedRows is given, makes the table's
// rows that many records of its only row's value, each on a leaf of its
// own (a value of megabytes leaves room for no other), all leading to
// that value's pages, under a root that leads to each leaf.
void RewriteTree(const std::string& file, const std::string& table, int pointers, int sharedRows)
{
    const Tree tree = TreeOf(file, table);
    const auto pageBytes = static_cast<std::size_t>(tree.pageSize);
    std::string bytes = ReadBytes(file);
    const std::size_t at = tree.Start();
    const auto kind = static_cast<unsigned char>(bytes.at(at));
    const bool rows = kind == 0x0D || kind == 0x05;
    std::vector<std::uint32_t> children;
    if (sharedRows > 0) {
        const OnlyCell cell = OnlyCellOf(file, table);
        for (int row = 1; row <= sharedRows; ++row) {
            children.push_back(static_cast<std::uint32_t>(bytes.size() / pageBytes + 1));
            bytes += LeafPage(tree.pageSize,
                              {Varint(cell.payload) + Varint(static_cast<std::uint64_t>(row)) + cell.rest});
        }
    } else if (kind == 0x0D || kind == 0x0A) {
        children.assign(static_cast<std::size_t>(pointers) + 1,
                        static_cast<std::uint32_t>(bytes.size() / pageBytes + 1));
        bytes += bytes.substr(at, pageBytes);
    } else if (kind == 0x05 || kind == 0x02) {
        children.assign(static_cast<std::size_t>(pointers) + 1, Get(bytes, at + Get(bytes, at + 12, 2), 4));
    } else {
        throw std::runtime_error("the root of " + table + " is no page of a tree");
    }
    // Each branch with its key: a row id, or a record of the integer 1.
    std::vector<std::string> branches;
    for (std::size_t i = 0; i + 1 < children.size(); ++i)
        branches.push_back(Branch(children[i], rows ? Varint(i + 2) : std::string("\x03\x02\x01\x01", 4)));
    bytes.replace(at, pageBytes, TreePage(tree.pageSize, rows ? 0x05 : 0x02, branches, children.back()));
    // The file's size in pages, in its header.
    Put(bytes, 28, bytes.size() / pageBytes, 4);
    WriteBytes(file, bytes);
}

bool MakeRepeatedLeaf(const std::string& file, const RepeatedLeaf& damaged)
{
    if (!SaveTextItems(file, damaged.items, damaged.itemBytes)) return false;
    try {
        SQLite::Database db(file, SQLite::OPEN_READWRITE);
        switch (damaged.later) {
        case RepeatedLeaf::Later::None: break;
        case RepeatedLeaf::Later::RowidColumns:
            db.exec(
                "ALTER TABLE Data ADD COLUMN rowid TEXT; ALTER TABLE Data ADD COLUMN _rowid_ TEXT; "
                "ALTER TABLE Data ADD COLUMN oid TEXT");
            break;
        case RepeatedLeaf::Later::WithoutRowids: {
            const std::string statement =
                db.execAndGet("SELECT sql FROM sqlite_schema WHERE name = 'Data'").getString();
            db.exec("CREATE TABLE Copy AS SELECT * FROM Data; DROP TABLE Data; " + statement +
                    " WITHOUT ROWID; INSERT INTO Data SELECT * FROM Copy; DROP TABLE Copy");
            break;
        }
        }
        db.exec("PRAGMA journal_mode = DELETE; PRAGMA page_size = " + std::to_string(damaged.pageBytes) + "; VACUUM");
    } catch (const SQLite::Exception& e) {
        fprintf(stderr, "%s\n", e.what());
        return false;
    }
    return Crafted([&] { RewriteTree(file, "Data", damaged.pointers, damaged.sharedRows); });
}

void BM_OpenAndSaveRepeatedLeaf(benchmark::State& state)
{
    const RepeatedLeaf& damaged = RepeatedLeaves().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(damaged.name);
    OpenAndSave(
        state, std::string("repeated leaf: ") + damaged.name,
        [&](const std::string& file) { return MakeRepeatedLeaf(file, damaged); }, Expected::Either, 2048,
        damaged.tailBytes);
}
BENCHMARK(BM_OpenAndSaveRepeatedLeaf)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Documents whose cost follows what their header and their size claim,
// not the data they hold: a sparse tail of 64 GB (no room on a disk,
// nothing in an archive) after damage that a reading meets again and again
// for as long as its bounds allow. Rows that share one value of 7 MB, under
// each header that has SQLite count the tail as pages; a schema whose tree
// leads back to a view of 10 MB again and again; and a later table whose
// rows share one value, opened and saved, with and without the tail. Each
// is made once (MadeOnce), without its tail. Each reports the bytes read
// of it, the peak memory, its size on the disk and as it claims, and
// whether it opened: where the bounds follow the bytes of data alone, each
// is refused (or the later table left out) at once.

// The tail; a brief run takes one of 32 MB, as the full one costs minutes
// where the bounds follow it.
std::uint64_t TailBytes()
{
    return BriefOr(std::uint64_t{32} << 20, std::uint64_t{64} << 30);
}

// What the steps of a benchmark took: the most memory beyond what the
// process held before each, and the bytes read of documents.
struct Cost {
    std::int64_t peak = 0;
    std::uint64_t read = 0;
};

// Runs step, adding what it took to cost; the measuring itself is not timed.
void Measure(benchmark::State& state, Cost& cost, const std::function<void()>& step)
{
    state.PauseTiming();
    const std::int64_t before = ResetPeakMemory();
    const std::uint64_t read = DocumentFileSystem::BytesRead();
    state.ResumeTiming();
    step();
    state.PauseTiming();
    cost.peak = std::max(cost.peak, MemoryStatus("VmHWM") - before);
    cost.read += DocumentFileSystem::BytesRead() - read;
    state.ResumeTiming();
}

// What the steps took, as counters: the bytes read, each iteration's.
void CountCost(benchmark::State& state, const Cost& cost)
{
    state.counters["peak MB"] = static_cast<double>(cost.peak) / (1 << 20);
    state.counters["read MB"] = benchmark::Counter(static_cast<double>(cost.read) / (1 << 20),
                                                   benchmark::Counter::kAvgIterations);
}

// The file's size on the disk and as it claims, as counters.
void CountSizes(benchmark::State& state, const std::string& file)
{
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) return;
    state.counters["disk MB"] = static_cast<double>(status.st_blocks) * 512 / (1 << 20);
    state.counters["size GB"] = static_cast<double>(status.st_size) / (1 << 30);
}

// Makes the document at file by make (which writes it at the path it is
// given), once under key (MadeOnce), with a header that counts a tail as
// count says, then gives it the tail: false, with the benchmark marked,
// where it cannot.
bool MakeTailed(benchmark::State& state, const std::string& key, const std::string& file,
                const std::function<void(const std::string&)>& make, TailCount count,
                std::uint64_t tailBytes = TailBytes())
{
    if (!KeepsHoles(std::filesystem::path(file).parent_path())) {
        state.SkipWithError("the file system keeps no holes: the tail would be written out");
        return false;
    }
    // The tail is added to the copy: copying it would write it out.
    const auto made = [&](const std::string& path) {
        return Crafted([&] {
            make(path);
            CountTail(path, count, tailBytes);
        });
    };
    if (MadeOnce(key, made, file) && Crafted([&] { AddSparseTail(file, tailBytes); })) return true;
    state.SkipWithError("the document could not be made");
    return false;
}

// Opens the document at file in a new window each time: until the window
// could show it, or until it is refused.
void OpenCrafted(benchmark::State& state, const std::string& file)
{
    Cost cost;
    bool opened = false;
    for (auto _ : state) {
        Measure(state, cost, [&] {
            MainWindowModel window;
            opened = WorksheetDocument().WorksheetFile_Open(file, window).ok;
        });
    }
    CountCost(state, cost);
    CountSizes(state, file);
    state.counters["opened"] = opened ? 1 : 0;
}

void BM_OpenSharedRowsTail(benchmark::State& state)
{
    struct Header {
        const char* name;
        TailCount count;
    };
    static const Header headers[] = {
        {"count of another version", TailCount::OtherVersion},
        {"no count", TailCount::NoCount},
        {"count of the tail", TailCount::Counted},
    };
    const Header& header = headers[state.range(0)];
    state.SetLabel(std::string("400 rows sharing one value of 7 MB, sparse tail, ") + header.name);
    Folder folder;
    const std::string file = (folder.path / "Worksheet.klvn").string();
    // One text of about 7 MB (256 KB in a brief run), in 400 rows.
    const auto make = [](const std::string& made) { MakeSharedRows(made, BriefOr(256 << 10, 7 << 20), 400); };
    if (MakeTailed(state, std::string("shared rows, tail: ") + header.name, file, make, header.count))
        OpenCrafted(state, file);
}
BENCHMARK(BM_OpenSharedRowsTail)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_OpenDefaultsTail(benchmark::State& state)
{
    struct Shape {
        const char* name;
        bool defaults;
        std::optional<TailCount> count;
        // A header that asks for a log, none beside it.
        bool log = false;
    };
    static const Shape shapes[] = {
        {"plain: the same items, no DEFAULT, no tail", false, std::nullopt},
        {"no tail", true, std::nullopt},
        {"sparse tail, a count of another version", true, TailCount::OtherVersion},
        {"sparse tail, no count", true, TailCount::NoCount},
        {"sparse tail, a count SQLite takes", true, TailCount::Counted},
        {"sparse tail, a count SQLite takes, a header that asks for a log", true, TailCount::Counted, true},
    };
    const Shape& shape = shapes[state.range(0)];
    state.SetLabel(std::string("records reading a DEFAULT of 60 KB, ") + shape.name);
    Folder folder;
    const std::string file = (folder.path / "Worksheet.klvn").string();
    const auto make = [&](const std::string& path) {
        if (!MakeDefaults(path, BriefOr(400, 8000), shape.defaults)) return false;
        if (shape.log)
            Crafted([&] {
                std::string header = ReadBytes(path).substr(0, 100);
                header[18] = header[19] = 2;
                WritePage(path, 1, static_cast<std::int64_t>(PageSizeOf(header)), header);
            });
        return true;
    };
    const std::string key = std::string("defaults: ") + shape.name;
    if (!shape.count) {
        if (!MadeOnce(key, make, file)) state.SkipWithError("the document could not be made");
        else OpenCrafted(state, file);
        return;
    }
    // A gigabyte, which a file system that keeps files in memory (ramfs)
    // takes in a file.
    if (MakeTailed(
            state, key, file, [&](const std::string& path) { make(path); }, *shape.count,
            BriefOr(std::uint64_t{32} << 20, std::uint64_t{1} << 30)))
        OpenCrafted(state, file);
}
BENCHMARK(BM_OpenDefaultsTail)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A document with a view of 10 MB (256 KB in a brief run) whose schema's
// root leads to the leaf of the view's entry as many times as fit (569),
// and a header that counts the sparse tail: SQLite reads the view at every
// visit.
void BM_OpenSchemaLeadingBackTail(benchmark::State& state)
{
    state.SetLabel("schema leading back to a view of 10 MB 569 times, sparse tail counted");
    Folder folder;
    const std::string file = (folder.path / "Worksheet.klvn").string();
    const auto make = [](const std::string& made) {
        if (!MakeCrafted(made, 4096, "CREATE VIEW v AS SELECT 1"))
            throw std::runtime_error("the document could not be saved");
        RewriteSchemaEntry(made, "v", "sql",
                           "CREATE VIEW v AS SELECT '" + std::string(BriefOr(256 << 10, 10 << 20), 'v') + "'");
        RepeatSchemaLeaf(made);
    };
    if (MakeTailed(state, "schema leading back, tail", file, make, TailCount::Counted)) OpenCrafted(state, file);
}
BENCHMARK(BM_OpenSchemaLeadingBackTail)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A small document to which a later version added a table of one value of
// 200 KB, whose row is made 10 rows that all lead to the value's pages, and
// once with a header that counts a sparse tail: opened, then saved, each
// time over a fresh copy. The save carries the table, or leaves it out and
// says so.
void BM_OpenAndSaveLaterSharedRows(benchmark::State& state)
{
    const bool tailed = state.range(0) == 1;
    state.SetLabel(std::string("later table of 10 rows sharing one value of 200 KB") +
                   (tailed ? ", sparse tail counted" : ""));
    Folder folder;
    const std::string original = (folder.path / "Original.klvn").string();
    const std::string file = (folder.path / "Worksheet.klvn").string();
    const auto make = [&](const std::string& made) {
        MakeLeastLocal(made, "Later", 200'000, [](const std::string& document, std::int64_t valueBytes) {
            return MakeCrafted(
                document, 4096,
                "CREATE TABLE Later (v BLOB); INSERT INTO Later VALUES (zeroblob(" + std::to_string(valueBytes) + "))");
        });
        ShareOneValue(made, "Later", 10);
        ExpectRows(made, "Later", 10);
        // The tail is added to each copy: copying it would write it out.
        if (tailed) CountTail(made, TailCount::Counted, TailBytes());
    };
    if (tailed && !KeepsHoles(folder.path)) {
        state.SkipWithError("the file system keeps no holes: the tail would be written out");
        return;
    }
    if (!MadeOnce(
            std::string("later shared rows") + (tailed ? ", tail" : ""),
            [&](const std::string& made) { return Crafted([&] { make(made); }); }, original)) {
        state.SkipWithError("the document could not be made");
        return;
    }
    Cost cost;
    bool opened = false;
    bool saved = false;
    bool leftOut = false;
    std::uint64_t written = 0;
    double openSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(original, file, std::filesystem::copy_options::overwrite_existing);
        if (tailed) AddSparseTail(file, TailBytes());
        CountSizes(state, file);
        state.ResumeTiming();
        Measure(state, cost, [&] {
            const auto start = std::chrono::steady_clock::now();
            MainWindowModel window;
            WorksheetDocument document;
            opened = document.WorksheetFile_Open(file, window).ok;
            openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!opened) return;
            window.ContentsChanged = true;
            const DocumentResult result = document.Save_WorksheetToFile(window);
            saved = result.ok;
            leftOut = std::any_of(result.messages.begin(), result.messages.end(), [](const std::string& message) {
                return message.rfind("The document was saved, but", 0) == 0 &&
                       message.find("Later") != std::string::npos;
            });
        });
        state.PauseTiming();
        written = saved ? std::filesystem::file_size(file) : 0;
        // A save over the tail may write gigabytes.
        std::filesystem::remove(file);
        state.ResumeTiming();
    }
    CountCost(state, cost);
    state.counters["open ms"] = openSeconds * 1000;
    state.counters["written MB"] = static_cast<double>(written) / (1 << 20);
    state.counters["opened"] = opened ? 1 : 0;
    state.counters["saved"] = saved ? 1 : 0;
    state.counters["left out"] = leftOut ? 1 : 0;
}
BENCHMARK(BM_OpenAndSaveLaterSharedRows)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Documents whose pages SQLite fetches again and again, from the file or
// from its own cache, each beside a plain twin: statistics rows that share
// one value's pages (in a header that suggests a cache of 2,000 pages, and
// in the default one) and statistics whose tree leads to one leaf again and
// again; a schema whose tree leads back, over two levels, to one statement;
// the AUTOINCREMENT marks of a later version whose rows share one value's
// pages; and a later table, told sound by its keys, whose rows share one
// value's pages. Each is opened and, where it opens and its case says so,
// saved in place, each time over a fresh copy; its twin is a plain document
// of about its size on disk, in pages of its size, opened and saved the
// same way. Each reports the time of each step (the benchmark's time is
// both), the pages SQLite fetched of the documents (DocumentPageCache) for
// each page the file holds, the most memory SQLite took beyond what it held
// before (and the process, as SaveOver measures it), and the bytes the save
// had written to disk, SQLite's temporary files among them, beside the new
// file's size. Each should take a few times its twin.

// The bytes this process has had written to disk since it started
// (/proc/self/io, counted as it changes pages of the system's cache, so
// that a temporary file deleted before the disk saw it counts too); 0 where
// the system does not tell.
std::uint64_t BytesWrittenToDisk()
{
    std::ifstream io("/proc/self/io");
    std::string field;
    std::uint64_t value = 0;
    while (io >> field >> value)
        if (field == "write_bytes:") return value;
    return 0;
}

// The memory SQLite holds now; its peak is set back to it.
std::int64_t ResetSqlitePeak()
{
    sqlite3_int64 now = 0;
    sqlite3_int64 most = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &most, 1);
    return now;
}

// The most memory SQLite held since ResetSqlitePeak.
std::int64_t SqlitePeak()
{
    sqlite3_int64 now = 0;
    sqlite3_int64 most = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &most, 0);
    return most;
}

// A document whose pages SQLite fetches again and again.
struct FetchCase {
    std::string name;
    // Makes it at the path it is given; throws where it cannot.
    std::function<void(const std::string& file)> make;
    // Whether it is saved once it opens.
    bool save;
    bool opens;
    // The part of it that the save leaves out and names, if any.
    const char* leftOut;
};

// What opening and saving a document took, in one run.
struct FetchCost {
    double openSeconds = 0;
    double saveSeconds = 0;
    std::uint64_t pagesFetched = 0;
    std::int64_t sqlitePeak = 0;
    std::int64_t processPeak = 0;
    std::uint64_t written = 0;
    std::uint64_t newBytes = 0;
    bool opened = false;
    bool saved = false;
    std::vector<std::string> messages;
};

// Opens the document at file and, where save says so and it opens, saves it
// in place.
FetchCost OpenAndSaveCounted(const std::string& file, bool save)
{
    using Clock = std::chrono::steady_clock;
    FetchCost cost;
    const std::int64_t process = ResetPeakMemory();
    const std::int64_t sqlite = ResetSqlitePeak();
    const std::uint64_t fetched = DocumentPageCache::PagesFetched();
    {
        MainWindowModel window;
        WorksheetDocument document;
        const auto start = Clock::now();
        cost.opened = document.WorksheetFile_Open(file, window).ok;
        const auto opened = Clock::now();
        cost.openSeconds = std::chrono::duration<double>(opened - start).count();
        if (cost.opened && save) {
            const std::uint64_t written = BytesWrittenToDisk();
            window.ContentsChanged = true;
            const auto saving = Clock::now();
            const DocumentResult result = document.Save_WorksheetToFile(window);
            cost.saveSeconds = std::chrono::duration<double>(Clock::now() - saving).count();
            cost.written = BytesWrittenToDisk() - written;
            cost.saved = result.ok;
            cost.messages = result.messages;
        }
    }
    cost.pagesFetched = DocumentPageCache::PagesFetched() - fetched;
    cost.sqlitePeak = SqlitePeak() - sqlite;
    cost.processPeak = MemoryStatus("VmHWM") - process;
    if (cost.saved) cost.newBytes = std::filesystem::file_size(file);
    return cost;
}

// The size of the document a case makes, and its pages' size: its twin
// takes the same.
struct MadeSize {
    std::uint64_t bytes = 0;
    std::int64_t pageSize = 0;
};

// Opens, and saves where its case says so, the document of a case
// (state.range(0)), or its plain twin (state.range(1) 1), and reports
// what each took.
void OpenCounted(benchmark::State& state, const std::vector<FetchCase>& cases)
{
    const FetchCase& crafted = cases.at(static_cast<std::size_t>(state.range(0)));
    const bool twin = state.range(1) == 1;
    Folder folder;
    const std::string original = (folder.path / "Original.klvn").string();
    const std::string file = (folder.path / "Worksheet.klvn").string();
    const std::string key = "fetches: " + crafted.name;
    const auto makeCrafted = [&](const std::string& made) { return Crafted([&] { crafted.make(made); }); };
    if (!MadeOnce(key, makeCrafted, original)) {
        state.SkipWithError("the document could not be made");
        return;
    }
    const std::string header = ReadBytes(original).substr(0, 100);
    const MadeSize size{std::filesystem::file_size(original), static_cast<std::int64_t>(PageSizeOf(header))};
    if (twin) {
        const auto makeTwin = [&](const std::string& made) {
            return Crafted([&] { MakeTwin(made, size.bytes, size.pageSize); });
        };
        if (!MadeOnce("fetches, plain twin: " + std::to_string(size.bytes) + " bytes in pages of " +
                          std::to_string(size.pageSize),
                      makeTwin, original)) {
            state.SkipWithError("the twin could not be made");
            return;
        }
    }
    const std::uint64_t bytes = std::filesystem::file_size(original);
    state.SetLabel(twin ? "plain twin of: " + crafted.name : crafted.name);
    const bool opens = twin || crafted.opens;
    FetchCost last;
    double openSeconds = 0;
    double saveSeconds = 0;
    std::uint64_t fetched = 0;
    std::int64_t sqlitePeak = 0;
    std::int64_t processPeak = 0;
    for (auto _ : state) {
        std::filesystem::copy_file(original, file, std::filesystem::copy_options::overwrite_existing);
        last = OpenAndSaveCounted(file, crafted.save);
        state.SetIterationTime(last.openSeconds + last.saveSeconds);
        openSeconds += last.openSeconds;
        saveSeconds += last.saveSeconds;
        fetched += last.pagesFetched;
        sqlitePeak = std::max(sqlitePeak, last.sqlitePeak);
        processPeak = std::max(processPeak, last.processPeak);
        const bool named = crafted.leftOut &&
                           std::any_of(last.messages.begin(), last.messages.end(), [&](const std::string& message) {
                               return message.rfind("The document was saved, but", 0) == 0 &&
                                      message.find(std::string("\"") + crafted.leftOut + "\"") != std::string::npos;
                           });
        if (last.opened != opens) {
            state.SkipWithError(opens ? "the document does not open" : "the document was not refused");
            break;
        }
        if (opens && crafted.save && !last.saved) {
            state.SkipWithError("the save failed");
            break;
        }
        if (opens && crafted.save && (twin ? !last.messages.empty() : crafted.leftOut && !named)) {
            state.SkipWithError(twin ? "the save of the twin left something out"
                                     : "the part was not left out and named");
            break;
        }
    }
    const auto perIteration = [&](double value) {
        return benchmark::Counter(value, benchmark::Counter::kAvgIterations);
    };
    state.counters["MB"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["open ms"] = perIteration(openSeconds * 1000);
    if (crafted.save) state.counters["save ms"] = perIteration(saveSeconds * 1000);
    state.counters["fetches/page"] = perIteration(
        static_cast<double>(fetched) / static_cast<double>(bytes / static_cast<std::uint64_t>(size.pageSize)));
    state.counters["SQLite MB"] = static_cast<double>(sqlitePeak) / (1 << 20);
    state.counters["peak MB"] = static_cast<double>(processPeak) / (1 << 20);
    if (crafted.save) {
        state.counters["written MB"] = static_cast<double>(last.written) / (1 << 20);
        state.counters["new MB"] = static_cast<double>(last.newBytes) / (1 << 20);
    }
    state.counters["opened"] = last.opened ? 1 : 0;
}

// Each case of count (the first argument), beside its twin (the second).
void CasesBesideTwins(benchmark::internal::Benchmark* benchmark, int count)
{
    benchmark->ArgNames({"case", "twin"});
    for (int c = 0; c < count; ++c)
        for (int twin = 0; twin < 2; ++twin) benchmark->Args({c, twin});
}

// MakeCrafted, which throws where it fails.
void Craft(const std::string& file, int pageSize, const std::string& sql)
{
    if (!MakeCrafted(file, pageSize, sql)) throw std::runtime_error("the document could not be saved");
}

// Statistics rows that all share one value's pages, which SQLite reads as
// it reads the schema: in pages of 64 KB under a header that suggests a
// cache of 2,000 pages, and in pages of 4 KB under the default header;
// each opened and saved (the save leaves out the index they are of, which
// is on Data). And statistics of one row of 60,000 letters on a leaf of
// 64 KB to which the tree leads 7,000 times, refused. A brief run takes a
// tenth of the rows and values of 128 KB (the branches stay: fewer would
// fetch the leaf within the bound of the pages the file holds).
const std::vector<FetchCase>& StatisticsCases()
{
    const std::uint64_t suggestedRows = BriefOr<std::uint64_t>(103, 1003);
    const std::uint64_t rows = BriefOr<std::uint64_t>(300, 3003);
    const std::uint64_t value = BriefOr<std::uint64_t>(128 << 10, 1 << 20);
    const int branches = 7000;
    static const std::vector<FetchCase> cases = {
        {Counted(suggestedRows) + " statistics rows sharing a value of " + Sized(value) +
             ", pages of 64 KB, a cache of 2,000 pages suggested",
         [=](const std::string& file) {
             Craft(file, 65536, "");
             ShareStatistics(file, suggestedRows, value, 65536, 2000);
         },
         true, true, "K"},
        {Counted(rows) + " statistics rows sharing a value of " + Sized(value) + ", pages of 4 KB",
         [=](const std::string& file) {
             Craft(file, 4096, "");
             ShareStatistics(file, rows, value, 4096, 0);
         },
         true, true, "K"},
        {"statistics of one row of 60,000 letters on a leaf of 64 KB, its tree leading there " + Counted(branches) +
             " times, refused",
         [=](const std::string& file) {
             Craft(file, 65536,
                   "CREATE INDEX K ON Data(Item); ANALYZE; DELETE FROM sqlite_stat1; "
                   "INSERT INTO sqlite_stat1 VALUES ('Data', 'K', printf('%.*c', 60000, '1'))");
             RepeatLeaf(file, "sqlite_stat1", branches);
         },
         true, false, nullptr},
    };
    return cases;
}

void BM_OpenAndSaveSharedStatistics(benchmark::State& state)
{
    OpenCounted(state, StatisticsCases());
}
BENCHMARK(BM_OpenAndSaveSharedStatistics)
    ->Apply([](benchmark::internal::Benchmark* b) { CasesBesideTwins(b, 3); })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A schema whose root (page 1) leads as many times as it holds branches
// (569) to a page that leads as many times (583) to one leaf, which holds
// a view's statement of 1,500,000 letters on pages of their own (256 KB in
// a brief run), or a short one: refused at the opening.
const std::vector<FetchCase>& SchemaLeadingBackCases()
{
    const auto make = [](std::size_t letters) {
        return [letters](const std::string& file) {
            const std::string view = "CREATE VIEW v AS SELECT 1";
            Craft(file, 4096, view);
            RewriteSchemaEntry(file, "v", "sql", view + " --" + std::string(letters, 'v'));
            RepeatSchemaLeaf(file, 2);
        };
    };
    const std::size_t letters = BriefOr<std::size_t>(256 << 10, 1'500'000);
    static const std::vector<FetchCase> cases = {
        {"a schema leading 569 times 583 times to a view of " + Counted(letters) + " letters, refused", make(letters),
         false, false, nullptr},
        {"a schema leading 569 times 583 times to a view of 100 letters, refused", make(100), false, false, nullptr},
    };
    return cases;
}

void BM_OpenSchemaLeadingBackToAStatement(benchmark::State& state)
{
    OpenCounted(state, SchemaLeadingBackCases());
}
BENCHMARK(BM_OpenSchemaLeadingBackToAStatement)
    ->Apply([](benchmark::internal::Benchmark* b) { CasesBesideTwins(b, 2); })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A later version's AUTOINCREMENT marks (sqlite_sequence), 400 and 1,600
// rows that all share the pages of one name of about 1 MB (128 KB, and a
// quarter of the rows, in a brief run), grown so that each row keeps the
// least of it on its leaf: opened and saved, which leaves out and names the
// table they guard.
const std::vector<FetchCase>& AutoincrementCases()
{
    const std::uint64_t value = BriefOr<std::uint64_t>(128 << 10, 1 << 20);
    const auto make = [value](std::uint64_t rows) {
        return [value, rows](const std::string& file) {
            MakeLeastLocal(file, "sqlite_sequence", static_cast<std::int64_t>(value),
                           [](const std::string& made, std::int64_t nameBytes) {
                               return MakeCrafted(made, 4096,
                                                  "CREATE TABLE Counted (id INTEGER PRIMARY KEY AUTOINCREMENT, v "
                                                  "TEXT); INSERT INTO Counted (v) VALUES ('a'), ('b'); CREATE TABLE "
                                                  "Plain (v TEXT); INSERT INTO Plain VALUES ('kept'); DELETE FROM "
                                                  "sqlite_sequence; INSERT INTO sqlite_sequence VALUES "
                                                  "(printf('%.*c', " +
                                                      std::to_string(nameBytes) + ", 'n'), 1)");
                           });
            ShareOneValue(file, "sqlite_sequence", rows);
            ExpectRows(file, "sqlite_sequence", static_cast<std::int64_t>(rows));
        };
    };
    const auto marks = [&](std::uint64_t rows) {
        return FetchCase{Counted(rows) + " AUTOINCREMENT marks sharing a name of " + Sized(value), make(rows), true,
                         true, "Counted"};
    };
    static const std::vector<FetchCase> cases = {marks(BriefOr<std::uint64_t>(100, 400)),
                                                 marks(BriefOr<std::uint64_t>(400, 1600))};
    return cases;
}

void BM_SaveSharedAutoincrementMarks(benchmark::State& state)
{
    OpenCounted(state, AutoincrementCases());
}
BENCHMARK(BM_SaveSharedAutoincrementMarks)
    ->Apply([](benchmark::internal::Benchmark* b) { CasesBesideTwins(b, 2); })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// A later table that only its keys tell sound (SQLite's check of it would
// compute its column), of 8 rows that all share the pages of one value of
// 2 MB, 4 MB (256 KB and 512 KB in a brief run) or 172 KB: opened and
// saved, which leaves it out and names it.
const std::vector<FetchCase>& LaterByKeysCases()
{
    const auto later = [](std::uint64_t value) {
        return FetchCase{"a later STRICT table with a generated column, 8 rows sharing a value of " + Sized(value),
                         [value](const std::string& file) {
                             Craft(file, 4096,
                                   "CREATE TABLE Later (x TEXT, g INTEGER AS (length(x))) STRICT; "
                                   "INSERT INTO Later (x) VALUES (printf('%.*c', " +
                                       std::to_string(value) +
                                       ", 'x')); CREATE TABLE After (Note TEXT); INSERT INTO After VALUES ('after')");
                             ShareOneValue(file, "Later", 8);
                         },
                         true, true, "Later"};
    };
    static const std::vector<FetchCase> cases = {later(BriefOr<std::uint64_t>(256 << 10, 2 << 20)),
                                                 later(BriefOr<std::uint64_t>(512 << 10, 4 << 20)), later(172 << 10)};
    return cases;
}

void BM_SaveLaterTableSharedRows(benchmark::State& state)
{
    OpenCounted(state, LaterByKeysCases());
}
BENCHMARK(BM_SaveLaterTableSharedRows)
    ->Apply([](benchmark::internal::Benchmark* b) { CasesBesideTwins(b, 3); })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    // Before anything starts SQLite, as the program does.
    DocumentPageCache::PutInPlace();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
