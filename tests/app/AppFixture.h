#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AboutWindow.h"
#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/MainWindow.h"
#include "app/ModalMessage.h"
#include "inspector/InspectorWindow.h"
#include "model/Globals.h"
#include "platform/Random.h"
#include "platform/qt/ExternalUrl.h"
#include "platform/qt/ModalDialogs.h"
#include "support/GlobalRandomScope.h"
#include "update/UpdateWindow.h"

// A running application for one test: fresh globals, recorded messages,
// file dialogs that answer from a list, a recorded browser and a recorded
// end instead of the real one. Every window is gone afterwards, the palette
// and the small windows too, and the program's one menu bar, which outlives
// the test, shows its items as it showed them before.
class AppFixture : public ::testing::Test {
protected:
    AppFixture()
    {
        QStandardPaths::setTestModeEnabled(true);
        Globals::theCurrentMainWindow = nullptr;
        Globals::theCurrentMainWindowCount = 0;
        ModalMessage::SetHandler([this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
        ModalDialogs::SetOpenFileHandler([this](QWidget*, const QString& filter) {
            openFilters.push_back(filter);
            return openAnswer;
        });
        ModalDialogs::SetPageSetupHandler([](QWidget*, QPrinter&) { return false; });
        ModalDialogs::SetPrintHandler([](QWidget*, QPrinter&, std::int64_t) { return false; });
        ExternalUrl::SetHandler([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        barAsFound_ = BarItems();
        app_ = std::make_unique<App>();
        app_->EndApplication = [this](int code) { endings.push_back(code); };
    }

    ~AppFixture() override
    {
        // The palette goes first: a text typed in it would make each
        // worksheet window ask before it closes.
        delete Globals::theInspectorWindow;
        std::vector<QPointer<QWidget>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<AboutWindow*>(widget) || qobject_cast<UpdateWindow*>(widget) ||
                qobject_cast<MainWindow*>(widget))
                windows.emplace_back(widget);
        for (const QPointer<QWidget>& window : windows)
            if (window) window->close();
        // Windows that never closed (a test's refusal) go as well.
        for (const QPointer<QWidget>& window : windows)
            if (window && qobject_cast<MainWindow*>(window)) delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
        for (const ItemShown& shown : barAsFound_) {
            if (!shown.item) continue;
            shown.item->setProperty(CaptionProperty, shown.caption);
            shown.item->setText(shown.text);
            shown.item->setEnabled(shown.enabled);
            shown.item->setCheckable(shown.checkable);
            shown.item->setChecked(shown.checked);
            shown.item->setVisible(shown.visible);
        }
        ModalMessage::SetHandler(nullptr);
        ModalDialogs::SetOpenFileHandler(nullptr);
        ModalDialogs::SetPageSetupHandler(nullptr);
        ModalDialogs::SetPrintHandler(nullptr);
        ExternalUrl::SetHandler(nullptr);
        Globals::theCurrentMainWindow = nullptr;
        Globals::theCurrentMainWindowCount = 0;
    }

    App& app() { return *app_; }

    // Chooses the menu item as the user does: the menu opens, which brings
    // its items up to date, and a disabled item does nothing.
    void Choose(const char* item)
    {
        QAction* action = MainMenuBar::Instance().Item(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        for (QObject* menu : action->associatedObjects())
            if (auto* popup = qobject_cast<QMenu*>(menu)) emit popup->aboutToShow();
        action->trigger();
    }

    // Keys as the desktop delivers them: to the focused control of the
    // active window, shortcuts first.
    static void Press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::setActiveWindow(window);
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, key, modifiers);
    }

    static std::vector<MainWindow*> Windows() { return MainWindow::OpenWindows(); }

    // Ctrl+W and Escape, each pressed in the small window of its own that
    // `open` opens and returns (the about or the update window), close that
    // window alone: `held` (what holds it) is cleared, the worksheet windows
    // stay and the program runs on. Call it with ASSERT_NO_FATAL_FAILURE.
    void ExpectCloseKeysCloseItAlone(const std::function<QWidget*()>& open, const std::function<QWidget*()>& held)
    {
        const std::vector<MainWindow*> worksheets = Windows();
        const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_W, Qt::ControlModifier},
                                                                  {Qt::Key_Escape, Qt::NoModifier}};
        for (const auto& [key, modifiers] : keys) {
            SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
            const QPointer<QWidget> window = open();
            ASSERT_TRUE(window);
            ASSERT_TRUE(window->isVisible());
            Press(window, key, modifiers);
            DeleteClosedWindows();
            EXPECT_FALSE(window);
            EXPECT_EQ(held(), nullptr);
            EXPECT_EQ(Windows(), worksheets);
            for (MainWindow* worksheet : worksheets) EXPECT_TRUE(worksheet->isVisible());
            EXPECT_TRUE(endings.empty());
        }
    }

    static MainWindow* Current() { return MainWindow::FromModel(Globals::theCurrentMainWindow); }

    static std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        for (MainWindow* window : MainWindow::OpenWindows()) titles.push_back(window->Title().toStdString());
        return titles;
    }

    // The window menu's items after its fixed ones.
    static std::vector<QAction*> WindowEntries()
    {
        std::vector<QAction*> entries;
        const QList<QAction*> items = MainMenuBar::Instance().Child(QStringLiteral("WindowMenu"))->actions();
        for (qsizetype i = 2; i < items.size(); ++i) entries.push_back(items[i]);
        return entries;
    }

    // The entries' captions as they read, without their access keys.
    static std::vector<std::string> EntryTexts()
    {
        std::vector<std::string> texts;
        for (QAction* entry : WindowEntries()) texts.push_back(Readable(entry->text()));
        return texts;
    }

    // A shown caption as it reads: the access key's marker gone, a doubled
    // ampersand one.
    static std::string Readable(const QString& caption)
    {
        QString text;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) ++i;
            text += caption.at(i);
        }
        return text.toStdString();
    }

    // Windows are deleted after they closed, at the next turn of the loop.
    static void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    GlobalRandomScope random_{std::make_unique<Random>(20240611)};
    std::vector<std::string> messages;
    std::vector<QString> openFilters;
    QString openAnswer;
    std::vector<QUrl> opened;
    std::vector<int> endings;

private:
    // What a menu item of the bar shows; the caption as set, before its
    // access key was given, is kept where AccessKeys keeps it.
    static constexpr const char* CaptionProperty = "Caption";
    struct ItemShown {
        QPointer<QAction> item;
        QString text;
        QVariant caption;
        bool enabled;
        bool checkable;
        bool checked;
        bool visible;
    };
    static std::vector<ItemShown> BarItems()
    {
        std::vector<ItemShown> items;
        for (QAction* title : MainMenuBar::Instance().actions()) {
            QList<QAction*> shown = {title};
            if (title->menu()) shown += title->menu()->actions();
            for (QAction* item : shown)
                items.push_back({item, item->text(), item->property(CaptionProperty), item->isEnabled(),
                                 item->isCheckable(), item->isChecked(), item->isVisible()});
        }
        return items;
    }

    std::vector<ItemShown> barAsFound_;
    std::unique_ptr<App> app_;
};
