#pragma once

#include <QString>
#include <cstdint>
#include <utility>

#include "platform/Replaceable.h"

class QPrinter;
class QWidget;

// Every modal file and printer dialog of the program goes through here, so
// that each can be replaced where no one can answer it.
class ModalDialogs {
public:
    // Each dialog's stand-in (a Guard of its replacement sets one for a
    // scope). The file dialogs' give the chosen file's path, empty when the
    // user cancelled; the printer dialogs' give true when the user confirmed,
    // the printer then holding the choice.
    using OpenFileReplacement = Replaceable<ModalDialogs, QString(QWidget* parent, const QString& filter)>;
    using SaveFileReplacement =
        Replaceable<ModalDialogs, QString(QWidget* parent, const QString& title, const QString& folder,
                                          const QString& suggestedName, const QString& filter)>;
    using PageSetupReplacement = Replaceable<ModalDialogs, bool(QWidget* parent, QPrinter& printer)>;
    using PrintReplacement =
        Replaceable<ModalDialogs, bool(QWidget* parent, QPrinter& printer, std::int64_t pageCount)>;
    using OpenFileHandler = OpenFileReplacement::Handler;
    using SaveFileHandler = SaveFileReplacement::Handler;
    using PageSetupHandler = PageSetupReplacement::Handler;
    using PrintHandler = PrintReplacement::Handler;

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
    static void SetOpenFileHandler(OpenFileHandler handler) { OpenFileReplacement::Set(std::move(handler)); }
    static void SetSaveFileHandler(SaveFileHandler handler) { SaveFileReplacement::Set(std::move(handler)); }
    static void SetPageSetupHandler(PageSetupHandler handler) { PageSetupReplacement::Set(std::move(handler)); }
    static void SetPrintHandler(PrintHandler handler) { PrintReplacement::Set(std::move(handler)); }
};
