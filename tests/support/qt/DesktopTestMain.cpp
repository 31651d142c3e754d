#include <QApplication>

#include <gtest/gtest.h>

#include "document/DocumentPageCache.h"
#include "inspector/SpellChecker.h"
#include "platform/TextMetrics.h"
#include "platform/qt/QtTextMetrics.h"

int main(int argc, char** argv)
{
    // Before anything starts SQLite, as the program's main does.
    DocumentPageCache::PutInPlace();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // No test checks spelling against the dictionaries the machine has; the
    // spelling tests bring their own.
    SpellChecker::SetShared(std::make_shared<SpellChecker>(QStringList{}));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    SpellChecker::SetShared(nullptr);
    return result;
}
