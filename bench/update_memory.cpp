// Peak memory of the update check and the update download against a server
// that sends as fast as the machine allows. Not a benchmark: it prints, per
// case, the program's size before the request (with one update window
// already opened and closed), the peak while the request ran, the bytes the
// server got rid of, the time and how the request ended.
//
//   build-bench/bench/update_memory [case ...]
//
// Cases (all when none is named):
//   error-body          the archive answered with status 500 and 1 GiB
//   oversized-archive   an archive of 1 GiB in chunks, with no announced
//                       length, beyond the 512 MiB bound
//   endless-error       the archive answered with status 500 and no end
//   page-error-body     the update page answered with status 500 and 1 GiB
//   endless-page        an update page in chunks without end
//   redirect-body       a redirect to the archive with a body of 1 GiB
//   endless-redirect    a redirect to the archive with a body without end
//   auth-error-body     the archive answered with status 401, a login asked
//                       for, and 1 GiB
//   proxy-auth-error-body  the same with status 407, a proxy's login
//   page-auth-error-body   the update page answered with status 401 and 1 GiB
//   auth-without-challenge the archive answered with status 401 without
//                       saying how to log in, and 1 GiB
// The peak is the kernel's VmHWM, reset before each case through
// /proc/self/clear_refs. A case is stopped when the program has grown by
// 3 GiB or after 5 minutes.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/Globals.h"
#include "platform/qt/ExternalUrl.h"
#include "platform/qt/ModalDialogs.h"
#include "update/StreamingHttpServer.h"
#include "update/UpdateSettings.h"
#include "update/UpdateWindow.h"

namespace {

constexpr std::int64_t MiB = 1 << 20;
constexpr std::int64_t GiB = 1024 * MiB;
constexpr std::int64_t GrowthLimit = 3 * GiB;
constexpr int CaseLimitMs = 5 * 60 * 1000;
const std::string PagePath = "/autoupdate/mac/Kalvon/Kalvon.html";

// A field of /proc/self/status in bytes.
std::int64_t Status(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
    return -1;
}

bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

struct Case {
    const char* name;
    // Whether the case measures the download (else the version check).
    bool download;
    StreamingHttpServer::Answer answer;
    bool byDefault = true;
    // A further path the answer leads to, as a redirect's target.
    std::string otherPath = {};
    StreamingHttpServer::Answer other = {};
};

std::string Outcome(const UpdateWindow* window)
{
    if (!window || !window->isVisible()) return "window closed (download complete)";
    const QLabel* shown = window->PagePanel1()->currentIndex() == UpdateWindow::MessagePage ? window->Label_Message()
                                                                                            : window->tf_Title();
    return shown->text().toStdString();
}

// Runs the event loop until done holds, the program has grown by the limit
// or the time is up; false unless done.
bool Wait(const std::function<bool()>& done, std::int64_t base, int ms, std::string& stopped)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) {
            stopped = "stopped: no end after " + std::to_string(ms / 1000) + " s";
            return false;
        }
        if (Status("VmRSS") - base > GrowthLimit) {
            stopped = "stopped: grew by more than 3 GiB";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void Run(const Case& c, StreamingHttpServer& server, const QString& chosen)
{
    const std::string archivePath = std::string("/files/") + c.name + ".zip";
    const std::string measured = c.download ? archivePath : PagePath;
    if (c.download) {
        server.Set(PagePath, {200,
                              "<UpdateVersionInfo>18</UpdateVersionInfo><UpdateName>Kalvon 2</UpdateName>"
                              "<UpdateURL>" +
                                  server.Base() + archivePath + "</UpdateURL>"});
        server.Set(archivePath, c.answer);
        if (!c.otherPath.empty()) server.Set(c.otherPath, c.other);
    } else {
        server.Set(PagePath, c.answer);
    }
    QFile::remove(chosen);
    const std::int64_t sentBefore = server.BytesSent(measured);

    std::string stopped;
    std::int64_t before = Status("VmRSS");
    if (!c.download) ResetPeak();
    QElapsedTimer clock;
    clock.start();
    QPointer<UpdateWindow> window = new UpdateWindow();
    if (!Wait([&] { return !window || !window->IsChecking(); }, before, CaseLimitMs, stopped)) {
    } else if (c.download) {
        before = Status("VmRSS");
        ResetPeak();
        clock.restart();
        window->pb_update_now()->click();
        Wait([&] { return !window || !window->IsDownloading(); }, before, CaseLimitMs, stopped);
    }
    const double seconds = static_cast<double>(clock.elapsed()) / 1000;
    const std::int64_t peak = Status("VmHWM");
    const std::int64_t sent = server.BytesSent(measured) - sentBefore;
    std::printf("%-18s before %7.1f MiB  peak %7.1f MiB  growth %7.1f MiB  server sent %8.1f MiB  %6.2f s  %s\n",
                c.name, static_cast<double>(before) / MiB, static_cast<double>(peak) / MiB,
                static_cast<double>(peak - before) / MiB, static_cast<double>(sent) / MiB, seconds,
                stopped.empty() ? Outcome(window).c_str() : stopped.c_str());
    std::fflush(stdout);
    if (window) window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    using Answer = StreamingHttpServer::Answer;
    const std::vector<Case> cases = {
        {"error-body", true, Answer{500, {}, GiB}},
        {"oversized-archive", true, Answer{200, {}, GiB, false, {}, true}},
        {"endless-error", true, Answer{500, {}, StreamingHttpServer::Endless, false}},
        {"page-error-body", false, Answer{500, {}, GiB}},
        {"endless-page", false, Answer{200, {}, StreamingHttpServer::Endless, false, {}, true}},
        {"redirect-body", true, Answer{302, {}, GiB, true, "Location: /files/small.zip\r\n"}, true, "/files/small.zip",
         Answer{200, {}, MiB}},
        {"endless-redirect", true,
         Answer{302, {}, StreamingHttpServer::Endless, false, "Location: /files/small.zip\r\n"}, true,
         "/files/small.zip", Answer{200, {}, MiB}},
        {"auth-error-body", true, Answer{401, {}, GiB, true, "WWW-Authenticate: Basic realm=\"update\"\r\n"}},
        {"proxy-auth-error-body", true, Answer{407, {}, GiB, true, "Proxy-Authenticate: Basic realm=\"proxy\"\r\n"}},
        {"page-auth-error-body", false, Answer{401, {}, GiB, true, "WWW-Authenticate: Basic realm=\"update\"\r\n"}},
        {"auth-without-challenge", true, Answer{401, {}, GiB}},
    };
    std::vector<const Case*> chosenCases;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        bool known = false;
        for (const Case& c : cases)
            if (name == c.name) chosenCases.push_back(&c), known = true;
        if (!known) {
            std::fprintf(stderr, "unknown case %s\n", argv[i]);
            return 2;
        }
    }
    if (chosenCases.empty())
        for (const Case& c : cases)
            if (c.byDefault) chosenCases.push_back(&c);

    if (!ResetPeak()) std::fprintf(stderr, "cannot reset the peak: each case's peak includes the ones before\n");

    const QTemporaryDir settingsDir;
    const QTemporaryDir folder;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    StreamingHttpServer server;
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalvon"),
                           QStringLiteral("Kalvon"));
        settings.setValue(QLatin1String(UpdateSettings::ServerKey), QString::fromStdString(server.Base()));
    }
    const QString chosen = QDir(folder.path()).filePath(QStringLiteral("Kalvon.zip"));
    ModalDialogs::SetSaveFileHandler(
        [&chosen](QWidget*, const QString&, const QString&, const QString&, const QString&) { return chosen; });
    ExternalUrl::SetHandler([](const QUrl&) { return true; });

    // The first window brings in fonts, styles and the network layer.
    {
        QPointer<UpdateWindow> first = new UpdateWindow();
        std::string stopped;
        Wait([&] { return !first || !first->IsChecking(); }, Status("VmRSS"), CaseLimitMs, stopped);
        if (first) first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const Case* c : chosenCases) Run(*c, server, chosen);

    ModalDialogs::SetSaveFileHandler(nullptr);
    ExternalUrl::SetHandler(nullptr);
    return 0;
}
