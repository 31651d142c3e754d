#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>

#include "support/qt/EndsWithTest.h"

// What a test that runs itself again under a private X server asks of it.
enum class WindowManager { None, Openbox };

// Runs the test that calls it again in a program of its own, under a private
// X server (Xvfb) on the first free display, with the environment variable
// `marker` set and the desktop's X11 platform, and passes if it passes
// there. With WindowManager::Openbox, openbox manages that display first,
// and the test is skipped (GTEST_SKIP, with the reason) where Xvfb or
// openbox cannot start; without one, a server that cannot start fails it.
// The caller returns right after it.
inline void RunUnderX11(const char* marker, WindowManager manager = WindowManager::None)
{
    const bool skipWithoutServer = manager != WindowManager::None;
    // A private X server, on the first free display it finds, which it
    // names on its output once it takes connections.
    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    EndWithTheTest(server);
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    if (!server.waitForStarted()) {
        if (skipWithoutServer) GTEST_SKIP() << "Xvfb does not start (tools/install-deps.sh installs it)";
        FAIL() << "Xvfb (tools/install-deps.sh installs it)";
    }
    // The bounds only keep a fault from hanging the run.
    while (!server.canReadLine()) {
        if (server.waitForReadyRead(60000)) continue;
        const std::string why = server.readAllStandardError().toStdString();
        if (skipWithoutServer) GTEST_SKIP() << "Xvfb names no display: " << why;
        FAIL() << why;
    }
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QLatin1String(marker), QStringLiteral("1"));
    // A run dealt out in shards would leave the one test to another.
    for (const char* shard : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(QLatin1String(shard));

    // The window manager says it is ready by the command it runs once it
    // manages the display.
    QProcess windowManager;
    if (manager == WindowManager::Openbox) {
        QProcessEnvironment managing = environment;
        // Its own settings and the desktop's session stay out of the test.
        managing.remove(QStringLiteral("SESSION_MANAGER"));
        windowManager.setProcessEnvironment(managing);
        windowManager.setProcessChannelMode(QProcess::SeparateChannels);
        EndWithTheTest(windowManager);
        windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                                                        QStringLiteral("echo openbox-manages-the-display")});
        if (!windowManager.waitForStarted())
            GTEST_SKIP() << "openbox does not start (tools/install-deps.sh installs it)";
        QByteArray said;
        while (!said.contains("openbox-manages-the-display")) {
            if (!windowManager.waitForReadyRead(60000))
                GTEST_SKIP() << "openbox does not manage the display: "
                             << windowManager.readAllStandardError().toStdString();
            said += windowManager.readAllStandardOutput();
        }
    }

    // Under the sanitizers: libraries of the X11 platform trip them on their
    // own memory (xkbcommon reads a string to a length past its end as it
    // connects; D-Bus never frees a buffer); the offscreen tests check our
    // code for both.
    QStringList sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS")).split(u':', Qt::SkipEmptyParts);
    sanitizer << QStringLiteral("strict_string_checks=0") << QStringLiteral("detect_leaks=0");
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer.join(u':'));
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    EndWithTheTest(program);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    const bool finished = program.waitForFinished(180000);
    if (manager == WindowManager::Openbox) {
        windowManager.terminate();
        windowManager.waitForFinished();
    }
    server.terminate();
    server.waitForFinished();
    const std::string output = program.readAll().toStdString();
    ASSERT_TRUE(finished) << output;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(program.exitCode(), 0) << output;
    // A test skipped or filtered away there passes nothing here.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
