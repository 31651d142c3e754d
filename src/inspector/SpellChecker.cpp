#include "inspector/SpellChecker.h"

#include <enchant.h>

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <algorithm>
#include <utility>

#include "inspector/SpellingWords.h"

namespace {

constexpr QChar TypographicApostrophe(SpellingWords::TypographicApostrophe);

// Dictionaries spell the apostrophe as the typewriter one; a word typed with
// the typographic one is the same word.
QString ForDictionary(QStringView word)
{
    QString plain = word.toString();
    plain.replace(TypographicApostrophe, QLatin1Char('\''));
    return plain;
}

// A word whose first letter is a capital and whose others are not, as a
// word at the start of a sentence is.
bool IsCapitalised(const QString& word)
{
    const QList<uint> characters = word.toUcs4();
    if (characters.size() < 2 || !(QChar::isUpper(characters[0]) || QChar::isTitleCase(characters[0]))) return false;
    return std::none_of(characters.begin() + 1, characters.end(),
                        [](uint character) { return QChar::isUpper(character) || QChar::isTitleCase(character); });
}

// The word with its first letter changed.
QString WithFirst(const QString& word, char32_t (*change)(char32_t))
{
    if (word.isEmpty()) return word;
    const qsizetype size = word.size() > 1 && word[0].isHighSurrogate() && word[1].isLowSurrogate() ? 2 : 1;
    const char32_t first = size == 2 ? QChar::surrogateToUcs4(word[0], word[1]) : char32_t(word[0].unicode());
    const char32_t changed = change(first);
    return QString::fromUcs4(&changed, 1) + word.sliced(size);
}

// Past this many distinct words the verdicts are dropped and asked again.
constexpr qsizetype MostVerdicts = 200000;

std::shared_ptr<SpellChecker>& SharedSlot()
{
    static std::shared_ptr<SpellChecker> checker;
    return checker;
}

}  // namespace

SpellChecker::SpellChecker(const QStringList& languages)
{
    broker_ = enchant_broker_init();
    if (!broker_) return;
    for (const QString& language : languages) {
        dictionary_ = enchant_broker_request_dict(broker_, language.toUtf8().constData());
        if (dictionary_) {
            language_ = language;
            break;
        }
    }
}

SpellChecker::~SpellChecker()
{
    if (dictionary_) enchant_broker_free_dict(broker_, dictionary_);
    if (broker_) enchant_broker_free(broker_);
}

QStringList SpellChecker::UserLanguages()
{
    QStringList languages{QLocale::system().name()};
    if (!languages.contains(QStringLiteral("en_US"))) languages << QStringLiteral("en_US");
    return languages;
}

std::shared_ptr<SpellChecker> SpellChecker::Shared()
{
    std::shared_ptr<SpellChecker>& checker = SharedSlot();
    if (!checker) checker = std::make_shared<SpellChecker>(UserLanguages());
    return checker;
}

void SpellChecker::SetShared(std::shared_ptr<SpellChecker> checker)
{
    SharedSlot() = std::move(checker);
}

bool SpellChecker::IsKnown(QStringView word)
{
    if (!dictionary_ || word.isEmpty()) return true;
    // A key over the caller's characters, copied only when kept.
    const QString key = QString::fromRawData(word.data(), word.size());
    const auto kept = verdicts_.constFind(key);
    if (kept != verdicts_.constEnd()) return *kept;
    const QByteArray utf8 = ForDictionary(word).toUtf8();
    // A word the service fails on is not marked: that is no spelling fault.
    const bool known = enchant_dict_check(dictionary_, utf8.constData(), utf8.size()) <= 0;
    if (verdicts_.size() >= MostVerdicts) verdicts_.clear();
    verdicts_.insert(word.toString(), known);
    return known;
}

QStringList SpellChecker::Suggestions(const QString& word, int most)
{
    QStringList suggestions;
    if (!dictionary_ || word.isEmpty() || most <= 0) return suggestions;
    const auto offer = [&](const QString& suggestion) {
        if (suggestions.size() < most && !suggestions.contains(suggestion)) suggestions << suggestion;
    };
    // A capitalised word is as a rule a word of the dictionary misspelt at
    // the start of a sentence ("Teh"): what the dictionary suggests for its
    // lower-case form comes first, capitalised, before what it suggests for
    // the word as written, which ranks names and abbreviations higher.
    if (IsCapitalised(word)) {
        for (const QString& suggestion : DictionarySuggestions(WithFirst(word, QChar::toLower)))
            offer(WithFirst(suggestion, QChar::toTitleCase));
    }
    for (const QString& suggestion : DictionarySuggestions(word)) offer(suggestion);
    return suggestions;
}

QStringList SpellChecker::DictionarySuggestions(const QString& word)
{
    QStringList suggestions;
    const bool typographic = word.contains(TypographicApostrophe);
    const QByteArray utf8 = ForDictionary(word).toUtf8();
    size_t count = 0;
    char** found = enchant_dict_suggest(dictionary_, utf8.constData(), utf8.size(), &count);
    for (size_t i = 0; found && i < count; ++i) {
        QString suggestion = QString::fromUtf8(found[i]);
        // Offered as the user writes the apostrophe.
        if (typographic) suggestion.replace(QLatin1Char('\''), TypographicApostrophe);
        suggestions << suggestion;
    }
    if (found) enchant_dict_free_string_list(dictionary_, found);
    return suggestions;
}

void SpellChecker::AddToDictionary(const QString& word)
{
    if (!dictionary_ || word.isEmpty()) return;
    const QByteArray utf8 = ForDictionary(word).toUtf8();
    enchant_dict_add(dictionary_, utf8.constData(), utf8.size());
    Forget(word);
}

void SpellChecker::Ignore(const QString& word)
{
    if (!dictionary_ || word.isEmpty()) return;
    const QByteArray utf8 = ForDictionary(word).toUtf8();
    enchant_dict_add_to_session(dictionary_, utf8.constData(), utf8.size());
    Forget(word);
}

void SpellChecker::Forget(const QString& word)
{
    // The dictionary now knows the word in its other spellings too (another
    // letter case, the other apostrophe): those verdicts are asked again.
    const QString plain = ForDictionary(word);
    for (auto it = verdicts_.begin(); it != verdicts_.end();) {
        if (!it.value() && ForDictionary(it.key()).compare(plain, Qt::CaseInsensitive) == 0) it = verdicts_.erase(it);
        else ++it;
    }
    ++generation_;
    emit VerdictsChanged();
}
