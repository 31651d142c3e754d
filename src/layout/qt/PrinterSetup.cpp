/*
 * Wraps one high-resolution QPrinter and stores its page setup as compact JSON: the size id, the
 * size in points, the name, the orientation and the margins. SetSetupString reads that text back.
 * It ignores text that is not a JSON object or that yields no valid page size. Page and
 * printable-area sizes and offsets are read from the page layout in whole points. NameJob sets the
 * job and output file names while keeping the chosen output format, printer and layout.
 */
#include "layout/qt/PrinterSetup.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QStandardPaths>
#include <cmath>

namespace {

// Values past these are no paper: a damaged text is ignored rather than
// handed to the printer.
constexpr double MaxExtent = 14400;

// The lower bound is 1 for sizes and 0 for margins, so a width of 0 is rejected but a margin of 0
// is kept. NaN and infinities never pass.
bool Usable(double value, double low)
{
    return std::isfinite(value) && value >= low && value <= MaxExtent;
}

}  // namespace

PrinterSetup::PrinterSetup() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

PrinterSetup::~PrinterSetup() = default;

std::string PrinterSetup::SetupString() const
{
    const QPageLayout layout = printer_->pageLayout();
    const QPageSize size = layout.pageSize();
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    QJsonObject setup;
    // Width, height and name are written as well, so a custom size can be rebuilt from them.
    setup[QStringLiteral("pageSizeId")] = static_cast<int>(size.id());
    setup[QStringLiteral("width")] = size.size(QPageSize::Point).width();
    setup[QStringLiteral("height")] = size.size(QPageSize::Point).height();
    setup[QStringLiteral("name")] = size.name();
    setup[QStringLiteral("landscape")] = layout.orientation() == QPageLayout::Landscape;
    setup[QStringLiteral("margins")] = QJsonArray{margins.left(), margins.top(), margins.right(), margins.bottom()};
    return QJsonDocument(setup).toJson(QJsonDocument::Compact).toStdString();
}

void PrinterSetup::SetSetupString(const std::string& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    if (!document.isObject()) return;
    const QJsonObject setup = document.object();

    // A missing or non-numeric field reads as -1, which fails every check below.
    const int id = setup.value(QStringLiteral("pageSizeId")).toInt(-1);
    const double width = setup.value(QStringLiteral("width")).toDouble(-1);
    const double height = setup.value(QStringLiteral("height")).toDouble(-1);
    QPageSize size;
    // A standard id wins over the stored extents. Ids from Custom up fall back to width and
    // height, and ExactMatch keeps that size rather than rounding it to a nearby standard one.
    if (id >= 0 && id < QPageSize::Custom) size = QPageSize(static_cast<QPageSize::PageSizeId>(id));
    else if (Usable(width, 1) && Usable(height, 1))
        size = QPageSize(QSizeF(width, height), QPageSize::Point, setup.value(QStringLiteral("name")).toString(),
                         QPageSize::ExactMatch);
    // When neither source is usable, the default QPageSize stays invalid and the printer's layout
    // is left unchanged.
    if (!size.isValid()) return;

    const QPageLayout::Orientation orientation = setup.value(QStringLiteral("landscape")).toBool()
                                                     ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait;
    const QJsonArray m = setup.value(QStringLiteral("margins")).toArray();
    // The current margins stay unless all four stored entries are present and usable; a partial
    // set changes none of them.
    QMarginsF margins = printer_->pageLayout().margins(QPageLayout::Point);
    if (m.size() == 4 && Usable(m[0].toDouble(-1), 0) && Usable(m[1].toDouble(-1), 0) && Usable(m[2].toDouble(-1), 0) &&
        Usable(m[3].toDouble(-1), 0))
        margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());

    printer_->setPageLayout(QPageLayout(size, orientation, margins, QPageLayout::Point));
}

void PrinterSetup::SetLandscape(bool landscape)
{
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int PrinterSetup::PageWidth() const
{
    // The full page rectangle is in whole points, e.g. 595 by 842 for A4 portrait.
    return printer_->pageLayout().fullRectPoints().width();
}

int PrinterSetup::PageHeight() const
{
    return printer_->pageLayout().fullRectPoints().height();
}

int PrinterSetup::Width() const
{
    return printer_->pageLayout().paintRectPoints().width();
}

int PrinterSetup::Height() const
{
    return printer_->pageLayout().paintRectPoints().height();
}

int PrinterSetup::PageLeft() const
{
    // The printable area's left edge is negated, so a 36-point left margin gives -36.
    return -printer_->pageLayout().paintRectPoints().left();
}

int PrinterSetup::PageTop() const
{
    return -printer_->pageLayout().paintRectPoints().top();
}

void PrinterSetup::NameJob(const QString& worksheetTitle, const QString& outputFile)
{
    printer_->setDocName(worksheetTitle);
    // A file name ending in ".pdf" turns the printer into a PDF writer; a
    // printer chosen before stays chosen, and the print dialog only offers the
    // name for printing to a file (and drops it when a printer is picked).
    const QPrinter::OutputFormat format = printer_->outputFormat();
    // The format, printer name and layout are read before the file name is set, so that they can
    // be put back.
    const QString printerName = printer_->printerName();
    const QPageLayout layout = printer_->pageLayout();
    printer_->setOutputFileName(outputFile);
    // Only when setting the file name switched the format are the earlier format, printer and
    // layout restored.
    if (printer_->outputFormat() != format) {
        printer_->setOutputFormat(format);
        printer_->setPrinterName(printerName);
        printer_->setPageLayout(layout);
    }
}

QString PrinterSetup::DefaultOutputFile(const QString& documentPath, const QString& worksheetTitle)
{
    // A saved document gets a PDF beside it with the same base name: completeBaseName drops only
    // the last suffix, so "/w/sheet.v2.ws" gives "/w/sheet.v2.pdf".
    if (!documentPath.isEmpty()) {
        const QFileInfo document(documentPath);
        return document.dir().filePath(document.completeBaseName() + QStringLiteral(".pdf"));
    }
    // The documents folder may be named without existing yet.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder is used when no documents folder is reported or it does not exist yet.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(worksheetTitle + QStringLiteral(".pdf"));
}
