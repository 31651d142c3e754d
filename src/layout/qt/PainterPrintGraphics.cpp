/*
 * Adapts a QPainter to the PrintGraphics interface. The chosen page ranges, or 1 through
 * allPagesLast when none are chosen, set the pages to print. Each object is drawn in page points
 * scaled to device units, and the owner's callback advances the sheet.
 */
#include "layout/qt/PainterPrintGraphics.h"

#include <QPainter>
#include <climits>
#include <utility>

#include "platform/qt/ScenePainter.h"

PainterPrintGraphics::PainterPrintGraphics(QPainter& painter, double devicePerPoint, const QPageRanges& ranges,
                                           std::int64_t allPagesLast, std::function<void()> nextPage)
    : painter_(painter),
      devicePerPoint_(devicePerPoint),
      ranges_(ranges),
      allPagesLast_(allPagesLast),
      nextPage_(std::move(nextPage))
{
}

std::int64_t PainterPrintGraphics::FirstPage() const
{
    return ranges_.isEmpty() ? 1 : ranges_.firstPage();
}

std::int64_t PainterPrintGraphics::LastPage() const
{
    return ranges_.isEmpty() ? allPagesLast_ : ranges_.lastPage();
}

bool PainterPrintGraphics::PrintsPage(std::int64_t number) const
{
    // With no ranges chosen, the base class decides which pages print.
    if (ranges_.isEmpty()) return PrintGraphics::PrintsPage(number);
    // QPageRanges takes an int, so a number below 1 or past INT_MAX never prints.
    return number >= 1 && number <= INT_MAX && ranges_.contains(static_cast<int>(number));
}

void PainterPrintGraphics::DrawObject(const Object2D& object, double x, double y)
{
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    // Scaling before translating keeps x and y in points: at 600 dpi devicePerPoint is 600/72 ≈
    // 8.33, so x = 72 lands 600 device units in. The save and restore stop each object's transform
    // from carrying over to the next.
    painter_.scale(devicePerPoint_, devicePerPoint_);
    painter_.translate(x, y);
    ScenePainter::Paint(painter_, object);
    painter_.restore();
}

void PainterPrintGraphics::NextPage()
{
    // With no callback, no new sheet is started.
    if (nextPage_) nextPage_();
}
