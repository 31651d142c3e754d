#include "update/UpdateSettings.h"

#include <QSettings>
#include <algorithm>
#include <limits>

#include "model/String_Constants.h"
#include "model/UpdatePage.h"

namespace {

QVariant Value(const char* key, const QVariant& fallback)
{
    const QString name = QString::fromUtf8(String_Constants::AppName);
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, name, name);
    return settings.value(QLatin1String(key), fallback);
}

}  // namespace

QString UpdateSettings::Server()
{
    return Value(ServerKey, QString::fromUtf8(UpdatePage::DefaultServer)).toString();
}

std::int64_t UpdateSettings::MaxArchiveBytes()
{
    bool ok = false;
    std::int64_t megabytes = Value(MaxArchiveMBKey, QVariant()).toString().trimmed().toLongLong(&ok);
    // A setting that is no positive number counts as none.
    if (!ok || megabytes <= 0) megabytes = DefaultMaxArchiveMB;
    megabytes = std::min(megabytes, std::numeric_limits<std::int64_t>::max() >> 20);
    return megabytes << 20;
}
