/*
 * Reads the update settings from the program's per-user INI file, opening it anew on each read,
 * and derives the server, the hosts an archive may come from (the server's first) and the archive
 * size bound in bytes.
 */
#include "update/UpdateSettings.h"

#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <string>

#include "model/String_Constants.h"
#include "model/UpdatePage.h"
#include "platform/Text.h"

namespace {

QVariant Value(const char* key, const QVariant& fallback)
{
    const QString name = QString::fromUtf8(String_Constants::AppName);
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, name, name);
    return settings.value(QLatin1String(key), fallback);
}

// The host of an address or of a bare host name, as URL parsing reads it.
QString HostOf(const QString& address)
{
    const QUrl url(address.contains(QLatin1String("://")) ? address : QStringLiteral("https://") + address);
    return url.isValid() ? url.host() : QString();
}

}  // namespace

QString UpdateSettings::Server()
{
    return Value(ServerKey, QString::fromUtf8(UpdatePage::DefaultServer)).toString();
}

QStringList UpdateSettings::ArchiveHosts()
{
    QStringList hosts;
    const QString server = HostOf(QString::fromStdString(UpdatePage::PageUrl(Server().toStdString())));
    if (!server.isEmpty()) hosts << server;
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    // Each entry may hold several names, split on commas and whitespace; names that yield no host
    // are dropped.
    for (const QString& entry : Value(ArchiveHostsKey, QVariant()).toStringList())
        for (const QString& name : entry.split(separators, Qt::SkipEmptyParts))
            if (const QString host = HostOf(name); !host.isEmpty()) hosts << host;
    return hosts;
}

bool UpdateSettings::IsArchiveHost(const QUrl& url)
{
    const QString host = url.host();
    const std::string name = host.toStdString();
    const QStringList hosts = ArchiveHosts();
    // An empty host matches nothing, so a URL without one is never an archive host.
    return !name.empty() && std::any_of(hosts.begin(), hosts.end(), [&](const QString& archiveHost) {
        return Text::EqualsIgnoreCase(archiveHost.toStdString(), name);
    });
}

std::int64_t UpdateSettings::MaxArchiveBytes()
{
    bool ok = false;
    std::int64_t megabytes = Value(MaxArchiveMBKey, QVariant()).toString().trimmed().toLongLong(&ok);
    // A setting that is no positive number counts as none: the default bound.
    if (!ok || megabytes <= 0) megabytes = DefaultMaxArchiveMB;
    // Clamped to INT64_MAX >> 20 megabytes, so the shift back by 20 cannot overflow; 512 gives
    // 536870912 bytes.
    megabytes = std::min(megabytes, std::numeric_limits<std::int64_t>::max() >> 20);
    return megabytes << 20;
}
