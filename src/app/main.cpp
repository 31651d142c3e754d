#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <memory>

#include "app/App.h"
#include "app/AppIcon.h"
#include "app/DesktopIntegration.h"
#include "model/String_Constants.h"
#include "platform/TextMetrics.h"
#include "platform/qt/QtTextMetrics.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(String_Constants::AppName));
    QApplication::setWindowIcon(AppIcon::Icon());
    // The application ends with its last worksheet window, not with its
    // last window of any kind.
    QApplication::setQuitOnLastWindowClosed(false);
    TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
    // Double-clicked documents open with this program; a desktop that does
    // not take the entry still runs the program.
    DesktopIntegration::InstallForUser();

    App app;
    // Every argument is a document to open, as handed over by the desktop.
    const QStringList documents = QCoreApplication::arguments().mid(1);
    QTimer::singleShot(0, &app, [&app, documents] { app.Start(documents); });
    return application.exec();
}
