#include "platform/qt/InstalledFonts.h"

#include <QFont>
#include <QFontDatabase>

#include "platform/Text.h"
#include "platform/qt/QtTextMetrics.h"

namespace {
struct LookAlike {
    const char* documentFont;
    QStringList families;
};

// Family names as fontconfig reports them for the Debian font packages
// (fonts-dejavu-core, fonts-urw-base35, tex-gyre, fonts-comic-neue).
const std::vector<LookAlike>& Table()
{
    static const std::vector<LookAlike> table = {
        {"Lucida Grande", {"DejaVu Sans"}},
        {"Helvetica Neue", {"Nimbus Sans", "TeXGyreHeros", "TeX Gyre Heros"}},
        {"Palatino", {"P052", "TeXGyrePagella", "TeX Gyre Pagella"}},
        {"Comic Sans MS", {"Comic Neue"}},
    };
    return table;
}

// "Nimbus Sans [urw]" names the family "Nimbus Sans" of one foundry.
QString WithoutFoundry(const QString& family)
{
    const auto bracket = family.indexOf(QLatin1String(" ["));
    return bracket > 0 && family.endsWith(QLatin1Char(']')) ? family.left(bracket) : family;
}

// Qt keeps substitutes in lower case.
bool SameFamilies(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    for (const auto& n : names)
        if (Text::EqualsIgnoreCase(n, name)) return true;
    return false;
}
}  // namespace

const QStringList& InstalledFonts::DocumentFonts()
{
    static const QStringList names = [] {
        QStringList list;
        for (const auto& entry : Table()) list << QString::fromLatin1(entry.documentFont);
        return list;
    }();
    return names;
}

QStringList InstalledFonts::LookAlikes(const QString& documentFont)
{
    for (const auto& entry : Table())
        if (Text::EqualsIgnoreCase(entry.documentFont, documentFont.toStdString())) return entry.families;
    return {};
}

void InstalledFonts::InstallSubstitutions()
{
    // What was measured in the fonts holds while each document font stands
    // for what it stood for: only a change makes every text measured anew
    // (every window and every refresh of the palette asks for the fonts).
    static std::vector<bool> installed(Table().size());
    bool changed = false;
    for (std::size_t i = 0; i < Table().size(); ++i) {
        const LookAlike& entry = Table()[i];
        const QString name = QString::fromLatin1(entry.documentFont);
        // Where the real font is installed it is used as it is.
        const bool real = QFontDatabase::hasFamily(name);
        changed = changed || installed[i] != real;
        installed[i] = real;
        if (real || SameFamilies(QFont::substitutes(name), entry.families)) continue;
        QFont::removeSubstitutions(name);
        QFont::insertSubstitutions(name, entry.families);
        changed = true;
    }
    if (changed) QtTextMetrics::FontsChanged();
}

std::vector<std::string> InstalledFonts::Families()
{
    InstallSubstitutions();
    std::vector<std::string> names;
    for (const auto& family : QFontDatabase::families()) {
        const std::string name = WithoutFoundry(family).toStdString();
        if (!Contains(names, name)) names.push_back(name);
    }
    for (const auto& entry : Table()) {
        if (Contains(names, entry.documentFont)) continue;
        for (const auto& lookAlike : entry.families) {
            if (QFontDatabase::hasFamily(lookAlike)) {
                names.emplace_back(entry.documentFont);
                break;
            }
        }
    }
    return names;
}
