/*
 * Tests for DesktopIntegration, which writes a desktop entry, a MIME type and a 256×256 icon under
 * a given data folder. ExecArgument and DesktopEntry are checked on paths that need quoting or
 * escaping. Install is checked three ways: on a fresh folder, on an unchanged second run, and
 * after the program path changes. Cache tools are reached only through the callable passed to
 * Install, so the tests record those calls rather than run the tools. A folder that cannot be
 * created, or an empty home, makes Install return false.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "app/DesktopIntegration.h"

namespace {

// Returns an empty array when the file cannot be opened, so a missing file fails the content
// checks that follow.
QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using ToolRuns = std::vector<std::pair<QString, QStringList>>;

}  // namespace

TEST(DesktopIntegration, QuotesTheProgramPathForTheExecLine)
{
    // Each pair is a program path and its expected Exec argument, as raw literals. "%" becomes
    // "%%". A quote, "$" or backquote gets two backslashes before it, and a backslash becomes
    // four. ";" and "&" pass through unchanged, and a newline yields an empty result.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/kalvon/kalvon", R"("/opt/kalvon/kalvon")"},
        {"/home/ann/My Programs/kalvon", R"("/home/ann/My Programs/kalvon")"},
        {"/tmp/100%/kalvon", R"("/tmp/100%%/kalvon")"},
        {"/tmp/a\"b/kalvon", R"("/tmp/a\\"b/kalvon")"},
        {"/tmp/$HOME/kalvon", R"("/tmp/\\$HOME/kalvon")"},
        {"/tmp/`id`/kalvon", R"("/tmp/\\`id\\`/kalvon")"},
        {"/tmp/back\\slash/kalvon", R"("/tmp/back\\\\slash/kalvon")"},
        {"/tmp/semi;colon &/kalvon", R"("/tmp/semi;colon &/kalvon")"},
        {"/tmp/new\nline/kalvon", ""},
    };
    for (const auto& [path, exec] : cases) {
        // Labels any failure in this iteration with the path being checked.
        SCOPED_TRACE(path);
        EXPECT_EQ(DesktopIntegration::ExecArgument(QString::fromUtf8(path)), QString::fromUtf8(exec));
    }
    // A path that cannot be quoted also leaves the whole entry empty.
    EXPECT_TRUE(DesktopIntegration::DesktopEntry(QStringLiteral("/tmp/new\nline/kalvon"), "/i.png").isEmpty());
}

TEST(DesktopIntegration, InstallsTheEntryAndTheDocumentTypeOnlyWhenMissingOrChanged)
{
    QTemporaryDir home;
    const QString program = QStringLiteral("/opt/Kalvon Apps/kalvon");
    ToolRuns runs;
    // Collects every tool and argument list that Install hands to the callable.
    const auto record = [&runs](const QString& tool, const QStringList& arguments) {
        runs.emplace_back(tool, arguments);
    };

    ASSERT_TRUE(DesktopIntegration::Install(home.path(), program, record));
    const QString entryPath = home.filePath("applications/kalvon.desktop");
    const QString typePath = home.filePath("mime/packages/kalvon.xml");
    const QString iconPath = home.filePath("icons/hicolor/256x256/apps/kalvon.png");
    const QByteArray entry = Read(entryPath);
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/Kalvon Apps/kalvon\" %F\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-kalvon;\n"));
    EXPECT_TRUE(entry.contains("\nIcon=" + iconPath.toUtf8() + "\n"));
    EXPECT_TRUE(entry.contains("\nName=Kalvon\n"));
    const QByteArray type = Read(typePath);
    EXPECT_TRUE(type.contains("<mime-type type=\"application/x-kalvon\">"));
    EXPECT_TRUE(type.contains("<glob pattern=\"*.klvn\"/>"));
    EXPECT_EQ(QImage(iconPath).size(), QSize(256, 256));
    // The caches are refreshed by the desktop's own tools, each folder an
    // argument of its own; tools that are missing are left out.
    for (const auto& [tool, arguments] : runs) {
        EXPECT_TRUE(tool.endsWith("update-mime-database") || tool.endsWith("update-desktop-database"))
            << tool.toStdString();
        ASSERT_EQ(arguments.size(), 1);
        EXPECT_TRUE(arguments[0] == home.filePath("mime") || arguments[0] == home.filePath("applications"));
    }

    // Nothing changed: nothing is written or refreshed.
    runs.clear();
    // The timestamp is taken before the second Install; if it still matches afterwards, the entry
    // was not rewritten.
    const QDateTime written = QFileInfo(entryPath).lastModified();
    ASSERT_TRUE(DesktopIntegration::Install(home.path(), program, record));
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(QFileInfo(entryPath).lastModified(), written);

    // A program that moved gets its entry back.
    ASSERT_TRUE(DesktopIntegration::Install(home.path(), QStringLiteral("/usr/local/bin/kalvon"), record));
    EXPECT_TRUE(Read(entryPath).contains("\nExec=\"/usr/local/bin/kalvon\" %F\n"));
    // A moved program rewrites only the entry; the MIME type file stays byte for byte the same.
    EXPECT_EQ(Read(typePath), type);
}

TEST(DesktopIntegration, AFolderThatCannotBeWrittenDoesNotStopTheProgram)
{
    QTemporaryDir home;
    // A plain file named "applications" keeps Install from creating that folder.
    QFile blocker(home.filePath("applications"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder belongs
    blocker.close();
    EXPECT_FALSE(DesktopIntegration::Install(home.path(), QStringLiteral("/opt/kalvon"), nullptr));
    // An empty home path also makes Install report failure.
    EXPECT_FALSE(DesktopIntegration::Install(QString(), QStringLiteral("/opt/kalvon"), nullptr));
}
