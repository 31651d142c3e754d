#pragma once

#include <memory>
#include <vector>

class Page;
class PrintGraphics;

namespace PagePrinting {

// Prints the content layer of every page in the chosen range, unscaled, one
// sheet per page; the row numbers and the page background stay on screen.
// The layers' placement in the preview is left as it was.
void PrintPages(const std::vector<std::shared_ptr<Page>>& pages, PrintGraphics& graphics);

}  // namespace PagePrinting
