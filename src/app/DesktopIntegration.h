#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Makes worksheet documents open with this program from the desktop: a
// desktop entry that starts it with the chosen files, and the document's
// file type. Both live in the user's own data folder and are written only
// when missing or changed.
class DesktopIntegration {
public:
    // Starts a program without a shell.
    using RunTool = std::function<void(const QString& program, const QStringList& arguments)>;

    // The MIME type of worksheet documents.
    static constexpr const char* MimeType = "application/x-kalvon";

    // Writes the entry, the file type and the icon under dataHome and, when
    // any changed, refreshes the desktop's caches with the tools found.
    // False when something could not be written; nothing of it is fatal.
    static bool Install(const QString& dataHome, const QString& executable, const RunTool& runTool);
    // The same for the running program in the user's data folder.
    static bool InstallForUser();

    // The desktop entry that starts executable with the files chosen; empty
    // when the path cannot be written into one.
    static QString DesktopEntry(const QString& executable, const QString& iconPath);
    static QString MimeTypeDefinition();
    // The path as one argument of an Exec line, quoted and escaped.
    static QString ExecArgument(const QString& path);
};
