#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "layout/KindRenderer.h"

class MainWindowModel;
class Page;
class PreviewPort;

// The redraw side of one worksheet window: page geometry, the preview's
// scale and scroll range, the flow of the rows onto pages and the display
// buffers of the pages near the scroll position. It lays out its own
// worksheet with that worksheet's page values, whichever window is current.
// It reaches each row's renderer through `kinds`.
class WorksheetLayout {
public:
    WorksheetLayout(MainWindowModel& window, PreviewPort& preview, const KindRendering& kinds);

    // The redraw pipeline: does nothing while the page values are unusable.
    void UpdateWorksheet();
    // The redraw pipeline run again right after UpdateWorksheet, with no row
    // and no page value changed since (the scroll position may have): the
    // pages drawn then are what it would draw, so they stay, and only the
    // scale, the scroll range and position and the display buffers follow.
    // Lays out anew when the pages, the rows or the scale are not the ones
    // of that redraw.
    void UpdateWorksheetAgain();
    // True when the scale, the aspect ratio and the page and content sizes
    // are finite, above zero and within what a sheet of paper can be.
    bool CheckVariables() const;
    // Scale, preview and page aspect ratios and the orientation flag.
    void PreviewCanvas_RebuildGraphics();
    // Height of the stacked pages and width of the buffer.
    void DetermineGraphicsSize();
    void SetScrollBarMaximumValue();
    // Keeps the scroll position across a change of scale.
    void RestoreScrollPosition();
    // Rebuilds the window's pages from its rows.
    void DrawItems();
    // Height of the row on a page in points; -1 for a page break, 0 for a
    // row that cannot be sized.
    double DetermineItemSize(std::int64_t row) const;
    // Composes display buffers for the pages near the scroll value and
    // drops the others'.
    void PreparePagesForDisplay();
    // A4 portrait, layout mode "normal", then a redraw.
    void InitializeDefaultPageSettings();
    // The scroll bar's value changed, by the user or by the program.
    void ScrollBar_PreviewCanvas_ValueChanged();
    // A place to look at the page and scroll values while scrolling; it
    // changes nothing.
    void LogVariables() const {}

    // Largest page or content extent taken, in points (200 inches).
    static constexpr double MaxPageExtent = 14400;

    // Height of all pages stacked and width of a page with its strip, in points.
    std::int32_t bufferTotalHeight = 0;
    std::int32_t bufferWidth = 0;
    // The scroll value the scroll bar gets when the canvas opens.
    std::int64_t CurrentYScrollPosition = 0;
    // Canvas height / canvas width.
    double thePreviewAspectRatio = 0;
    // The scroll value at its latest change, and the scale at that time.
    std::int32_t LastScrollValue = 0;
    double LastScalingFactor = 0;
    // Points per mouse-wheel unit.
    std::int64_t ScrollingFactor = 30;
    // Runs of the redraw pipeline that laid the worksheet out.
    std::int64_t Redraws = 0;

private:
    void StartNewPage(std::int64_t& pageCount);
    // The renderer of the kind of that name; null for an unknown kind.
    const KindRenderer* RendererOf(std::string_view item) const;
    // The height of the row, as sized earlier in this redraw when it was.
    double SizedHeight(std::int64_t row) const;

    // Within one redraw the page count sizes every row and the page flow
    // takes the same heights: rows are sized once per redraw.
    bool redrawing_ = false;
    std::vector<double> sized_;

    // What the pages of the last redraw were drawn from and what they are.
    struct Drawn {
        std::vector<const void*> rows;
        std::vector<const Page*> pages;
        double scale = 0;
    };
    Drawn Snapshot() const;
    Drawn drawn_;

    MainWindowModel& window_;
    PreviewPort& preview_;
    KindRendering kinds_;
};
