#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>
#include <QTemporaryDir>

#include "app/AppFixture.h"
#include "update/CannedHttpServer.h"
#include "update/UpdateSettings.h"
#include "update/UpdateWindow.h"

namespace {

int OpenUpdateWindows()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<UpdateWindow*>(widget)) ++count;
    return count;
}

void WaitUntilChecked()
{
    const QDeadlineTimer deadline(5000);
    while (Globals::theUpdateWindow && Globals::theUpdateWindow->IsChecking() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

TEST_F(AppFixture, CheckForUpdatesOpensOneWindowAtATime)
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    CannedHttpServer server;
    server.answers["/autoupdate/mac/Kalvon/Kalvon.html"] = {200, "<UpdateVersionInfo>17</UpdateVersionInfo>"};
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalvon"), QStringLiteral("Kalvon"))
        .setValue(QLatin1String(UpdateSettings::ServerKey), server.Base());

    Choose("MenuItem_App_CheckForUpdates");
    UpdateWindow* first = Globals::theUpdateWindow;
    ASSERT_NE(first, nullptr);
    Choose("MenuItem_App_CheckForUpdates");
    WaitUntilChecked();
    EXPECT_EQ(Globals::theUpdateWindow, first);
    EXPECT_EQ(OpenUpdateWindows(), 1);
    EXPECT_EQ(server.requests.size(), 1u);
    EXPECT_TRUE(first->isVisible());

    first->close();
    DeleteClosedWindows();
    EXPECT_EQ(OpenUpdateWindows(), 0);

    // A fresh window checks again.
    Choose("MenuItem_App_CheckForUpdates");
    ASSERT_NE(Globals::theUpdateWindow, nullptr);
    WaitUntilChecked();
    EXPECT_EQ(server.requests.size(), 2u);
    Globals::theUpdateWindow->close();
    DeleteClosedWindows();
}
