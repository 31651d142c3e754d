#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>

#include "BenchWorksheet.h"
#include "layout/Page.h"
#include "platform/qt/QtTextMetrics.h"
#include "platform/qt/ScenePainter.h"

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
    QImage image(590, 765, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        ScenePainter::Paint(painter, *page.Buffer);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["items"] = static_cast<double>(page.PageContentVectorGraphics->Count());
}
BENCHMARK(BM_PaintOnePage)->Unit(benchmark::kMillisecond);
