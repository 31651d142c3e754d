/*
 * Checks PreviewScrolling::BufferPlacements against four stacked A4 pages. It returns one
 * placement for each page that has a Buffer, in page order. Each placement has X 0, and Y equal to
 * (PageTop − scroll value) × ScalingFactor, truncated toward zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "layout/PreviewScrolling.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "platform/Group2D.h"

namespace {

// Four A4 pages on the design-size canvas; the pages listed get a buffer.
struct StackedPages {
    MainWindowModel window;

    explicit StackedPages(const std::vector<int>& buffered)
    {
        window.SetDefaultPageValues();
        // About 0.9076, so page k's top of k × 842 maps to roughly 764 × k before scrolling.
        window.ScalingFactor = (590.0 - 50.0) / 595.0;
        for (int k = 0; k < 4; ++k) {
            auto page = std::make_shared<Page>();
            page->PageTop = k * 842;
            page->PageBottom = (k + 1) * 842;
            window.PagesArray.push_back(page);
        }
        // Only the listed pages get a Buffer; the others have to be skipped.
        for (int k : buffered) window.PagesArray[static_cast<std::size_t>(k)]->Buffer = std::make_shared<Group2D>();
    }
};

struct PlacementCase {
    std::vector<int> buffered;
    std::int64_t scrollValue;
    std::vector<int> expectedY;  // of the buffered pages, in page order
    // Names a failing parameter by its scroll value in gtest output.
    friend void PrintTo(const PlacementCase& c, std::ostream* out) { *out << "scroll value " << c.scrollValue; }
};

class BufferPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(BufferPlacementTest, PagesSitAtTheirTopLessTheScrollValueTruncatedTowardZero)
{
    const PlacementCase& c = GetParam();
    StackedPages sheet(c.buffered);
    const auto placements = PreviewScrolling::BufferPlacements(sheet.window, c.scrollValue);
    // ASSERT stops the test here, so the loop below never reads past expectedY.
    ASSERT_EQ(placements.size(), c.expectedY.size());
    for (std::size_t i = 0; i < placements.size(); ++i) {
        EXPECT_EQ(placements[i].X, 0);
        EXPECT_EQ(placements[i].Y, c.expectedY[i]) << "placement " << i;
        // Compares pointers, so each placement must carry the page's own buffer and not a copy.
        EXPECT_EQ(placements[i].Buffer, sheet.window.PagesArray[static_cast<std::size_t>(c.buffered[i])]->Buffer.get());
    }
}

// Trace for scroll 400: page 1 at 842 gives (842 − 400) × 0.9076 = 401.1, which becomes 401. Page
// 0 at 0 gives −363.03, which becomes −363. For scroll 78, page 0 gives −70.8, which becomes −70.
INSTANTIATE_TEST_SUITE_P(Pages, BufferPlacementTest,
                         ::testing::Values(
                             // -363.03 truncates toward zero, not down to -364.
                             PlacementCase{{0, 1, 2}, 400, {-363, 401, 1165}}, PlacementCase{{0, 1}, 78, {-70, 693}},
                             // Pages without a buffer are passed over.
                             PlacementCase{{1}, 0, {764}}, PlacementCase{{}, 0, {}}));

}  // namespace
