#include "app/WindowTitle.h"

#include <QStringView>

namespace {
// The toolkit's placeholder; two in a row stand for the text "[*]".
constexpr QLatin1StringView Mark("[*]");
}  // namespace

QString WindowTitle::WithModifiedMark(const QString& title)
{
    return QString(title).replace(Mark, QLatin1String("[*][*]")) + Mark;
}

QString WindowTitle::WithoutModifiedMark(const QString& windowTitle)
{
    const QStringView text(windowTitle);
    QString title;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text.sliced(i).startsWith(Mark)) {
            title += text[i++];
            continue;
        }
        // A run of placeholders: pairs are text, an odd last one is the mark.
        qsizetype run = 0;
        for (; text.sliced(i).startsWith(Mark); i += Mark.size()) ++run;
        for (qsizetype pair = 0; pair < run / 2; ++pair) title += Mark;
    }
    return title;
}
