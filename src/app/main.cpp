#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

#include "app/App.h"
#include "app/AppIcon.h"
#include "app/DesktopIntegration.h"
#include "app/DocumentHandover.h"
#include "app/LaterStart.h"
#include "document/AppFileTypes.h"
#include "document/DocumentFiles.h"
#include "document/DocumentPageCache.h"
#include "model/String_Constants.h"
#include "platform/TextMetrics.h"
#include "platform/qt/QtTextMetrics.h"

int main(int argc, char* argv[])
{
    // Before anything can start SQLite: the cache that counts what a
    // document makes SQLite fetch (a connection refuses to open a document
    // without it).
    DocumentPageCache::PutInPlace();
    // A save beyond the file-size limit fails with a message, not the program.
    DocumentFiles::KeepRunningAtFileSizeLimit();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(String_Constants::AppName));

    QApplication::setWindowIcon(AppIcon::Icon());

    // Every argument is a document to open, as handed over by the desktop.
    // A program of this user that runs already opens them in its own
    // windows, so that no document is open twice.
    const QStringList documents = DocumentHandover::AbsolutePaths(QCoreApplication::arguments().mid(1));
    DocumentHandover handover(DocumentHandover::DefaultName());
    if (const std::optional<int> ended = LaterStart::HandOver(handover, documents)) return *ended;

    // The application ends with its last worksheet window, not with its
    // last window of any kind.
    QApplication::setQuitOnLastWindowClosed(false);
    TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
    // Double-clicked documents open with this program; a desktop that does
    // not take the entry still runs the program.
    DesktopIntegration::InstallForUser();
    // What openings killed before they were done left in the temporary
    // folder.
    DocumentFiles::RemoveLeftoverRecoveryCopies();

    AppFileTypes::_Initialize();
    App app;
    QTimer::singleShot(0, &app, [&app, &handover, documents] {
        app.Start(documents);
        handover.SetReceiver([&app](const QStringList& handed) { app.OpenHandedOver(handed); });
    });
    return application.exec();
}
