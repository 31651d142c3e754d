#pragma once

#include <string>
#include <vector>

#include <QStringList>

// The fonts of this desktop. Documents name the fonts of the platform they
// were made on ("Lucida Grande", "Helvetica Neue", "Palatino", "Comic Sans
// MS"); each is drawn with a freely licensed look-alike and counts as
// installed when one of its look-alikes is.
class InstalledFonts {
public:
    // Maps the document fonts to their look-alikes for every QFont of the
    // program. Safe to call more than once.
    static void InstallSubstitutions();

    // Installed family names in the platform's order, each once and without
    // its foundry, followed by the document fonts that a look-alike stands
    // in for. Installs the substitutions first.
    static std::vector<std::string> Families();

    // The look-alikes of a document font, best first; empty for other names.
    static QStringList LookAlikes(const QString& documentFont);
    static const QStringList& DocumentFonts();
};
