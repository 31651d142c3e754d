/*
 * Test base that resets the main-window globals, sends message boxes and questions to handlers
 * that record them, and owns every window a test opens. Because the fixture owns the windows, they
 * are destroyed before the handlers and the globals are reset. Tests open windows through
 * OpenWindow and may drop one early with Destroy.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "app/ModalMessage.h"
#include "model/Globals.h"
#include "platform/Random.h"
#include "support/GlobalRandomScope.h"

// Fresh globals, a seeded random source, recorded message boxes and recorded
// questions (answered "Don't Save" unless a test says otherwise) for each
// test; windows open as the program opens a new worksheet.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture()
    {
        Globals::theCurrentMainWindow = nullptr;
        Globals::theCurrentMainWindowCount = 0;
        ModalMessage::SetHandler([this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
        MessageDialog::SetHandler([this](QWidget*, const MessageDialog& dialog) {
            questions.push_back(dialog.Message);
            return questionAnswer;
        });
    }
    ~MainWindowFixture() override
    {
        // Windows are destroyed first, while the handlers that capture this are still set; the
        // globals are reset afterwards, so the next test starts from nullptr and 0.
        windows_.clear();
        ModalMessage::SetHandler(nullptr);
        MessageDialog::SetHandler(nullptr);
        Globals::theCurrentMainWindow = nullptr;
        Globals::theCurrentMainWindowCount = 0;
    }

    MainWindow& OpenWindow()
    {
        windows_.push_back(std::make_unique<MainWindow>());
        MainWindow& window = *windows_.back();
        window.show();
        // Delivers the events queued by show before the page settings are initialised.
        QCoreApplication::sendPostedEvents();
        window.InitializeDefaultPageSettings();
        // The reference stays valid until Destroy or the end of the fixture, because the window
        // lives on the heap and not in the vector.
        return window;
    }

    // Lets a pending resize settle: its single-shot timer fires.
    static void WaitUntilSettled(MainWindow& window)
    {
        QElapsedTimer waited;
        waited.start();
        // Gives up after 5000 ms without failing; each processEvents pass runs for at most 20 ms.
        while (window.ResizeSettledTimer()->isActive() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    void Destroy(MainWindow& window)
    {
        // Only the first match is erased; a window that is not found leaves the list unchanged.
        for (auto it = windows_.begin(); it != windows_.end(); ++it)
            if (it->get() == &window) {
                windows_.erase(it);
                return;
            }
    }

    // A fixed seed makes the random source repeat the same values on every run.
    GlobalRandomScope random_{std::make_unique<Random>(20240611)};
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    MessageDialog::Button questionAnswer = MessageDialog::Button::AlternateAction;

private:
    std::vector<std::unique_ptr<MainWindow>> windows_;
};
