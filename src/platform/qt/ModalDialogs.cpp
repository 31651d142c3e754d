#include "platform/qt/ModalDialogs.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/qt/ModalDialogScope.h"

namespace {

// Looking a file up takes no permission of its own, only that to enter each
// folder on its way.
bool InAFolderThatMayNotBeEntered(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == EACCES;
}

// Qt's own open dialog refuses a name it cannot look up as "File not found",
// also one in a folder the user may not enter, which is no such thing: that
// name is taken, and its opening says why it cannot be opened, as on every
// other road. A name whose file is gone the dialog still refuses itself.
class OpenFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1 && InAFolderThatMayNotBeEntered(chosen.first())) {
            // What QDialog::accept does, past the dialog's own look-up.
            done(QDialog::Accepted);
            return;
        }
        QFileDialog::accept();
    }
};

}  // namespace

QString ModalDialogs::GetOpenFileName(QWidget* parent, const QString& filter)
{
    const ModalDialogScope up;
    if (const OpenFileHandler& handler = OpenFileReplacement::Current()) return handler(parent, filter);
    // No title and no start folder of our own: the platform's defaults.
    OpenFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}

QString ModalDialogs::GetSaveFileName(QWidget* parent, const QString& title, const QString& folder,
                                      const QString& suggestedName, const QString& filter)
{
    const ModalDialogScope up;
    if (const SaveFileHandler& handler = SaveFileReplacement::Current())
        return handler(parent, title, folder, suggestedName, filter);
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix of the filter's first pattern, as "klvn" of "(*.klvn)".
    const qsizetype star = filter.indexOf(QLatin1String("*."));
    if (star >= 0) {
        qsizetype end = star + 2;
        while (end < filter.size() && filter.at(end).isLetterOrNumber()) ++end;
        dialog.setDefaultSuffix(filter.mid(star + 2, end - star - 2));
    }
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}

bool ModalDialogs::PageSetup(QWidget* parent, QPrinter& printer)
{
    const ModalDialogScope up;
    if (const PageSetupHandler& handler = PageSetupReplacement::Current()) return handler(parent, printer);
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool ModalDialogs::Print(QWidget* parent, QPrinter& printer, std::int64_t pageCount)
{
    // Each print starts from all pages, whatever the last one chose.
    printer.setPrintRange(QPrinter::AllPages);
    const ModalDialogScope up;
    if (const PrintHandler& handler = PrintReplacement::Current()) return handler(parent, printer, pageCount);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, static_cast<int>(std::clamp<std::int64_t>(pageCount, 1, INT_MAX)));
    return dialog.exec() == QDialog::Accepted;
}
