#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QPrinter;
class QWidget;

// Every modal file and printer dialog of the program goes through here, so
// that each can be replaced where no one can answer it.
class ModalDialogs {
public:
    // The chosen file's path; empty when the user cancelled.
    using OpenFileHandler = std::function<QString(QWidget* parent, const QString& filter)>;
    // The chosen file's path; empty when the user cancelled.
    using SaveFileHandler = std::function<QString(QWidget* parent, const QString& title, const QString& folder,
                                                  const QString& suggestedName, const QString& filter)>;
    // True when the user confirmed; the printer then holds the choice.
    using PageSetupHandler = std::function<bool(QWidget* parent, QPrinter& printer)>;
    using PrintHandler = std::function<bool(QWidget* parent, QPrinter& printer, std::int64_t pageCount)>;

    // filter in the dialog's form, as "kalvonfile/klvn (*.klvn)".
    static QString GetOpenFileName(QWidget* parent, const QString& filter);
    // Starts in folder with suggestedName; a name typed without an extension
    // gets the filter's.
    static QString GetSaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                   const QString& suggestedName, const QString& filter);
    static bool PageSetup(QWidget* parent, QPrinter& printer);
    // Offers pages 1 to pageCount; the chosen range is left in the printer.
    static bool Print(QWidget* parent, QPrinter& printer, std::int64_t pageCount);

    // An empty handler brings back the dialog.
    static void SetOpenFileHandler(OpenFileHandler handler);
    static void SetSaveFileHandler(SaveFileHandler handler);
    static void SetPageSetupHandler(PageSetupHandler handler);
    static void SetPrintHandler(PrintHandler handler);

private:
    static OpenFileHandler& OpenFile();
    static SaveFileHandler& SaveFile();
    static PageSetupHandler& PageSetupDialog();
    static PrintHandler& PrintDialog();
};
