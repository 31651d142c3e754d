#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentFormat.h"
#include "document/WorksheetDocument.h"
#include "kinds/GenerateTasks.h"
#include "kinds/ItemDefaults.h"
#include "model/Globals.h"
#include "model/KindKeys.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"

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
    for (auto _ : state) {
        if (!document.Save_WorksheetToFile(window).ok) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveDocument250)->Unit(benchmark::kMillisecond);

void BM_OpenDocument250(benchmark::State& state)
{
    Folder folder;
    const std::string file = (folder.path / "Worksheet.klvn").string();
    if (!SaveFullWorksheet(file, state)) return;
    for (auto _ : state) {
        MainWindowModel window;
        WorksheetDocument document;
        if (!document.WorksheetFile_Open(file, window).ok) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(window.LB_WorksheetItems.ListCount());
    }
}
BENCHMARK(BM_OpenDocument250)->Unit(benchmark::kMillisecond);

// The yardsticks: what SQLite alone takes for the same rows, without any of
// the program's checks.

std::string ColumnList(const std::vector<ColumnDefinition>& columns)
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
    const std::string documentQuery = "SELECT " + ColumnList(DocumentFormat::DocumentTableColumns()) + " FROM Document";
    const std::string dataQuery = "SELECT ID, " + ColumnList(DocumentFormat::DataTableColumns()) + " FROM Data";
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
}
BENCHMARK(BM_BareSqliteRead250)->Unit(benchmark::kMillisecond);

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
    const auto documentColumns = DocumentFormat::DocumentTableColumns();
    const auto dataColumns = DocumentFormat::DataTableColumns();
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
}
BENCHMARK(BM_BareSqliteWrite250)->Unit(benchmark::kMillisecond);

}  // namespace
