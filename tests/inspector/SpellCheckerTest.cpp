#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QString>
#include <string>
#include <vector>

#include "TestDictionary.h"
#include "inspector/SpellChecker.h"

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

TEST(SpellChecker, TakesTheFirstLanguageWithADictionary)
{
    TestDictionary dictionary;
    SpellChecker checker({QStringLiteral("zz_ZZ"), QStringLiteral("en_US")});
    EXPECT_TRUE(checker.HasDictionary());
    EXPECT_EQ(checker.Language(), "en_US");
    // A region without a dictionary of its own takes its language's.
    SpellChecker region({QStringLiteral("en_ZZ")});
    EXPECT_TRUE(region.HasDictionary());
    EXPECT_TRUE(region.IsKnown(U("Grüße")));
}

TEST(SpellChecker, WithoutAnyDictionaryKnowsEveryWordAndSuggestsNothing)
{
    TestDictionary dictionary;
    SpellChecker checker({QStringLiteral("zz_ZZ")});
    EXPECT_FALSE(checker.HasDictionary());
    EXPECT_TRUE(checker.Language().isEmpty());
    EXPECT_TRUE(checker.IsKnown(u"wrold"));
    EXPECT_TRUE(checker.Suggestions(QStringLiteral("wrold"), 5).isEmpty());
    checker.AddToDictionary(QStringLiteral("wrold"));
    checker.Ignore(QStringLiteral("wrold"));
    EXPECT_TRUE(dictionary.PersonalWords().isEmpty());
}

TEST(SpellChecker, KnowsTheDictionarysWordsInEitherApostrophe)
{
    TestDictionary dictionary;
    const auto checker = TestDictionary::NewChecker();
    ASSERT_TRUE(checker->HasDictionary());
    for (const char* known : {"hello", "Hello", "don't", "don’t", "café", "Grüße"}) {
        EXPECT_TRUE(checker->IsKnown(U(known))) << known;
        EXPECT_TRUE(checker->IsKnown(U(known))) << known << " (kept)";
    }
    for (const char* unknown : {"helo", "dont", "cafe", "Grusse", "kalvon"}) {
        EXPECT_FALSE(checker->IsKnown(U(unknown))) << unknown;
        EXPECT_FALSE(checker->IsKnown(U(unknown))) << unknown << " (kept)";
    }
}

TEST(SpellChecker, SuggestsAHandfulBestFirstInTheUsersApostrophe)
{
    TestDictionary dictionary;
    const auto checker = TestDictionary::NewChecker();
    EXPECT_EQ(checker->Suggestions(QStringLiteral("wrold"), 5).value(0), "world");
    EXPECT_EQ(checker->Suggestions(QStringLiteral("helo"), 5).value(0), "hello");
    EXPECT_EQ(checker->Suggestions(U("do'nt"), 5).value(0), "don't");
    EXPECT_EQ(checker->Suggestions(U("do’nt"), 5).value(0), U("don’t"));
    EXPECT_EQ(checker->Suggestions(QStringLiteral("wrold"), 1), QStringList{QStringLiteral("world")});
    EXPECT_TRUE(checker->Suggestions(QStringLiteral("qqqqqqqq"), 5).isEmpty());
}

// Added words go into the personal word list in the service's folder, which
// the next start reads; ignored ones are known until the program ends.
TEST(SpellChecker, AddedWordsAreKeptIgnoredOnesOnlyForTheSession)
{
    TestDictionary dictionary;
    const auto checker = TestDictionary::NewChecker();
    QSignalSpy changes(checker.get(), &SpellChecker::VerdictsChanged);
    EXPECT_FALSE(checker->IsKnown(u"Kalvon"));
    EXPECT_FALSE(checker->IsKnown(u"KALVON"));
    EXPECT_FALSE(checker->IsKnown(u"wrold"));
    const int generation = checker->Generation();

    checker->AddToDictionary(QStringLiteral("Kalvon"));
    checker->Ignore(QStringLiteral("wrold"));
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(checker->Generation(), generation + 2);
    EXPECT_TRUE(checker->IsKnown(u"Kalvon"));
    EXPECT_TRUE(checker->IsKnown(u"KALVON"));
    EXPECT_TRUE(checker->IsKnown(u"wrold"));
    EXPECT_EQ(dictionary.PersonalWords(), QStringList{QStringLiteral("Kalvon")});

    const auto nextStart = TestDictionary::NewChecker();
    EXPECT_TRUE(nextStart->IsKnown(u"Kalvon"));
    EXPECT_FALSE(nextStart->IsKnown(u"wrold"));
}

// A capitalised word, as at the start of a sentence, is offered what the
// dictionary suggests for its lower-case form first, capitalised, then what
// it suggests for the word as written, without repeats: "Teh" is "The"
// before the abbreviations "Te" and "Th".
TEST(SpellChecker, OffersACapitalisedWordItsLowerCaseFormsSuggestionsFirst)
{
    TestDictionary dictionary;
    const auto checker = TestDictionary::NewChecker();
    const auto suggested = [&](const char* word, int most) {
        std::vector<std::string> words;
        for (const QString& suggestion : checker->Suggestions(U(word), most)) words.push_back(suggestion.toStdString());
        return words;
    };
    EXPECT_EQ(suggested("Teh", 5), (std::vector<std::string>{"The", "Te", "Th"}));
    EXPECT_EQ(suggested("Teh", 1), std::vector<std::string>{"The"});
    EXPECT_EQ(suggested("Wrold", 5), std::vector<std::string>{"World"});
    EXPECT_EQ(suggested("Do’nt", 5), std::vector<std::string>{"Don’t"});
    // Words not capitalised keep the dictionary's order, those in capitals
    // only too.
    EXPECT_EQ(suggested("teh", 5), std::vector<std::string>{"the"});
    EXPECT_EQ(suggested("TEH", 5), (std::vector<std::string>{"THE", "TE", "TH"}));
}
