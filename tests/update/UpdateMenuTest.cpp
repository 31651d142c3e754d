/*
 * Checks the menu item that checks for updates in the running program against a canned server on
 * this machine. OfferingServer points the user settings at a scratch folder and names its server
 * there. WaitUntilChecked spins the event loop until the one window's check ends, and
 * OpenUpdateWindows counts update windows among all top-level widgets, hidden ones included.
 * Choosing the item again while a window is open must reuse it and its single request; only after
 * that window is closed and deleted does a later choice make a fresh window that asks again.
 */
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
    // Gives up silently after 5 s, or returns at once when no window exists; the request counts
    // checked afterwards catch a check that never ended.
    while (Globals::theUpdateWindow && Globals::theUpdateWindow->IsChecking() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// An update server that offers version 17, named by the settings of a
// scratch folder for as long as it lives.
struct OfferingServer {
    QTemporaryDir settings;
    CannedHttpServer server;

    OfferingServer()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        // 17 is the version UpdateWindowTest's cases treat as the same release, so each check here
        // ends on the message page.
        server.answers["/autoupdate/mac/Kalvon/Kalvon.html"] = {200, "<UpdateVersionInfo>17</UpdateVersionInfo>"};
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalvon"), QStringLiteral("Kalvon"))
            .setValue(QLatin1String(UpdateSettings::ServerKey), server.Base());
    }
};

}  // namespace

TEST_F(AppFixture, CheckForUpdatesOpensOneWindowAtATime)
{
    OfferingServer offering;
    CannedHttpServer& server = offering.server;

    Choose("MenuItem_App_CheckForUpdates");
    UpdateWindow* first = Globals::theUpdateWindow;
    ASSERT_NE(first, nullptr);
    // The second choice may come while the first check still runs, so the test sees both reuse of
    // the window and a single request.
    Choose("MenuItem_App_CheckForUpdates");
    WaitUntilChecked();
    EXPECT_EQ(Globals::theUpdateWindow, first);
    EXPECT_EQ(OpenUpdateWindows(), 1);
    EXPECT_EQ(server.requests.size(), 1u);
    EXPECT_TRUE(first->isVisible());

    first->close();
    // A closed window goes only when its deferred delete runs; until then OpenUpdateWindows would
    // still count it.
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
    OfferingServer offering;
    app().Start({});
    ASSERT_NO_FATAL_FAILURE(ExpectCloseKeysCloseItAlone(
        [this]() -> QWidget* {
            Choose("MenuItem_App_CheckForUpdates");
            WaitUntilChecked();
            return Globals::theUpdateWindow;
        },
        [] { return static_cast<QWidget*>(Globals::theUpdateWindow); }));
}
