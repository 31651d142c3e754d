#pragma once

#include <QUrl>
#include <functional>

// Web pages and files opened in the user's own applications all go
// through here, so that tests can stand in for the browser.
class ExternalUrl {
public:
    using Handler = std::function<bool(const QUrl& url)>;

    // True when the desktop took the address.
    static bool Open(const QUrl& url);
    // An empty handler brings back the desktop's.
    static void SetHandler(Handler handler);

private:
    static Handler& CurrentHandler();
};
