#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

struct str_enchant_broker;
struct str_enchant_dict;

// The desktop's spelling service (Enchant, over Hunspell and the other
// dictionaries the user has installed) for one language, with a verdict kept
// per distinct word. Words the user adds go into the service's personal word
// list, which other programs of the desktop share; ignored words are known
// for as long as the checker lives. Without any dictionary every word is
// known, so nothing is marked.
class SpellChecker : public QObject {
    Q_OBJECT
public:
    // Uses the first of the languages (Enchant tags such as "de_DE") for
    // which a dictionary is installed; Enchant itself falls back from a
    // region to its language ("de_AT" to a "de" dictionary).
    explicit SpellChecker(const QStringList& languages);
    ~SpellChecker() override;
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // The user's language (the system locale's name), then English.
    static QStringList UserLanguages();
    // The checker the program's text areas share, made for the user's
    // languages when first asked for.
    static std::shared_ptr<SpellChecker> Shared();
    // Replaces the shared checker (for tests and benchmarks); none makes the
    // next Shared() build a new one.
    static void SetShared(std::shared_ptr<SpellChecker> checker);

    bool HasDictionary() const { return dictionary_ != nullptr; }
    // The tag of the dictionary in use; empty without one.
    QString Language() const { return language_; }

    bool IsKnown(QStringView word);
    // The dictionary's suggestions for a word, best first, at most `most`;
    // for a capitalised word those of its lower-case form first.
    QStringList Suggestions(const QString& word, int most);
    // Into the personal word list, for good.
    void AddToDictionary(const QString& word);
    // Known until the program ends.
    void Ignore(const QString& word);

    // Raised by every change of the service's verdicts.
    int Generation() const { return generation_; }

signals:
    // A word the user added or ignored is known from now on.
    void VerdictsChanged();

private:
    // All the dictionary suggests for the word, in its order.
    QStringList DictionarySuggestions(const QString& word);
    void Forget(const QString& word);

    str_enchant_broker* broker_ = nullptr;
    str_enchant_dict* dictionary_ = nullptr;
    QString language_;
    QHash<QString, bool> verdicts_;
    int generation_ = 0;
};
