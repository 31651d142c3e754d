#include "app/MainWindow.h"

#include <QPainter>
#include <algorithm>
#include <memory>
#include <utility>

#include "app/ActionGuard.h"
#include "app/MainWindowDetail.h"
#include "layout/PagePrinting.h"
#include "layout/WorksheetLayout.h"
#include "layout/qt/PainterPrintGraphics.h"
#include "layout/qt/PrinterSetup.h"
#include "model/Debug.h"
#include "platform/qt/ModalDialogs.h"

using MainWindowDetail::Qs;

// The page setup and printing.

void MainWindow::PageSetup()
{
    auto setup = std::make_unique<PrinterSetup>();
    model_.PauseRedrawing = false;
    if (!thePrinterSettings.empty()) setup->SetSetupString(thePrinterSettings);
    else setup->SetLandscape(model_.wsPagesetupLandscape);
    // A cancel keeps the last confirmed setup, so that Print still has one.
    if (!ModalDialogs::PageSetup(this, setup->Printer())) return;
    // The dialog takes margins that together exceed the paper. Such a paper
    // could not be laid out, and the preview would keep the old paper while
    // Print used the new one: it counts as a cancel.
    if (setup->Width() <= 0 || setup->Height() <= 0) return;

    thePrinterSettings = setup->SetupString();
    model_.AspectRatio = static_cast<double>(setup->PageWidth()) / setup->PageHeight();
    model_.realContentWidth = setup->Width();
    model_.realContentHeight = setup->Height();
    model_.realContentMarginLeft = setup->PageLeft();
    model_.realContentMarginTop = setup->PageTop();
    model_.realPageWidth = setup->PageWidth();
    model_.realPageHeight = setup->PageHeight();
    model_.wsPagesetupLandscape = model_.AspectRatio >= 1;
    thePageSetup = std::move(setup);
    layout_->UpdateWorksheet();
    model_.ContentsChanged = true;
}

void MainWindow::Print()
{
    ActionGuard::Run(this, [this] { PrintPages(); });
}

void MainWindow::PrintPages()
{
    Debug::Log("MainWindow.Print");
    if (thePrinterSettings.empty()) PageSetup();
    if (!thePageSetup) return;

    // The job and a PDF printed to a file carry the worksheet's name.
    const QString title = WorksheetTitle();
    thePageSetup->NameJob(title, PrinterSetup::DefaultOutputFile(Qs(document_.theWorksheetDBFilePath), title));
    QPrinter& printer = thePageSetup->Printer();
    const auto pageCount = static_cast<std::int64_t>(model_.PagesArray.size());
    if (!ModalDialogs::Print(this, printer, pageCount)) {
        Debug::Log("MainWindow.Print: PrintGraphics = nil.");
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        Debug::Log("MainWindow.Print: the printer did not open.");
        return;
    }
    const QPageRanges ranges = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    PainterPrintGraphics graphics(painter, printer.resolution() / 72.0, ranges, std::max<std::int64_t>(pageCount, 1),
                                  [&printer] { printer.newPage(); });
    firstPrintPage = graphics.FirstPage();
    lastPrintPage = graphics.LastPage();
    PagePrinting::PrintPages(model_.PagesArray, graphics);
    painter.end();
}

QString MainWindow::WorksheetTitle() const
{
    if (document_.HasFile()) return Qs(document_.theWorksheetDBFileName);
    return Title();
}
