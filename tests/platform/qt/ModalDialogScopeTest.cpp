#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/ModalDialogScope.h"
#include "support/qt/SpinUntil.h"

// With no dialog up a step runs at once. Offered while one of the program's
// dialogs is up, it runs only at the turn of the loop after the dialog's
// code has come back, after the steps that waited before it, and never once
// its context has gone.
TEST(ModalDialogScope, StepsWaitForTheProgramsDialogAndRunInTheirOrderAfterIt)
{
    QObject context;
    std::vector<std::string> ran;
    const auto step = [&ran](const char* name) { return [&ran, name] { ran.emplace_back(name); }; };

    ModalDialogScope::WhenClosed(&context, step("at once"));
    EXPECT_EQ(ran, std::vector<std::string>{"at once"});

    ran.clear();
    {
        const ModalDialogScope up;
        EXPECT_TRUE(ModalDialogScope::AnyUp());
        ModalDialogScope::WhenClosed(&context, step("first"));
        auto gone = std::make_unique<QObject>();
        ModalDialogScope::WhenClosed(gone.get(), step("gone"));
        gone.reset();
        {
            // A dialog opened from the first: the steps wait for both.
            const ModalDialogScope nested;
            ModalDialogScope::WhenClosed(&context, step("second"));
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran.empty());
    }
    EXPECT_FALSE(ModalDialogScope::AnyUp());
    // The dialog's answer is dealt with before anything that waited.
    EXPECT_TRUE(ran.empty());
    ModalDialogScope::WhenClosed(&context, step("third"));
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(SpinUntil([&ran] { return ran.size() == 3; }, 5000));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
}

// A window shown modally by other code than the program's dialogs holds the
// steps back as well, until it has closed.
TEST(ModalDialogScope, AnyModalWindowHoldsStepsBackUntilItCloses)
{
    QObject context;
    std::vector<std::string> ran;
    QDialog dialog;
    bool ranWhileUp = true;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(ModalDialogScope::AnyUp());
        ModalDialogScope::WhenClosed(&context, [&ran] { ran.emplace_back("waited"); });
        QCoreApplication::processEvents();
        ranWhileUp = !ran.empty();
        dialog.accept();
    });
    dialog.exec();
    EXPECT_FALSE(ranWhileUp);
    EXPECT_TRUE(SpinUntil([&ran] { return !ran.empty(); }, 5000));
    EXPECT_EQ(ran, std::vector<std::string>{"waited"});
    EXPECT_FALSE(ModalDialogScope::AnyUp());
}
