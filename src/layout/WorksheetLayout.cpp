#include "layout/WorksheetLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "layout/PreviewPort.h"
#include "layout/Trunc.h"
#include "model/Debug.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "model/RowTag.h"
#include "platform/ScenePool.h"
#include "platform/Text.h"

namespace {
bool Usable(double value, double limit)
{
    return std::isfinite(value) && value > 0 && value <= limit;
}

// Where the rows go, one rule for counting the pages and for drawing them:
// a page break (a negative height) ends its page after its own number, and
// a row that does not fit below the rows before it starts a new page.
class PageFlow {
public:
    explicit PageFlow(double contentHeight) : contentHeight_(contentHeight) {}

    struct Step {
        bool newPageBefore = false;  // the row goes at the top of a new page
        bool newPageAfter = false;   // a page break: the next row starts a new page
        double y = 0;                // where the row goes on its page
    };

    Step Take(double height)
    {
        Step step;
        if (height < 0) {
            step.newPageAfter = true;
            step.y = used_;
            used_ = 0;
            return step;
        }
        if (used_ + height > contentHeight_) {
            step.newPageBefore = true;
            used_ = 0;
        }
        step.y = used_;
        used_ += height;
        return step;
    }

private:
    double contentHeight_;
    double used_ = 0;
};
}  // namespace

WorksheetLayout::WorksheetLayout(MainWindowModel& window, PreviewPort& preview, const KindRendering& kinds)
    : window_(window), preview_(preview), kinds_(kinds)
{
}

const KindRenderer* WorksheetLayout::RendererOf(std::string_view item) const
{
    return kinds_.Find ? kinds_.Find(item) : nullptr;
}

void WorksheetLayout::UpdateWorksheet()
{
    if (!CheckVariables()) return;
    Redraws += 1;
    window_.PauseRedrawing = false;
    PreviewCanvas_RebuildGraphics();
    redrawing_ = true;
    sized_.clear();
    DetermineGraphicsSize();
    SetScrollBarMaximumValue();
    RestoreScrollPosition();
    DrawItems();
    redrawing_ = false;
    sized_.clear();
    drawn_ = Snapshot();
    PreparePagesForDisplay();
    preview_.InvalidateCanvas();
}

WorksheetLayout::Drawn WorksheetLayout::Snapshot() const
{
    Drawn drawn;
    const ListBox& list = window_.LB_WorksheetItems;
    for (std::int64_t i = 0; i < list.ListCount(); ++i) drawn.rows.push_back(RowRecordAt(list, i).get());
    for (const auto& page : window_.PagesArray) drawn.pages.push_back(page.get());
    drawn.scale = window_.ScalingFactor;
    return drawn;
}

void WorksheetLayout::UpdateWorksheetAgain()
{
    if (!CheckVariables()) return;
    PreviewCanvas_RebuildGraphics();
    const Drawn now = Snapshot();
    if (now.rows != drawn_.rows || now.pages != drawn_.pages || now.scale != drawn_.scale || now.pages.empty()) {
        UpdateWorksheet();
        return;
    }
    window_.PauseRedrawing = false;
    SetScrollBarMaximumValue();
    RestoreScrollPosition();
    PreparePagesForDisplay();
    preview_.InvalidateCanvas();
}

bool WorksheetLayout::CheckVariables() const
{
    Debug::Log("MainWindow.CheckVariables");
    // Values may come from a document: besides being above zero they must be
    // numbers, and sizes of paper, so that page arithmetic stays in range.
    const double huge = std::numeric_limits<double>::max();
    bool ok = true;
    // Every unusable value is named, not only the first.
    auto require = [&ok](bool usable, const char* name) {
        if (usable) return;
        Debug::Log(name);
        ok = false;
    };
    require(Usable(window_.ScalingFactor, huge), "ScalingFactor");
    require(Usable(window_.AspectRatio, huge), "AspectRatio");
    require(Usable(window_.realPageWidth, MaxPageExtent), "realPageWidth");
    require(Usable(window_.realPageHeight, MaxPageExtent), "realPageHeight");
    require(Usable(window_.realContentWidth, MaxPageExtent), "realContentWidth");
    require(Usable(window_.realContentHeight, MaxPageExtent), "realContentHeight");
    // The offsets of the printable area place every layer in the preview.
    require(std::abs(window_.realContentMarginLeft) <= MaxPageExtent &&
                std::abs(window_.realContentMarginTop) <= MaxPageExtent,
            "realContentMargin");
    return ok;
}

void WorksheetLayout::PreviewCanvas_RebuildGraphics()
{
    preview_.SetCanvasVisible(false);
    if (window_.realPageWidth == 0) InitializeDefaultPageSettings();

    const int width = preview_.CanvasWidth();
    const int height = preview_.CanvasHeight();
    // The strip is subtracted in whole pixels, the quotient is a double.
    window_.ScalingFactor = static_cast<double>(static_cast<std::int64_t>(width) - window_.LineNumberingSpaceConstant) /
                            window_.realPageWidth;
    // A canvas without width has no shape; CheckVariables fails on its scale.
    thePreviewAspectRatio = width > 0 ? static_cast<double>(height) / width : 0;
    window_.AspectRatio = window_.realPageWidth / window_.realPageHeight;
    window_.wsPagesetupLandscape = window_.AspectRatio >= 1;
    preview_.SetCanvasVisible(true);
}

void WorksheetLayout::DetermineGraphicsSize()
{
    if (!CheckVariables()) return;
    const std::int64_t rows = window_.LB_WorksheetItems.ListCount();
    if (rows == 0) {
        if (window_.PagesArray.empty()) return;
        for (auto& page : window_.PagesArray)
            if (page) page->Buffer.reset();
        window_.PagesArray.clear();
        bufferTotalHeight = 0;
        bufferWidth = Trunc::ToInt32(static_cast<double>(window_.LineNumberingSpaceConstant) + window_.realPageWidth);
        return;
    }
    if (window_.PauseRedrawing) return;

    std::int64_t pages = 1;
    PageFlow flow(window_.realContentHeight);
    for (std::int64_t i = 0; i < rows; ++i) {
        const double h = DetermineItemSize(i);
        if (redrawing_) sized_.push_back(h);
        const PageFlow::Step step = flow.Take(h);
        if (step.newPageBefore || step.newPageAfter) pages += 1;
    }
    bufferTotalHeight = Trunc::ToInt32(static_cast<double>(pages) * window_.realPageHeight);
    bufferWidth = Trunc::ToInt32(static_cast<double>(window_.LineNumberingSpaceConstant) + window_.realPageWidth);
}

void WorksheetLayout::SetScrollBarMaximumValue()
{
    if (!CheckVariables()) return;
    std::int64_t m = Trunc::ToInt64(bufferTotalHeight - bufferWidth * thePreviewAspectRatio);
    // The range above takes the numbering strip's pixels for points, which
    // is more than the canvas shows once the scale is above one: on a small
    // paper the bottom of the last page's printable area would stay out of
    // reach. The range always reaches it.
    if (bufferTotalHeight > 0) {
        const double shown = static_cast<double>(preview_.CanvasHeight()) / window_.ScalingFactor;
        const double bottomMargin = std::max(
            0.0, window_.realPageHeight + window_.realContentMarginTop - window_.realContentHeight);
        m = std::max(m, static_cast<std::int64_t>(std::ceil(bufferTotalHeight - bottomMargin - shown)));
    }
    preview_.SetScrollMaximum(m > 0 ? m : 0);
}

void WorksheetLayout::RestoreScrollPosition()
{
    const std::int64_t maximum = std::max<std::int64_t>(preview_.ScrollMaximum(), 0);
    // Until the scroll value has been recorded once there is no position to
    // keep: a new or newly opened worksheet starts at the top of page 1.
    double p = 0;
    if (std::isfinite(LastScalingFactor) && LastScalingFactor > 0)
        p = window_.ScalingFactor / LastScalingFactor * LastScrollValue;
    if (!std::isfinite(p) || p < 0) p = 0;
    preview_.SetScrollValue(p <= static_cast<double>(maximum) ? Trunc::ToInt64(p) : maximum);
}

void WorksheetLayout::StartNewPage(std::int64_t& pageCount)
{
    auto page = std::make_shared<Page>(window_);
    page->PageTop = Trunc::ToInt32(static_cast<double>(pageCount) * window_.realPageHeight);
    page->PageBottom = Trunc::ToInt32(static_cast<double>(pageCount + 1) * window_.realPageHeight);
    window_.PagesArray.push_back(std::move(page));
    pageCount += 1;
}

void WorksheetLayout::DrawItems()
{
    Debug::Log("MainWindow.DrawItems");
    if (!CheckVariables()) return;
    const std::int64_t rows = window_.LB_WorksheetItems.ListCount();
    if (rows < 1) return;

    // The pages drawn before go one at a time as new pages take their
    // places, so that the shapes of a new page reuse the memory that those of
    // an old one have just left.
    std::vector<std::shared_ptr<Page>> previous = std::move(window_.PagesArray);
    window_.PagesArray.clear();
    std::size_t dropped = 0;
    std::int64_t pageCount = 0;
    const auto newPage = [&] {
        if (dropped < previous.size()) previous[dropped++].reset();
        StartNewPage(pageCount);
    };
    newPage();
    PageFlow flow(window_.realContentHeight);
    std::int64_t groupNumber = 0;
    std::int64_t taskNumber = 0;

    for (std::int64_t i = 0; i < rows; ++i) {
        const RowRecordPtr record = RowRecordAt(window_.LB_WorksheetItems, i);
        if (!record) {
            Debug::Log("Error: LB_WorksheetItems.RowTag(i) is not a LB_WorksheetItems_Row");
            return;
        }
        const KindRenderer* kind = RendererOf(record->Item);

        TaskPlacement placement;
        placement.Row = record.get();
        placement.CurrentNumber = Text::FromInt(i + 1);
        placement.Font = window_.CheckFont(record->Font);

        if (kind && kind->ItemRole == KindRenderer::Role::PageBreak) {
            // The number stays on the page that the break ends.
            placement.YPos = flow.Take(-1).y;
            placement.CurrentNumber += "[PB]";
            kind->Draw(window_, placement);
            newPage();
            continue;
        }

        const double h = SizedHeight(i);
        const PageFlow::Step step = flow.Take(h);
        if (step.newPageBefore) newPage();
        placement.YPos = step.y;

        // An exercise row that takes no room (a variant its renderer does not
        // know, as from another version's document) draws nothing and numbers
        // no task, rather than drawing over the rows below it.
        if (kind && kind->ItemRole == KindRenderer::Role::Exercise && h <= 0) continue;

        if (kind) {
            switch (kind->ItemRole) {
            case KindRenderer::Role::Exercise: {
                const int shown = std::clamp(kind->TasksPerRow(window_, *record), 0, 4);
                for (int k = 0; k < shown; ++k) {
                    taskNumber += 1;
                    TaskPlacement task = placement;
                    task.XPos = k * (window_.realContentWidth / shown);
                    task.ItemNumber = Text::FromInt(groupNumber) + "." + Text::FromInt(taskNumber);
                    task.Task = k;
                    task.DrawRowNumber = k == 0;
                    kind->Draw(window_, task);
                }
                break;
            }
            case KindRenderer::Role::Group:
                taskNumber = 0;
                groupNumber += 1;
                placement.ItemNumber = Text::FromInt(groupNumber) + ".";
                kind->Draw(window_, placement);
                break;
            default: kind->Draw(window_, placement); break;
            }
        }
    }
}

double WorksheetLayout::DetermineItemSize(std::int64_t row) const
{
    const RowRecordPtr record = RowRecordAt(window_.LB_WorksheetItems, row);
    if (!record) return 0;
    const KindRenderer* kind = RendererOf(record->Item);
    if (!kind) return 0;
    if (kind->ItemRole == KindRenderer::Role::PageBreak) return -1;
    const double h = kind->Size(window_, *record);
    // Only a page break may be negative, and a height must be a number.
    return std::isfinite(h) && h > 0 ? h : 0;
}

double WorksheetLayout::SizedHeight(std::int64_t row) const
{
    const auto rows = static_cast<std::int64_t>(sized_.size());
    if (redrawing_ && rows == window_.LB_WorksheetItems.ListCount() && row < rows)
        return sized_[static_cast<std::size_t>(row)];
    return DetermineItemSize(row);
}

void WorksheetLayout::PreparePagesForDisplay()
{
    const double scale = window_.ScalingFactor;
    for (std::size_t i = 0; i < window_.PagesArray.size(); ++i) {
        const auto& page = window_.PagesArray[i];
        if (!page) continue;
        const double s = static_cast<double>(preview_.ScrollValue());
        const bool inRange = s < page->PageBottom &&
                             page->PageTop < s + window_.realPageWidth * thePreviewAspectRatio * 2;
        if (!inRange) {
            page->Buffer.reset();
            continue;
        }
        if (page->Buffer) continue;

        auto buffer = ScenePool::Make<Group2D>();
        auto& background = *page->PageDisplayVectorGraphics;
        background.X = 0;
        background.Y = 0;
        background.Scale = scale;
        auto& numbering = *page->ItemNumberingPaneGraphics;
        numbering.X = 0;
        numbering.Y = -(window_.realContentMarginTop * scale);
        numbering.Scale = scale;
        auto& content = *page->PageContentVectorGraphics;
        content.X = static_cast<double>(window_.LineNumberingSpaceConstant) - window_.realContentMarginLeft * scale;
        content.Y = -(window_.realContentMarginTop * scale);
        content.Scale = scale;
        buffer->Append(page->PageDisplayVectorGraphics);
        buffer->Append(page->ItemNumberingPaneGraphics);
        buffer->Append(page->PageContentVectorGraphics);
        page->Buffer = std::move(buffer);
    }
}

void WorksheetLayout::InitializeDefaultPageSettings()
{
    Debug::Log("MainWindow.InitializeDefaultPageSettings");
    window_.SetDefaultPageValues();
    PreviewCanvas_RebuildGraphics();
    UpdateWorksheet();
}

void WorksheetLayout::ScrollBar_PreviewCanvas_ValueChanged()
{
    window_.PauseRedrawing = true;
    LastScrollValue = Trunc::ToInt32(static_cast<double>(preview_.ScrollValue()));
    LastScalingFactor = window_.ScalingFactor;
    LogVariables();
    PreparePagesForDisplay();
    preview_.InvalidateCanvas();
}
