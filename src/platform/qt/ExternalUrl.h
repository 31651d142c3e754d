#pragma once

#include <QUrl>
#include <functional>
#include <utility>

#include "platform/Replaceable.h"

// Web pages and files opened in the user's own applications all go
// through here, so that tests can stand in for the browser.
class ExternalUrl {
public:
    using Replacement = Replaceable<ExternalUrl, bool(const QUrl& url)>;
    using Handler = Replacement::Handler;
    using Failure = std::function<void()>;

    // True when the desktop took the address. Where the desktop hands it to
    // an opener program (xdg-open), that program may still find nothing to
    // show it with; failed runs when it ends so.
    static bool Open(const QUrl& url, Failure failed = {});
    // An empty handler brings back the desktop's; a Replacement::Guard sets one
    // for a scope.
    static void SetHandler(Handler handler) { Replacement::Set(std::move(handler)); }
};
