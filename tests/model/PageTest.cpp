/*
 * Checks that a Page built from a window model with default page values starts with zero bounds,
 * no buffer and empty content and numbering layers. Its display layer must hold the paper
 * rectangle and a numbering pane to its left, compared as text from SceneWriter.
 */
#include <gtest/gtest.h>

#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "platform/SceneWriter.h"

namespace {

TEST(Page, NewPageHasItsBackgroundAndEmptyLayers)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    window.ScalingFactor = 540.0 / 595;  // the design-size canvas

    const Page page(window);
    EXPECT_EQ(page.PageTop, 0);
    EXPECT_EQ(page.PageBottom, 0);
    EXPECT_EQ(page.Buffer, nullptr);
    EXPECT_EQ(page.PageContentVectorGraphics->Count(), 0u);
    EXPECT_EQ(page.ItemNumberingPaneGraphics->Count(), 0u);
    // The pane is 50 / 0.907563 = 55.093 points wide left of the paper.
    EXPECT_EQ(SceneWriter::Dump(*page.PageDisplayVectorGraphics),
              "group at(0.00,0.00)\n"
              "  group at(0.00,0.00)\n"
              "    rect c(352.59,421.00) size(595.00x838.00) border(#8C8C8C,100.00%,1.00) fill(#FFFFFF,100.00%)\n"
              "    rect c(27.55,421.00) size(55.09x838.00) border(#848484,100.00%,1.00) fill(#E9E9E9,100.00%)\n");
}

}  // namespace
