#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeySequence>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <utility>
#include <vector>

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

// Ctrl+W and Escape in the update window close that window alone: the
// worksheet behind it stays, and so does the program.
TEST_F(AppFixture, CloseKeysInTheUpdateWindowCloseItAlone)
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    CannedHttpServer server;
    server.answers["/autoupdate/mac/Kalvon/Kalvon.html"] = {200, "<UpdateVersionInfo>17</UpdateVersionInfo>"};
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalvon"), QStringLiteral("Kalvon"))
        .setValue(QLatin1String(UpdateSettings::ServerKey), server.Base());
    app().Start({});
    MainWindow* worksheet = Current();

    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_W, Qt::ControlModifier},
                                                              {Qt::Key_Escape, Qt::NoModifier}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        Choose("MenuItem_App_CheckForUpdates");
        WaitUntilChecked();
        const QPointer<UpdateWindow> window = Globals::theUpdateWindow;
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->isVisible());
        Press(window, key, modifiers);
        DeleteClosedWindows();
        EXPECT_FALSE(window);
        EXPECT_EQ(Globals::theUpdateWindow, nullptr);
        EXPECT_EQ(Windows(), std::vector<MainWindow*>{worksheet});
        EXPECT_TRUE(endings.empty());
    }
}
