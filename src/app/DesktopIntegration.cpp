/*
 * Registers the program with a freedesktop-style desktop for one user. Install writes a desktop
 * entry, a MIME type definition and a 256-pixel PNG icon under a data folder, rewriting a file
 * only when its bytes differ. It then runs cache tools through the RunTool callback for what
 * changed. ExecArgument and DesktopEntry build the entry's text, and InstallForUser supplies the
 * running executable, the user's data folder and a detached launcher.
 */
#include "app/DesktopIntegration.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include "app/AppIcon.h"
#include "model/String_Constants.h"

namespace {

// Writes contents to path unless the file holds them already. Sets changed
// when it wrote.
bool WriteIfChanged(const QString& path, const QByteArray& contents, bool& changed)
{
    QFile existing(path);
    // A missing or unreadable file fails to open and falls through to the write. An equal one
    // returns true and leaves changed untouched.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == contents) return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(contents);
    if (!file.commit()) return false;
    changed = true;
    return true;
}

QByteArray IconPng()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    AppIcon::Image(256).save(&buffer, "PNG");
    return png;
}

}  // namespace

QString DesktopIntegration::ExecArgument(const QString& path)
{
    // Control characters have no form in an Exec line.
    for (QChar c : path)
        if (c.category() == QChar::Other_Control) return {};
    // Inside double quotes the Exec syntax escapes these four with a
    // backslash; "%" starts a field code and is doubled.
    QString quoted;
    // For example, the path /a"b%c becomes /a\"b%%c here and /a\\"b%%c after the doubling below,
    // before the quotes are added.
    for (QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%')) quoted += QLatin1Char('%');
        quoted += c;
    }
    // The value of the key is a string, whose own escape doubles every
    // backslash once more.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString DesktopIntegration::DesktopEntry(const QString& executable, const QString& iconPath)
{
    const QString exec = ExecArgument(executable);
    if (exec.isEmpty()) return {};
    QString icon;
    for (QChar c : iconPath)
        if (c.category() == QChar::Other_Control) return {};
    icon = iconPath;
    // The Icon value is a plain string, not an Exec argument, so only backslashes are escaped and
    // no quotes are added.
    icon.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // The multi-argument arg fills all five markers in one pass, so a doubled percent sign from
    // the path is not read as a marker; %F stays for the chosen files.
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Version=1.0\n"
               "Name=%1\n"
               "Comment=%2\n"
               "Exec=%3 %F\n"
               "Icon=%4\n"
               "Terminal=false\n"
               "MimeType=%5;\n"
               "Categories=Education;Office;\n")
        .arg(QString::fromUtf8(String_Constants::AppName), QString::fromUtf8(String_Constants::DesktopEntryComment),
             exec, icon, QLatin1String(MimeType));
}

QString DesktopIntegration::MimeTypeDefinition()
{
    // Files matching the .klvn glob are declared a subclass of the SQLite type, and the comment is
    // escaped for XML.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>%2</comment>\n"
               "    <sub-class-of type=\"application/vnd.sqlite3\"/>\n"
               "    <glob pattern=\"*.klvn\"/>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(QLatin1String(MimeType), QString::fromUtf8(String_Constants::WorksheetTypeComment).toHtmlEscaped());
}

bool DesktopIntegration::Install(const QString& dataHome, const QString& executable, const RunTool& runTool)
{
    if (dataHome.isEmpty() || executable.isEmpty()) return false;
    const QDir data(dataHome);
    const QString applications = data.filePath(QStringLiteral("applications"));
    const QString mime = data.filePath(QStringLiteral("mime"));
    const QString iconPath = data.filePath(QStringLiteral("icons/hicolor/256x256/apps/kalvon.png"));

    const QString entry = DesktopEntry(QFileInfo(executable).absoluteFilePath(), iconPath);
    if (entry.isEmpty()) return false;

    bool entryChanged = false;
    bool typeChanged = false;
    // Each write sits before its &&, so all three are tried even after a failure. The icon shares
    // entryChanged with the entry.
    bool written = WriteIfChanged(iconPath, IconPng(), entryChanged);
    written = WriteIfChanged(QDir(applications).filePath(QStringLiteral("kalvon.desktop")), entry.toUtf8(),
                             entryChanged) &&
              written;
    written = WriteIfChanged(QDir(mime).filePath(QStringLiteral("packages/kalvon.xml")), MimeTypeDefinition().toUtf8(),
                             typeChanged) &&
              written;

    if (runTool) {
        // The MIME cache is rebuilt only when the type file changed; the desktop cache also when
        // the entry or icon changed.
        if (typeChanged) {
            const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
            if (!tool.isEmpty()) runTool(tool, {mime});
        }
        if (entryChanged || typeChanged) {
            const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
            if (!tool.isEmpty()) runTool(tool, {applications});
        }
    }
    // The result reports only the writes: a missing tool is skipped, and tool runs are not
    // checked.
    return written;
}

bool DesktopIntegration::InstallForUser()
{
    // An empty location makes Install return false.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return Install(
        dataHome, QCoreApplication::applicationFilePath(),
        [](const QString& program, const QStringList& arguments) { QProcess::startDetached(program, arguments); });
}
