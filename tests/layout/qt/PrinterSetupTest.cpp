/*
 * Tests PrinterSetup's reading of the paper size and printable area in whole points, a round trip
 * through its setup string, and that unreadable strings leave it unchanged. Each test sets a
 * QPageLayout directly on the QPrinter that Printer() exposes.
 */
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <string>

#include "layout/qt/PrinterSetup.h"

TEST(PrinterSetup, ReportsThePaperAndPrintableAreaInWholePoints)
{
    PrinterSetup setup;
    // A4 with the margins of the program's default page: 559 x 783 at -18, -18.
    setup.Printer().setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 41), QPageLayout::Point));
    // A4 is 595 x 842 points.
    EXPECT_EQ(setup.PageWidth(), 595);
    EXPECT_EQ(setup.PageHeight(), 842);
    // Width is 595 - 18 - 18 = 559, and height is 842 - 18 - 41 = 783.
    EXPECT_EQ(setup.Width(), 559);
    EXPECT_EQ(setup.Height(), 783);
    // The left and top margins come back negated, so a margin of 18 gives -18.
    EXPECT_EQ(setup.PageLeft(), -18);
    EXPECT_EQ(setup.PageTop(), -18);

    // Landscape swaps the paper's width and height.
    setup.SetLandscape(true);
    EXPECT_EQ(setup.PageWidth(), 842);
    EXPECT_EQ(setup.PageHeight(), 595);
}

TEST(PrinterSetup, ItsTextBringsTheChoiceBackInANewSetup)
{
    PrinterSetup chosen;
    chosen.Printer().setPageLayout(
        QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(20, 30, 40, 50), QPageLayout::Point));
    PrinterSetup custom;
    custom.Printer().setPageLayout(
        QPageLayout(QPageSize(QSizeF(400, 300), QPageSize::Point, QStringLiteral("Card"), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(5, 6, 7, 8), QPageLayout::Point));

    for (PrinterSetup* original : {&chosen, &custom}) {
        PrinterSetup restored;
        // Applying the original's string must reproduce that same string and every reported
        // measure.
        restored.SetSetupString(original->SetupString());
        EXPECT_EQ(restored.SetupString(), original->SetupString());
        EXPECT_EQ(restored.PageWidth(), original->PageWidth());
        EXPECT_EQ(restored.PageHeight(), original->PageHeight());
        EXPECT_EQ(restored.Width(), original->Width());
        EXPECT_EQ(restored.Height(), original->Height());
        EXPECT_EQ(restored.PageLeft(), original->PageLeft());
        EXPECT_EQ(restored.PageTop(), original->PageTop());
    }
    // Taking the string out does not change the source's layout, which is still landscape.
    EXPECT_EQ(chosen.Printer().pageLayout().orientation(), QPageLayout::Landscape);
}

TEST(PrinterSetup, ATextItCannotReadLeavesTheSetupAsItIs)
{
    PrinterSetup setup;
    const std::string before = setup.SetupString();
    // These inputs cover an empty string, non-JSON text, out-of-range numbers, a JSON array and
    // fields of the wrong type. Each must be rejected whole, leaving the string exactly as it was
    // before.
    for (const char* text : {"", "not a setup", "{\"width\":-5,\"height\":1e99}", "[1,2,3]",
                             "{\"pageSizeId\":99999,\"width\":\"wide\"}"}) {
        SCOPED_TRACE(text);
        setup.SetSetupString(text);
        EXPECT_EQ(setup.SetupString(), before);
    }
}
