#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowDriver.h"
#include "MainWindowFixture.h"
#include "app/MainToolbar.h"
#include "layout/PagePrinting.h"
#include "layout/qt/PainterPrintGraphics.h"
#include "layout/qt/PrinterSetup.h"
#include "model/KindKeys.h"
#include "model/Page.h"
#include "platform/TextMetrics.h"
#include "platform/qt/ModalDialogs.h"
#include "platform/qt/QtTextMetrics.h"
#include "support/SceneTexts.h"

using namespace MainWindowDriver;

namespace {

bool Has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

int DarkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += qGray(image.pixel(x, y)) < 110;
    return count;
}

// Page dictionaries and their paper sizes as the PDF file lists them.
struct PdfPages {
    int count = 0;
    std::vector<QString> mediaBoxes;
};

PdfPages ReadPdfPages(const QString& path)
{
    QFile file(path);
    PdfPages pages;
    if (!file.open(QIODevice::ReadOnly)) return pages;
    const QString pdf = QString::fromLatin1(file.readAll());
    pages.count = static_cast<int>(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
    auto boxes = QRegularExpression(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]")).globalMatch(pdf);
    while (boxes.hasNext()) pages.mediaBoxes.push_back(boxes.next().captured(1).simplified());
    return pages;
}

class PrintTest : public MainWindowFixture {
protected:
    PrintTest()
    {
        TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
        ModalDialogs::SetPageSetupHandler([this](QWidget*, QPrinter& printer) {
            pageSetupOrientations.push_back(printer.pageLayout().orientation());
            if (changePaper) changePaper(printer);
            return confirmPageSetup;
        });
        ModalDialogs::SetPrintHandler([this](QWidget*, QPrinter& printer, std::int64_t pageCount) {
            offeredPageCounts.push_back(pageCount);
            jobNames.push_back(printer.docName());
            offeredFiles.push_back(printer.outputFileName());
            offeredFormats.push_back(printer.outputFormat());
            printOrientations.push_back(printer.pageLayout().orientation());
            if (!confirmPrint) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            if (chooseRange) chooseRange(printer);
            return true;
        });
    }
    ~PrintTest() override
    {
        ModalDialogs::SetPageSetupHandler(nullptr);
        ModalDialogs::SetPrintHandler(nullptr);
        TextMetrics::SetCurrent(nullptr);
    }

    // A group title and additions over three pages, cut by two page breaks.
    MainWindow& ThreePageWorksheet()
    {
        MainWindow& window = OpenWindow();
        for (auto kind : {KindKeys::Group, KindKeys::AdditionsN, KindKeys::PageBreak, KindKeys::AdditionsN,
                          KindKeys::PageBreak, KindKeys::AdditionsN})
            Add(window, kind);
        return window;
    }

    void ClickPrint(MainWindow& window) { window.MainWindowToolbar()->ToolItem_Print->trigger(); }

    QTemporaryDir folder;
    QString pdf = folder.filePath(QStringLiteral("worksheet.pdf"));
    bool confirmPageSetup = true;
    bool confirmPrint = true;
    std::function<void(QPrinter&)> changePaper;
    std::function<void(QPrinter&)> chooseRange;
    std::vector<QPageLayout::Orientation> pageSetupOrientations;
    std::vector<QPageLayout::Orientation> printOrientations;
    std::vector<std::int64_t> offeredPageCounts;
    // What the print dialog was handed: the job's name, the file offered for
    // printing to a file, and the output format.
    std::vector<QString> jobNames;
    std::vector<QString> offeredFiles;
    std::vector<QPrinter::OutputFormat> offeredFormats;
};

}  // namespace

TEST_F(PrintTest, PrintsAThreePageWorksheetToAPdfFileWithLabelsAndWithoutRowNumbers)
{
    MainWindow& window = ThreePageWorksheet();
    MainWindowModel& model = window.Model();
    ASSERT_EQ(model.PagesArray.size(), 3u);
    // The preview shows row numbers and page break marks beside the pages.
    EXPECT_TRUE(Has(Texts(*model.PagesArray[0]->ItemNumberingPaneGraphics), "3[PB]"));
    model.ContentsChanged = false;

    ClickPrint(window);
    // The first Print asks for the paper, then prints.
    EXPECT_EQ(pageSetupOrientations.size(), 1u);
    EXPECT_EQ(offeredPageCounts, std::vector<std::int64_t>{3});
    EXPECT_TRUE(model.ContentsChanged);
    EXPECT_EQ(window.firstPrintPage, 1);
    EXPECT_GE(window.lastPrintPage, 3);
    EXPECT_EQ(model.realPageWidth, 595);
    EXPECT_EQ(model.realPageHeight, 842);
    EXPECT_EQ(ReadPdfPages(pdf).count, 3);

    // The next Print goes straight to the print dialog, and leaves the
    // preview's pages where they were.
    QFile::remove(pdf);
    const Group2D& firstContent = *model.PagesArray[0]->PageContentVectorGraphics;
    const double previewX = firstContent.X, previewY = firstContent.Y, previewScale = firstContent.Scale;
    ClickPrint(window);
    EXPECT_EQ(pageSetupOrientations.size(), 1u);
    EXPECT_EQ(offeredPageCounts.size(), 2u);
    const PdfPages printed = ReadPdfPages(pdf);
    EXPECT_EQ(printed.count, 3);
    EXPECT_EQ(printed.mediaBoxes.size(), 3u);
    for (const QString& box : printed.mediaBoxes) EXPECT_EQ(box, "0 0 595.000000 842.000000");
    EXPECT_EQ(firstContent.X, previewX);
    EXPECT_EQ(firstContent.Y, previewY);
    EXPECT_EQ(firstContent.Scale, previewScale);

    // The same pages as sheets on images, through the printer's own drawing:
    // twice the points, the printable area's corner at the origin.
    std::vector<QImage> sheets;
    sheets.reserve(4);
    const auto newSheet = [&sheets] {
        sheets.emplace_back(595 * 2, 842 * 2, QImage::Format_RGB32);
        sheets.back().fill(Qt::white);
        return &sheets.back();
    };
    QPainter painter(newSheet());
    PainterPrintGraphics graphics(painter, 2, {}, 3, [&] {
        painter.end();
        painter.begin(newSheet());
    });
    PagePrinting::PrintPages(model.PagesArray, graphics);
    painter.end();
    ASSERT_EQ(sheets.size(), 3u);
    QDir().mkpath(QStringLiteral(KALVON_TEST_OUTPUT));
    sheets[0].save(QStringLiteral(KALVON_TEST_OUTPUT "/printed-page-1.png"));

    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::string> texts = Texts(*model.PagesArray[i]->PageContentVectorGraphics);
        // Each sheet carries its tasks with their labels: 1.1 and 1.2 on the
        // first, 1.3 and 1.4 on the second, after the group title.
        EXPECT_TRUE(Has(texts, "1." + std::to_string(2 * i + 1)));
        EXPECT_TRUE(Has(texts, "1." + std::to_string(2 * i + 2)));
        for (const std::string& text : texts) EXPECT_EQ(text.find("[PB]"), std::string::npos) << text;
        // The row numbers stay in their own layer, which is not printed.
        const Page& page = *model.PagesArray[i];
        EXPECT_FALSE(Texts(*page.ItemNumberingPaneGraphics).empty());
        for (const auto& number : page.ItemNumberingPaneGraphics->Items()) {
            const auto& printedItems = page.PageContentVectorGraphics->Items();
            EXPECT_EQ(std::find(printedItems.begin(), printedItems.end(), number), printedItems.end());
        }
        // Ink in the top band of tasks, none left of the printable area where
        // the preview's numbering strip would be.
        EXPECT_GT(DarkPixels(sheets[i], QRect(0, 0, 1100, 200)), 300);
    }
    EXPECT_EQ(DarkPixels(sheets[0], QRect(0, 300, 1150, 1300)), 0);
}

TEST_F(PrintTest, CancellingTheFirstPageSetupCancelsPrintingAndChangesNothing)
{
    MainWindow& window = ThreePageWorksheet();
    MainWindowModel& model = window.Model();
    model.ContentsChanged = false;
    confirmPageSetup = false;
    ClickPrint(window);
    EXPECT_EQ(pageSetupOrientations.size(), 1u);
    EXPECT_TRUE(offeredPageCounts.empty());
    EXPECT_FALSE(model.ContentsChanged);
    EXPECT_EQ(model.realContentWidth, 559);
    EXPECT_EQ(model.realContentMarginLeft, -18);
    EXPECT_TRUE(window.thePrinterSettings.empty());
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintTest, APaperWhoseMarginsLeaveNoPrintableAreaIsNotTaken)
{
    // Qt's page-setup dialog accepts margins that together exceed or exactly
    // fill the paper (105 x 73 points): taking them would leave the preview
    // on the old paper while printing on the new one.
    MainWindow& window = ThreePageWorksheet();
    MainWindowModel& model = window.Model();
    model.ContentsChanged = false;
    for (const auto& margins : {QMarginsF(57, 57, 57, 57), QMarginsF(10, 40, 10, 40), QMarginsF(60, 5, 50, 5),
                                QMarginsF(50, 5, 55, 5), QMarginsF(10, 30, 10, 43)}) {
        SCOPED_TRACE(testing::Message() << "margins " << margins.left() << ", " << margins.top() << ", "
                                        << margins.right() << ", " << margins.bottom());
        changePaper = [margins](QPrinter& printer) {
            printer.setPageLayout(
                QPageLayout(QPageSize(QPageSize::A10), QPageLayout::Landscape, margins, QPageLayout::Point));
        };
        window.PageSetup();
        EXPECT_EQ(model.realPageWidth, 595);
        EXPECT_EQ(model.realContentWidth, 559);
        EXPECT_EQ(model.realContentHeight, 783);
        EXPECT_FALSE(model.ContentsChanged);
        EXPECT_TRUE(window.thePrinterSettings.empty());
    }

    // A first Print with such a paper prints nothing, as a cancel does.
    ClickPrint(window);
    EXPECT_TRUE(offeredPageCounts.empty());
    EXPECT_FALSE(QFile::exists(pdf));

    // A small paper that leaves some room is taken.
    changePaper = [](QPrinter& printer) {
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A10), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                          QPageLayout::Point));
    };
    window.PageSetup();
    EXPECT_EQ(model.realPageWidth, 105);
    EXPECT_EQ(model.realContentWidth, 85);
    EXPECT_TRUE(model.ContentsChanged);
}

TEST_F(PrintTest, ALandscapePageSetupLaysOutAgainAndLaterPrintsKeepIt)
{
    MainWindow& window = ThreePageWorksheet();
    MainWindowModel& model = window.Model();
    const auto tasksOnFirstPage = [&] { return model.PagesArray[0]->PageContentVectorGraphics->Count(); };
    const std::size_t portraitTasks = tasksOnFirstPage();
    model.ContentsChanged = false;

    changePaper = [](QPrinter& printer) {
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(20, 30, 40, 50),
                                          QPageLayout::Point));
    };
    window.PageSetup();
    EXPECT_EQ(model.realPageWidth, 842);
    EXPECT_EQ(model.realPageHeight, 595);
    EXPECT_EQ(model.realContentWidth, 842 - 60);
    EXPECT_EQ(model.realContentHeight, 595 - 80);
    EXPECT_EQ(model.realContentMarginLeft, -20);
    EXPECT_EQ(model.realContentMarginTop, -30);
    EXPECT_TRUE(model.wsPagesetupLandscape);
    EXPECT_TRUE(model.ContentsChanged);
    // Landscape shows three tasks of a row instead of two.
    EXPECT_GT(tasksOnFirstPage(), portraitTasks);

    // The setup is kept: Print goes to the print dialog with it, also after
    // a later page setup that the user cancelled.
    changePaper = nullptr;
    confirmPageSetup = false;
    window.PageSetup();
    EXPECT_EQ(pageSetupOrientations.back(), QPageLayout::Landscape);
    EXPECT_EQ(model.realPageWidth, 842);
    ClickPrint(window);
    EXPECT_EQ(pageSetupOrientations.size(), 2u);
    EXPECT_EQ(printOrientations, std::vector<QPageLayout::Orientation>{QPageLayout::Landscape});
    const PdfPages printed = ReadPdfPages(pdf);
    EXPECT_EQ(printed.count, 3);
    for (const QString& box : printed.mediaBoxes) EXPECT_EQ(box, "0 0 842.000000 595.000000");
}

TEST_F(PrintTest, TheFirstPageSetupOffersTheWorksheetsOrientation)
{
    MainWindow& window = OpenWindow();
    window.Model().wsPagesetupLandscape = true;
    confirmPageSetup = false;
    window.PageSetup();
    EXPECT_EQ(pageSetupOrientations, std::vector<QPageLayout::Orientation>{QPageLayout::Landscape});

    // A square paper counts as landscape.
    confirmPageSetup = true;
    window.Model().wsPagesetupLandscape = false;
    changePaper = [](QPrinter& printer) {
        printer.setPageLayout(
            QPageLayout(QPageSize(QSizeF(500, 500), QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Point));
    };
    window.PageSetup();
    EXPECT_EQ(window.Model().realPageWidth, 500);
    EXPECT_TRUE(window.Model().wsPagesetupLandscape);
}

TEST_F(PrintTest, PrintsOnlyTheChosenPages)
{
    MainWindow& window = ThreePageWorksheet();
    chooseRange = [](QPrinter& printer) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2-3")));
    };
    ClickPrint(window);
    EXPECT_EQ(window.firstPrintPage, 2);
    EXPECT_EQ(window.lastPrintPage, 3);
    EXPECT_EQ(ReadPdfPages(pdf).count, 2);

    // A choice whose last page is past the end, or left out, ends with the
    // last printed page: no blank sheet after it.
    for (const auto& [choice, sheets] : {std::pair{"2,5", 1}, std::pair{"1-2,7", 2}, std::pair{"1,3-9", 2}}) {
        chooseRange = [choice = QString::fromLatin1(choice)](QPrinter& printer) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setPageRanges(QPageRanges::fromString(choice));
        };
        QFile::remove(pdf);
        ClickPrint(window);
        EXPECT_EQ(ReadPdfPages(pdf).count, sheets) << choice;
    }

    // The next print starts from all pages again.
    chooseRange = nullptr;
    ClickPrint(window);
    EXPECT_EQ(window.firstPrintPage, 1);
    EXPECT_EQ(ReadPdfPages(pdf).count, 3);

    // A cancelled print dialog prints nothing.
    QFile::remove(pdf);
    confirmPrint = false;
    ClickPrint(window);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintTest, TheJobAndItsFileCarryTheWorksheetsName)
{
    MainWindow& window = ThreePageWorksheet();
    const QString title = window.Title();
    ClickPrint(window);
    ASSERT_EQ(jobNames.size(), 1u);
    EXPECT_TRUE(title.startsWith(QStringLiteral("Untitled "))) << title.toStdString();
    EXPECT_EQ(jobNames[0].toStdString(), title.toStdString());
    // A worksheet without a document prints to the user's documents folder.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(documents).exists()) documents = QDir::homePath();
    EXPECT_EQ(offeredFiles[0].toStdString(), QDir(documents).filePath(title + QStringLiteral(".pdf")).toStdString());
    const QPrinter::OutputFormat before = offeredFormats[0];

    // Once saved, the file lies beside the document and has its name.
    const QString document = folder.filePath(QStringLiteral("Sums.klvn"));
    ModalDialogs::SetSaveFileHandler(
        [&](QWidget*, const QString&, const QString&, const QString&, const QString&) { return document; });
    window.SaveAs_WorksheetToFile();
    ModalDialogs::SetSaveFileHandler(nullptr);
    ASSERT_TRUE(QFile::exists(document));
    ClickPrint(window);
    ASSERT_EQ(jobNames.size(), 2u);
    EXPECT_EQ(jobNames[1].toStdString(), "Sums.klvn");
    EXPECT_EQ(QFileInfo(offeredFiles[1]).absoluteFilePath().toStdString(),
              QFileInfo(folder.filePath(QStringLiteral("Sums.pdf"))).absoluteFilePath().toStdString());
    // Naming the job leaves the printer's own choice of output alone.
    EXPECT_EQ(offeredFormats[1], before);
}
