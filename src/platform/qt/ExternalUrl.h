#pragma once

#include <QUrl>
#include <functional>

// Web pages and files opened in the user's own applications all go
// through here, so that tests can stand in for the browser.
class ExternalUrl {
public:
    using Handler = std::function<bool(const QUrl& url)>;
    using Failure = std::function<void()>;

    // True when the desktop took the address. Where the desktop hands it to
    // an opener program (xdg-open), that program may still find nothing to
    // show it with; failed runs when it ends so.
    static bool Open(const QUrl& url, Failure failed = {});
    // An empty handler brings back the desktop's.
    static void SetHandler(Handler handler);

private:
    static Handler& CurrentHandler();
};
