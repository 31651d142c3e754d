#include "platform/qt/ExternalUrl.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

namespace {

// The opener program of this desktop, none where Qt hands addresses over
// itself (another system, or a sandbox that goes through its portal).
QString Opener()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    if (QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP")) return {};
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
#else
    return {};
#endif
}

// Runs the opener as Qt would, but watches how it ends: it fails only after
// it has looked for an application, and it may wait for the browser it
// started as long as that runs.
bool Launch(const QString& program, const QUrl& url, ExternalUrl::Failure failed)
{
    // Without a parent: an opener still waiting for its browser when the
    // program ends is left running, not killed.
    auto* opener = new QProcess;
    opener->setProgram(program);
    opener->setArguments({url.toString(QUrl::FullyEncoded)});
    // What it and the browser print goes where the program's own output goes,
    // never into a pipe that could fill and stop them.
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, failed = std::move(failed)](int code, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (status == QProcess::NormalExit && code != 0 && failed) failed();
                     });
    opener->start(QIODevice::ReadOnly);
    if (!opener->waitForStarted()) {
        delete opener;
        return false;
    }
    return true;
}

}  // namespace

bool ExternalUrl::Open(const QUrl& url, Failure failed)
{
    if (!url.isValid()) return false;
    if (const Handler& handler = Replacement::Current()) return handler(url);
    if (const QString opener = Opener(); !opener.isEmpty()) return Launch(opener, url, std::move(failed));
    return QDesktopServices::openUrl(url);
}
