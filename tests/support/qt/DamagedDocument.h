#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A file in folder that begins as a database and holds nothing SQLite can
// read, which an opening refuses; empty where it could not be written.
inline QString DamagedDocument(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("damaged.klvn"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(4080, '\x5a'));
    return path;
}
