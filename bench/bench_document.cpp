#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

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
    {
        MainWindowModel window;
        FillWorksheet(window);
        if (!WorksheetDocument().SaveAs_WorksheetToFile(window, file).ok) {
            state.SkipWithError("save failed");
            return;
        }
    }
    for (auto _ : state) {
        MainWindowModel window;
        WorksheetDocument document;
        if (!document.WorksheetFile_Open(file, window).ok) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(window.LB_WorksheetItems.ListCount());
    }
}
BENCHMARK(BM_OpenDocument250)->Unit(benchmark::kMillisecond);

}  // namespace
