#include "platform/qt/ExternalUrl.h"

#include <QDesktopServices>
#include <utility>

ExternalUrl::Handler& ExternalUrl::CurrentHandler()
{
    static Handler handler;
    return handler;
}

void ExternalUrl::SetHandler(Handler handler)
{
    CurrentHandler() = std::move(handler);
}

bool ExternalUrl::Open(const QUrl& url)
{
    if (!url.isValid()) return false;
    if (const Handler& handler = CurrentHandler()) return handler(url);
    return QDesktopServices::openUrl(url);
}
