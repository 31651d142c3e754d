/*
 * Times the filling of a worksheet of 250 row-arithmetic items. The rows and their settings are
 * built once, and each iteration then runs GenerateTasks over every row, with the random source
 * seeded once before the loop.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kinds/GenerateTasks.h"
#include "model/Globals.h"
#include "model/KindKeys.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"

namespace {

// A full worksheet of row-arithmetic items with the settings of new items,
// the four kinds in turn.
void AddRowArithmeticItems(ListBox& list, int count)
{
    // Settings copied into each new row; maxFactor is 0 for the first two kinds.
    struct Kind {
        std::string_view key;
        const char* type;
        std::int64_t maxNumber;
        std::int64_t maxFactor;
    };
    const Kind kinds[4] = {
        {KindKeys::AdditionsN, "a + b = c", 10, 0},
        {KindKeys::SubtractionsN, "a \xE2\x80\x94 b = c", 10, 0},
        {KindKeys::MultiplicationsN, "a \xC3\x97 b = c", 100, 10},
        {KindKeys::DivisionsN, "a : b = c", 100, 10},
    };
    for (int i = 0; i < count; ++i) {
        // The index modulo 4 cycles kind and mode together: row 5 takes kinds[1] and mode 2.
        const Kind& kind = kinds[i % 4];
        auto record = std::make_shared<LB_WorksheetItems_Row>();
        record->Item = std::string(kind.key);
        record->Type = kind.type;
        record->Mode = 1 + i % 4;
        record->MaxNumber = kind.maxNumber;
        record->MaxFactor = kind.maxFactor;
        // The record is attached to the row only after AddRow has created it at LastIndex.
        list.AddRow("");
        SetRowRecord(list, list.LastIndex(), record);
    }
}

void BM_FillRowArithmeticWorksheet(benchmark::State& state)
{
    Globals::RandomNumber = std::make_unique<Random>(2024);
    ListBox list(MainWindowModel::WorksheetColumns);
    AddRowArithmeticItems(list, 250);
    for (auto _ : state) {
        for (std::int64_t row = 0; row < list.ListCount(); ++row)
            ItemKinds::GenerateTasks(list, row, RowRecordAt(list, row)->Item);
        benchmark::ClobberMemory();
    }
    // One item is one row, so each iteration counts 250.
    state.SetItemsProcessed(state.iterations() * list.ListCount());
}
BENCHMARK(BM_FillRowArithmeticWorksheet)->Unit(benchmark::kMicrosecond);

}  // namespace
