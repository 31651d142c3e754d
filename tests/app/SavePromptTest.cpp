#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "MainWindowDriver.h"
#include "app/MessageDialog.h"
#include "model/KindKeys.h"
#include "model/String_Constants.h"

namespace {

// What the user saw when a worksheet window asked whether to save.
struct Asked {
    QPointer<QWidget> window;
    std::string title;
    std::string message;
    bool minimised = true;
    bool active = false;
};

class SavePromptTest : public AppFixture {
protected:
    SavePromptTest()
    {
        MessageDialog::SetHandler([this](QWidget* parent, const MessageDialog& dialog) {
            // The window system's answer to the activation arrives first.
            QCoreApplication::processEvents();
            asked.push_back({parent, dialog.Title, dialog.Message, parent && parent->isMinimized(),
                             parent && QApplication::activeWindow() == parent});
            return answer;
        });
    }
    ~SavePromptTest() override
    {
        answer = MessageDialog::Button::AlternateAction;
        const std::vector<MainWindow*> open = Windows();
        const std::vector<QPointer<MainWindow>> windows(open.begin(), open.end());
        for (const QPointer<MainWindow>& window : windows)
            if (window) window->close();
        MessageDialog::SetHandler(nullptr);
    }

    std::vector<Asked> asked;
    MessageDialog::Button answer = MessageDialog::Button::Cancel;
};

// The texts and the title of a real message box, closed with its escape
// button as soon as it shows.
struct Shown {
    std::string title;
    std::vector<std::string> buttons;
};

Shown ShowAndRead(const MessageDialog& dialog)
{
    Shown shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown.title = box->windowTitle().toStdString();
        // Action, alternate action, cancel.
        for (const auto role : {QMessageBox::AcceptRole, QMessageBox::DestructiveRole, QMessageBox::RejectRole})
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) == role) shown.buttons.push_back(button->text().toStdString());
        box->escapeButton()->click();
    });
    dialog.ShowModalWithin(nullptr);
    return shown;
}

}  // namespace

// Quit with a changed worksheet minimised: its window comes back and in
// front before it asks, and the question names the worksheet.
TEST_F(SavePromptTest, QuitRestoresAMinimisedChangedWorksheetAndNamesIt)
{
    app().Start({});
    QPointer<MainWindow> changed = Current();
    MainWindowDriver::Add(*changed, KindKeys::Pyramids);
    Choose("MenuItem_File_New");
    changed->showMinimized();
    ASSERT_TRUE(changed->isMinimized());

    Choose("MenuItem_App_Quit");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].window, changed);
    EXPECT_FALSE(asked[0].minimised);
    EXPECT_TRUE(asked[0].active);
    EXPECT_EQ(asked[0].title, "Untitled 1");
    EXPECT_EQ(asked[0].message, String_Constants::LclString_DoYouWantToSave());
    // Cancel keeps it open and ends the quit.
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_TRUE(endings.empty());
}

// Every button of a question has an access key of its own; the captions
// otherwise read as the program's texts.
TEST(MessageDialogButtons, EveryButtonHasItsOwnAccessKey)
{
    MessageDialog prompt;
    prompt.Title = "Week 3.klvn";
    prompt.ActionButtonCaption = String_Constants::LclString_Save();
    prompt.AlternateActionButtonVisible = true;
    prompt.AlternateActionButtonCaption = String_Constants::LclString_DoNotSave();
    prompt.CancelButtonVisible = true;
    const Shown shown = ShowAndRead(prompt);
    EXPECT_EQ(shown.title, "Week 3.klvn");
    ASSERT_EQ(shown.buttons.size(), 3u);
    EXPECT_EQ(shown.buttons[0], "&Save");
    EXPECT_EQ(shown.buttons[1], "&Don't Save");
    EXPECT_EQ(QString::fromStdString(shown.buttons[2]).remove(QLatin1Char('&')), "Cancel");
    EXPECT_NE(shown.buttons[2].find('&'), std::string::npos);

    // A letter taken goes to the next free one; an ampersand stays a text.
    MessageDialog taken;
    taken.ActionButtonCaption = "Rock & Roll";
    taken.AlternateActionButtonVisible = true;
    taken.AlternateActionButtonCaption = "Roll";
    EXPECT_EQ(ShowAndRead(taken).buttons, (std::vector<std::string>{"&Rock && Roll", "R&oll"}));
}
