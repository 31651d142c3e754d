/*
 * Shows the open-file, page setup and print dialogs. Each of them can be replaced by a handler
 * kept in a function-local static. A set handler answers in place of the dialog, and setting an
 * empty handler brings the real dialog back.
 */
#include "app/ModalDialogs.h"

#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <climits>
#include <utility>

ModalDialogs::OpenFileHandler& ModalDialogs::OpenFile()
{
    // Created on first use, so it exists before any setter or dialog call reaches it.
    static OpenFileHandler handler;
    return handler;
}

ModalDialogs::PageSetupHandler& ModalDialogs::PageSetupDialog()
{
    static PageSetupHandler handler;
    return handler;
}

ModalDialogs::PrintHandler& ModalDialogs::PrintDialog()
{
    static PrintHandler handler;
    return handler;
}

void ModalDialogs::SetOpenFileHandler(OpenFileHandler handler)
{
    OpenFile() = std::move(handler);
}

void ModalDialogs::SetPageSetupHandler(PageSetupHandler handler)
{
    PageSetupDialog() = std::move(handler);
}

void ModalDialogs::SetPrintHandler(PrintHandler handler)
{
    PrintDialog() = std::move(handler);
}

QString ModalDialogs::GetOpenFileName(QWidget* parent, const QString& filter)
{
    // A set handler answers instead, and its string is returned as the chosen path.
    if (const OpenFileHandler& handler = OpenFile()) return handler(parent, filter);
    // No title and no start folder of our own: the platform's defaults.
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

bool ModalDialogs::PageSetup(QWidget* parent, QPrinter& printer)
{
    // The dialog edits printer in place; the result is true only when it is accepted.
    if (const PageSetupHandler& handler = PageSetupDialog()) return handler(parent, printer);
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool ModalDialogs::Print(QWidget* parent, QPrinter& printer, std::int64_t pageCount)
{
    if (const PrintHandler& handler = PrintDialog()) return handler(parent, printer, pageCount);
    QPrintDialog dialog(&printer, parent);
    // Only all pages or a page range can be chosen.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // Pages are numbered from 1. A count of zero still allows page 1, and counts beyond int stop
    // at INT_MAX.
    dialog.setMinMax(1, static_cast<int>(std::clamp<std::int64_t>(pageCount, 1, INT_MAX)));
    // Each showing starts with all pages, rather than the range picked last time.
    printer.setPrintRange(QPrinter::AllPages);
    return dialog.exec() == QDialog::Accepted;
}
