#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "inspector/SpellChecker.h"

// The tests' own dictionaries (tests/data/spelling: English, and a few
// German words) in a scratch Enchant folder, which also takes the personal
// word list; Enchant reads Hunspell dictionaries from the folder's
// "hunspell" before the machine's, and its ordering file there asks
// Hunspell alone. A program started meanwhile inherits the folder.
class TestDictionary {
public:
    TestDictionary()
    {
        const QString hunspell = folder_.path() + QStringLiteral("/hunspell");
        QDir().mkpath(hunspell);
        const QDir data(QStringLiteral(KALVON_TEST_DATA "/spelling"));
        for (const QString& file : data.entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(data.filePath(file), hunspell + QLatin1Char('/') + file));
        QFile ordering(folder_.path() + QStringLiteral("/enchant.ordering"));
        EXPECT_TRUE(ordering.open(QIODevice::WriteOnly));
        ordering.write("*:hunspell\nen:hunspell\nen_US:hunspell\n");
        ordering.close();
        hadFolder_ = qEnvironmentVariableIsSet("ENCHANT_CONFIG_DIR");
        savedFolder_ = qgetenv("ENCHANT_CONFIG_DIR");
        qputenv("ENCHANT_CONFIG_DIR", QFile::encodeName(folder_.path()));
    }
    ~TestDictionary()
    {
        if (hadFolder_) qputenv("ENCHANT_CONFIG_DIR", savedFolder_);
        else qunsetenv("ENCHANT_CONFIG_DIR");
    }
    TestDictionary(const TestDictionary&) = delete;
    TestDictionary& operator=(const TestDictionary&) = delete;

    // A checker of its own, as a new start of the program would have.
    static std::shared_ptr<SpellChecker> NewChecker()
    {
        return std::make_shared<SpellChecker>(QStringList{QStringLiteral("en_US")});
    }

    // The personal word list's words.
    QStringList PersonalWords() const
    {
        QFile list(folder_.path() + QStringLiteral("/en_US.dic"));
        if (!list.open(QIODevice::ReadOnly)) return {};
        QStringList words;
        for (const QByteArray& line : list.readAll().split('\n'))
            if (!line.isEmpty() && !line.startsWith('#')) words << QString::fromUtf8(line);
        return words;
    }

private:
    QTemporaryDir folder_;
    bool hadFolder_ = false;
    QByteArray savedFolder_;
};
