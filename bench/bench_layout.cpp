#include <benchmark/benchmark.h>

#include "BenchWorksheet.h"

// The whole redraw pipeline of a 250-item worksheet: sizing, page count,
// page flow with every task drawn, and the display buffers.
static void BM_LayOut250Items(benchmark::State& state)
{
    BenchWorksheet sheet;
    sheet.layout.PreviewCanvas_RebuildGraphics();
    for (auto _ : state) {
        sheet.layout.UpdateWorksheet();
        benchmark::DoNotOptimize(sheet.window.PagesArray.data());
    }
    state.counters["pages"] = static_cast<double>(sheet.window.PagesArray.size());
}
BENCHMARK(BM_LayOut250Items)->Unit(benchmark::kMillisecond);
