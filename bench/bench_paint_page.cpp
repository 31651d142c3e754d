#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "BenchPaint.h"
#include "BenchWorksheet.h"
#include "platform/qt/QtTextMetrics.h"

namespace {
// Painting needs a GUI application; made once, on first use.
void EnsureApplication()
{
    static std::unique_ptr<QGuiApplication> app;
    if (app) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "bench_paint_page";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QGuiApplication>(argc, argv);
    TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
}
}  // namespace

// One full page of the 250-item worksheet, buffered at the preview scale of
// the design-size canvas, painted into an image as the preview paints it.
static void BM_PaintOnePage(benchmark::State& state)
{
    EnsureApplication();
    BenchWorksheet sheet;
    sheet.layout.PreviewCanvas_RebuildGraphics();
    sheet.layout.UpdateWorksheet();
    const Page& page = *sheet.window.PagesArray.front();
    PaintPageBuffer(state, page);
    state.counters["items"] = static_cast<double>(page.PageContentVectorGraphics->Count());
}
BENCHMARK(BM_PaintOnePage)->Unit(benchmark::kMillisecond);
