#pragma once

#include <memory>
#include <vector>

class Page;
class PrintGraphics;

namespace PagePrinting {

// Prints the content layer of every chosen page, unscaled, one sheet per
// printed page with a new sheet between two of them and none after the
// last; the row numbers and the page background stay on screen.
// The layers' placement in the preview is left as it was.
void PrintPages(const std::vector<std::shared_ptr<Page>>& pages, PrintGraphics& graphics);

}  // namespace PagePrinting
