#pragma once

#include <QString>
#include <QUrl>

// The help page that comes with the program. It is built into the program
// and written out where a browser can read it.
class HelpPage {
public:
    // The page's file under folder, written when missing or different;
    // an empty URL when it cannot be written.
    static QUrl Location(const QString& folder);
    // The same under the user's data folder of the program.
    static QUrl Location();
};
