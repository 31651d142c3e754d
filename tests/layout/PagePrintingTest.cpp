/*
 * Checks that PagePrinting::PrintPages draws the content layer of each page it prints once, with a
 * "next" only between two drawn sheets. It also checks that every layer ends where the preview put
 * it, including when drawing throws. RecordingGraphics plays the print job: it logs each call and
 * checks that the layer reaches it at offset 0 and scale 1. Its chosen set picks single pages out
 * of the range. Pages gives each layer a preview position that differs per page, so a layer that
 * is not put back, or that gets another page's values, fails the checks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "layout/PagePrinting.h"
#include "model/Page.h"
#include "platform/Group2D.h"
#include "platform/PrintGraphics.h"

namespace {

// Records the job as "draw n" (n the page whose layer was drawn) and "next".
class RecordingGraphics : public PrintGraphics {
public:
    RecordingGraphics(const std::vector<std::shared_ptr<Page>>& pages, std::int64_t first, std::int64_t last)
        : pages_(pages), first_(first), last_(last)
    {
    }

    std::int64_t FirstPage() const override { return first_; }
    std::int64_t LastPage() const override { return last_; }
    bool PrintsPage(std::int64_t number) const override
    {
        // With no choice the base class decides; with one, a page prints only when its number is
        // in the set.
        return chosen.empty() ? PrintGraphics::PrintsPage(number) : chosen.count(number) == 1;
    }

    void DrawObject(const Object2D& object, double x, double y) override
    {
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            // A page is found by the address of its content layer, and i + 1 gives its 1-based
            // number. Any other object is logged as "draw another layer", so drawing the wrong
            // layer fails the job comparison.
            if (&object != pages_[i]->PageContentVectorGraphics.get()) continue;
            job.push_back("draw " + std::to_string(i + 1));
            // Printed in page points at the printable area's corner.
            EXPECT_EQ(object.X, 0);
            EXPECT_EQ(object.Y, 0);
            // Scale 1 means PrintPages must undo the preview scale of 0.75 before drawing, and not
            // only the offsets.
            EXPECT_EQ(object.Scale, 1);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
            return;
        }
        job.push_back("draw another layer");
    }
    void NextPage() override { job.push_back("next"); }

    std::vector<std::string> job;
    // The pages of a choice such as "1, 3"; empty for the whole range.
    std::set<std::int64_t> chosen;

private:
    // Holds a reference, so the vector must outlive this object; each test declares pages before
    // graphics.
    const std::vector<std::shared_ptr<Page>>& pages_;
    std::int64_t first_, last_;
};

// X is 50 + i rather than one shared value, so a layer put back with another page's position is
// caught.
std::vector<std::shared_ptr<Page>> Pages(int count)
{
    std::vector<std::shared_ptr<Page>> pages;
    for (int i = 0; i < count; ++i) {
        auto page = std::make_shared<Page>();
        // As the preview places the layers.
        page->PageContentVectorGraphics->X = 50 + i;
        page->PageContentVectorGraphics->Y = 13;
        page->PageContentVectorGraphics->Scale = 0.75;
        pages.push_back(page);
    }
    return pages;
}

struct RangeCase {
    const char* name;
    int pages;
    std::int64_t first, last;
    std::set<std::int64_t> chosen;
    std::vector<std::string> job;
};

}  // namespace

TEST(PagePrinting, PrintsTheContentLayerOfTheChosenPagesOneSheetEach)
{
    // Pages past the count are never drawn, and no "next" trails the last sheet. For example, 2
    // pages with range 2 to 7 give only "draw 2", and range 3 to 4 of 2 pages gives an empty job.
    const RangeCase cases[] = {
        {"pages 2 to 3 of 5", 5, 2, 3, {}, {"draw 2", "next", "draw 3"}},
        {"all, last above the count", 3, 1, 999, {}, {"draw 1", "next", "draw 2", "next", "draw 3"}},
        {"range past the end", 2, 2, 7, {}, {"draw 2"}},
        {"first above the count", 2, 3, 4, {}, {}},
        {"one page", 1, 1, 1, {}, {"draw 1"}},
        {"pages 1 and 3", 3, 1, 3, {1, 3}, {"draw 1", "next", "draw 3"}},
        {"no pages", 0, 1, 9, {}, {}},
        // The last page chosen is not printed: no sheet is left blank.
        {"pages 2 and 5 of 3", 3, 2, 5, {2, 5}, {"draw 2"}},
        {"pages 1-2 and 7 of 3", 3, 1, 7, {1, 2, 7}, {"draw 1", "next", "draw 2"}},
        {"pages 1 and 3 of 4", 4, 1, 3, {1, 3}, {"draw 1", "next", "draw 3"}},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto pages = Pages(c.pages);
        RecordingGraphics graphics(pages, c.first, c.last);
        graphics.chosen = c.chosen;
        PagePrinting::PrintPages(pages, graphics);
        EXPECT_EQ(graphics.job, c.job);
        // The preview finds every layer where it was.
        for (int i = 0; i < c.pages; ++i) {
            const Group2D& content = *pages[static_cast<std::size_t>(i)]->PageContentVectorGraphics;
            EXPECT_EQ(content.X, 50 + i);
            EXPECT_EQ(content.Y, 13);
            EXPECT_EQ(content.Scale, 0.75);
        }
    }
}

// The exception from DrawObject must reach the caller, with the layer already back at X 50 and
// scale 0.75.
TEST(PagePrinting, PutsTheLayerBackWhenDrawingFails)
{
    struct Failing : PrintGraphics {
        std::int64_t FirstPage() const override { return 1; }
        std::int64_t LastPage() const override { return 1; }
        void DrawObject(const Object2D&, double, double) override { throw std::runtime_error("printer gone"); }
        void NextPage() override {}
    } graphics;
    auto pages = Pages(1);
    EXPECT_THROW(PagePrinting::PrintPages(pages, graphics), std::runtime_error);
    EXPECT_EQ(pages[0]->PageContentVectorGraphics->X, 50);
    EXPECT_EQ(pages[0]->PageContentVectorGraphics->Scale, 0.75);
}
