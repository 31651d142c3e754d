#include "update/UpdateSettings.h"

#include <QSettings>

#include "model/String_Constants.h"
#include "model/UpdatePage.h"

QString UpdateSettings::Server()
{
    const QString name = QString::fromUtf8(String_Constants::AppName);
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, name, name);
    return settings.value(QLatin1String(ServerKey), QString::fromUtf8(UpdatePage::DefaultServer)).toString();
}
