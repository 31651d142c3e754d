#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindowDriver.h"
#include "app/MainWindowFixture.h"
#include "inspector/ColorPicker.h"
#include "inspector/InspectorWindow.h"
#include "inspector/PopupMenu.h"
#include "model/Globals.h"
#include "model/Page.h"
#include "support/SceneTexts.h"

// Main windows as the program opens them, plus the inspector opened by its
// toggle; its remembered place and tab start from nothing, and colour
// choices are answered by the test.
class InspectorFixture : public MainWindowFixture {
protected:
    InspectorFixture()
    {
        ForgetInspectorPlace();
        ColorPicker::SetHandler([this](QWidget*, Color start, const QString& prompt) {
            pickerStarts.push_back(start);
            pickerPrompts.push_back(prompt.toStdString());
            return pickerAnswer;
        });
    }
    ~InspectorFixture() override
    {
        delete Globals::theInspectorWindow;
        DeleteClosedWindows();
        ColorPicker::SetHandler(nullptr);
        ForgetInspectorPlace();
    }

    static void ForgetInspectorPlace()
    {
        Globals::theInspectorWindowX = 0;
        Globals::theInspectorWindowY = 0;
        Globals::theInspectorWindowActiveTab = 0;
    }

    static void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    InspectorWindow& OpenInspector()
    {
        InspectorWindow::Toggle();
        return *Globals::theInspectorWindow;
    }

    static void Send(QWidget* window, QEvent::Type type)
    {
        QEvent event(type);
        QApplication::sendEvent(window, &event);
    }

    // Picks a popup row as the user does.
    static void Choose(PopupMenu* popup, const std::string& caption)
    {
        const int row = popup->findText(QString::fromStdString(caption));
        ASSERT_GE(row, 0) << caption;
        popup->setCurrentIndex(row);
    }

    static std::vector<std::string> Rows(const PopupMenu* popup)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < popup->ListCount(); ++i) rows.push_back(popup->List(i));
        return rows;
    }

    // Every text drawn on the window's pages, in drawing order.
    static std::vector<std::string> PageTexts(MainWindow& window)
    {
        std::vector<std::string> texts;
        for (const auto& page : window.Model().PagesArray) CollectTexts(*page->PageContentVectorGraphics, texts);
        return texts;
    }

    std::optional<Color> pickerAnswer;
    std::vector<Color> pickerStarts;
    std::vector<std::string> pickerPrompts;
};
