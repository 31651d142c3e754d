#pragma once

#include <QPageRanges>
#include <cstdint>
#include <functional>

#include "platform/PrintGraphics.h"

class QPainter;

// Print sheets drawn with a QPainter whose origin is the top-left corner of
// the printable area: a printer, or images in tests. Scenes are painted by
// the same painter as the preview.
class PainterPrintGraphics : public PrintGraphics {
public:
    // devicePerPoint: device units per page point (resolution / 72).
    // ranges: the pages chosen, from 1; empty for all pages, which run from
    // 1 to allPagesLast. nextPage starts the next sheet on the device.
    PainterPrintGraphics(QPainter& painter, double devicePerPoint, const QPageRanges& ranges, std::int64_t allPagesLast,
                         std::function<void()> nextPage);

    std::int64_t FirstPage() const override;
    std::int64_t LastPage() const override;
    bool PrintsPage(std::int64_t number) const override;
    void DrawObject(const Object2D& object, double x, double y) override;
    void NextPage() override;

private:
    QPainter& painter_;
    double devicePerPoint_;
    QPageRanges ranges_;
    std::int64_t allPagesLast_;
    std::function<void()> nextPage_;
};
