/*
 * Copies the help files built into the program's resources under ":/help/" into a folder on disk
 * and returns a file URL for the copied index.html. Location() picks a "help" folder under the
 * program's local data folder and passes it to Location(folder). That overload writes each name in
 * Files through WriteIfChanged. Any failure gives an empty URL.
 */
#include "app/HelpPage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Every file of the page, as built in.
const char* const Files[] = {"index.html", "style.css"};

// A resource or file that cannot be opened gives an empty array, the same as an empty file.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool WriteIfChanged(const QString& path, const QByteArray& contents)
{
    QFile existing(path);
    // An identical file is left as it is, so no write happens. An existing file that cannot be
    // read falls through to a rewrite.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == contents) return true;
    existing.close();
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(contents);
    return file.commit();
}

}  // namespace

QUrl HelpPage::Location(const QString& folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder)) return {};
    for (const char* name : Files) {
        const QByteArray contents = Contents(QStringLiteral(":/help/") + QLatin1String(name));
        // An empty resource counts as missing, so a page is never written out with an empty file.
        if (contents.isEmpty()) return {};
        if (!WriteIfChanged(QDir(folder).filePath(QLatin1String(name)), contents)) return {};
    }
    return QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("index.html")));
}

QUrl HelpPage::Location()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (data.isEmpty()) return {};
    return Location(QDir(data).filePath(QStringLiteral("help")));
}
