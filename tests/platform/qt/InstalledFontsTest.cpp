/*
 * Checks InstalledFonts against Qt's font database. It covers the families listed, the document
 * fonts that MainWindowModel::CheckFont must accept, the look-alike families Qt resolves them to,
 * and TextMetrics' revision. The third test makes a QtTextMetrics current and sets it back to null
 * at its end.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "model/MainWindowModel.h"
#include "platform/TextMetrics.h"
#include "platform/qt/InstalledFonts.h"
#include "platform/qt/QtTextMetrics.h"

namespace {
// "P052 [urw]" is the family "P052" of one foundry.
QString Family(const QFontInfo& info)
{
    QString family = info.family();
    const auto bracket = family.indexOf(QLatin1String(" ["));
    // bracket > 0 keeps a family that begins with " [" whole instead of cutting it to nothing.
    return bracket > 0 ? family.left(bracket) : family;
}
}  // namespace

TEST(InstalledFonts, TheDocumentFontsCountAsInstalledAndDrawAsTheirLookAlikes)
{
    MainWindowModel window;
    window.FontList_Generate(InstalledFonts::Families());
    for (const QString& name : InstalledFonts::DocumentFonts()) {
        SCOPED_TRACE(name.toStdString());
        const std::string document = name.toStdString();
        // A document font counts as installed in any letter case and comes back as given; an
        // unknown name gets the fixed default.
        EXPECT_EQ(window.CheckFont(document), document);

        std::string lower = document;
        // tolower is given unsigned char values so that bytes above 127 are never passed as
        // negative numbers.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(window.CheckFont(lower), lower);

        for (bool bold : {false, true}) {
            QFont font(name);
            font.setBold(bold);
            font.setItalic(bold);
            // Plain and bold italic must each resolve to a family among the look-alikes.
            const QString resolved = Family(QFontInfo(font));
            EXPECT_TRUE(InstalledFonts::LookAlikes(name).contains(resolved, Qt::CaseInsensitive))
                << resolved.toStdString();
        }
    }
    EXPECT_EQ(window.CheckFont("No Such Font"), "Lucida Grande");
}

TEST(InstalledFonts, FamiliesAreListedOnceWithoutTheirFoundry)
{
    const auto families = InstalledFonts::Families();
    for (const auto& family : families) {
        EXPECT_EQ(family.find(" ["), std::string::npos) << family;
        EXPECT_EQ(std::count(families.begin(), families.end(), family), 1) << family;
    }
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
}

// Every worksheet window and every refresh of the palette asks for the
// fonts: what was measured in them holds until the substitutes change.
TEST(InstalledFonts, AskingForTheFontsAgainKeepsWhatWasMeasured)
{
    TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
    InstalledFonts::Families();
    // Listing the families again and reinstalling unchanged substitutions must leave the revision,
    // and so what was measured, as it was.
    const std::uint64_t measured = TextMetrics::Revision();
    InstalledFonts::Families();
    InstalledFonts::InstallSubstitutions();
    EXPECT_EQ(TextMetrics::Revision(), measured);

    const QString name = InstalledFonts::DocumentFonts().front();
    // Replacing the first document font's substitutes makes InstallSubstitutions see a change. The
    // revision moves, and the look-alikes are put back as the substitutes.
    QFont::removeSubstitutions(name);
    QFont::insertSubstitution(name, QStringLiteral("DejaVu Sans Mono"));
    InstalledFonts::InstallSubstitutions();
    EXPECT_NE(TextMetrics::Revision(), measured);
    EXPECT_EQ(QFont::substitutes(name).join(u',').toLower(), InstalledFonts::LookAlikes(name).join(u',').toLower());
    TextMetrics::SetCurrent(nullptr);
}
