#pragma once

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "model/Page.h"
#include "platform/qt/ScenePainter.h"

// Paints the display buffer of a laid-out page into an image of the
// design-size canvas, as the preview paints it, once per iteration.
inline void PaintPageBuffer(benchmark::State& state, const Page& page)
{
    QImage image(590, 765, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        ScenePainter::Paint(painter, *page.Buffer);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
