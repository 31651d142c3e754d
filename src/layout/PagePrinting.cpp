#include "layout/PagePrinting.h"

#include <cstdint>

#include "model/Page.h"
#include "platform/Group2D.h"
#include "platform/PrintGraphics.h"

namespace {

// Sets a layer to page points for printing and puts its preview placement
// back afterwards, also when drawing throws.
class PrintPlacement {
public:
    explicit PrintPlacement(Group2D& layer) : layer_(layer), x_(layer.X), y_(layer.Y), scale_(layer.Scale)
    {
        layer_.X = 0;
        layer_.Y = 0;
        layer_.Scale = 1;
    }
    ~PrintPlacement()
    {
        layer_.X = x_;
        layer_.Y = y_;
        layer_.Scale = scale_;
    }
    PrintPlacement(const PrintPlacement&) = delete;
    PrintPlacement& operator=(const PrintPlacement&) = delete;

private:
    Group2D& layer_;
    double x_, y_, scale_;
};

}  // namespace

void PagePrinting::PrintPages(const std::vector<std::shared_ptr<Page>>& pages, PrintGraphics& graphics)
{
    const std::int64_t first = graphics.FirstPage() - 1;
    const std::int64_t last = graphics.LastPage() - 1;
    const std::int64_t lastIndex = static_cast<std::int64_t>(pages.size()) - 1;
    bool sheetStarted = false;
    for (std::int64_t i = 0; i <= lastIndex; ++i) {
        if (i < first || i > last || !graphics.PrintsPage(i + 1)) continue;
        const auto& page = pages[static_cast<std::size_t>(i)];
        if (!page || !page->PageContentVectorGraphics) continue;
        // A new sheet only for a page that follows: a chosen page that is
        // not printed (past the end, or left out) leaves no blank sheet.
        if (sheetStarted) graphics.NextPage();
        sheetStarted = true;
        Group2D& content = *page->PageContentVectorGraphics;
        PrintPlacement placement(content);
        graphics.DrawObject(content, 0, 0);
    }
}
