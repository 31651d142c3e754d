#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "BenchPaint.h"
#include "BenchWorksheet.h"

// One full page of the 250-item worksheet, buffered at the preview scale of
// the design-size canvas, painted into an image as the preview paints it.
static void BM_PaintOnePage(benchmark::State& state)
{
    BenchWorksheet sheet;
    sheet.layout.PreviewCanvas_RebuildGraphics();
    sheet.layout.UpdateWorksheet();
    const Page& page = *sheet.window.PagesArray.front();
    PaintPageBuffer(state, page);
    state.counters["items"] = static_cast<double>(page.PageContentVectorGraphics->Count());
}
BENCHMARK(BM_PaintOnePage)->Unit(benchmark::kMillisecond);

// Painting needs a Qt application around the run.
int main(int argc, char** argv)
{
    BenchApplication application(argv[0]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
