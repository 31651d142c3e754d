#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "AppFixture.h"
#include "MainWindowDriver.h"
#include "app/MessageDialog.h"
#include "model/KindKeys.h"
#include "platform/qt/KeyboardReturn.h"
#include "support/qt/DamagedDocument.h"
#include "support/qt/PrivateXServer.h"
#include "support/qt/SpinUntil.h"

// The keyboard's return on the desktop's own X11 platform, with a window
// manager (openbox) that activates windows as it does for a user: each test
// runs itself again under a private X server that openbox manages, since
// the offscreen platform makes no activation of its own. The user's moves
// come as a task bar or a pager sends them to the window manager: a window
// activated (as by its title bar, a task bar or Alt+Tab), minimised,
// closed.

namespace {

// The bound of every wait: generous, it only keeps a fault from hanging the
// run on a loaded machine.
constexpr int Bound = 60000;

// The test's own connection to the X server: what a task bar says to the
// window manager, and another program's window.
class X11 {
public:
    X11() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_)) return;
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    }
    ~X11()
    {
        if (other_) xcb_destroy_window(connection_, other_);
        xcb_disconnect(connection_);
    }
    X11(const X11&) = delete;
    X11& operator=(const X11&) = delete;

    bool Connected() const { return screen_ != nullptr; }

    // As a click on its title bar, on its task bar entry or Alt+Tab: the
    // window manager activates the window, and restores it if minimised.
    void Activate(QWidget& window) { Activate(static_cast<xcb_window_t>(window.winId())); }

    // As its title bar's button or a task bar minimises it.
    void Minimise(QWidget& window)
    {
        // IconicState
        ToRoot(static_cast<xcb_window_t>(window.winId()), "WM_CHANGE_STATE", {3, 0, 0});
    }

    // Another program's window, brought in front as the user does.
    void AnotherProgramInFront()
    {
        if (!other_) {
            other_ = xcb_generate_id(connection_);
            xcb_create_window(connection_, XCB_COPY_FROM_PARENT, other_, screen_->root, 0, 0, 400, 300, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
            const char title[] = "Another program";
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, other_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                std::strlen(title), title);
            xcb_map_window(connection_, other_);
            xcb_flush(connection_);
        }
        Activate(other_);
    }

private:
    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    void Activate(xcb_window_t window)
    {
        // The source: a pager or a task bar, which the window manager
        // carries out as the user's own move.
        ToRoot(window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0});
    }

    void ToRoot(xcb_window_t window, const char* type, std::initializer_list<std::uint32_t> data)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom(type);
        int i = 0;
        for (const std::uint32_t value : data) message.data.data32[i++] = value;
        xcb_send_event(connection_, 0, screen_->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t other_ = 0;
};

// Presses a key as the user does in a window up on the screen: once the
// window shows and is active (the user's click activates it where the
// window manager did not), at the control that has the keyboard there.
// Waits without running a loop of its own, so the window may be a dialog
// whose loop is yet to start.
class PressWhenUp {
public:
    PressWhenUp(X11& x, std::function<QWidget*()> window, Qt::Key key) : x_(x), window_(std::move(window)), key_(key)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(20);
    }
    bool Pressed() const { return pressed_; }

private:
    void Tick()
    {
        if (deadline_.hasExpired()) {
            timer_.stop();
            ADD_FAILURE() << "the window to press a key in never came up";
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
            return;
        }
        QWidget* window = window_();
        if (!window || !window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed()) return;
        if (QApplication::activeWindow() != window) {
            if (!clicked_) x_.Activate(*window);
            clicked_ = true;
            return;
        }
        timer_.stop();
        pressed_ = true;
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key_);
    }

    X11& x_;
    std::function<QWidget*()> window_;
    Qt::Key key_;
    QTimer timer_;
    QDeadlineTimer deadline_{Bound};
    bool clicked_ = false;
    bool pressed_ = false;
};

class KeyboardUnderAWindowManagerTest : public AppFixture {
protected:
    // Set in the program the test runs under the window manager.
    static constexpr const char* UnderAWindowManager = "KALVON_KEYBOARD_UNDER_A_WINDOW_MANAGER";

    static bool Here() { return qEnvironmentVariableIsSet(UnderAWindowManager); }

    KeyboardUnderAWindowManagerTest()
    {
        if (!Here()) return;
        // The worksheet windows close at the end without their question.
        MessageDialog::SetHandler(
            [](QWidget*, const MessageDialog&) { return MessageDialog::Button::AlternateAction; });
        // Page Setup as a dialog of its own, which the user closes by Escape.
        ModalDialogs::SetPageSetupHandler([this](QWidget* parent, QPrinter&) {
            QDialog dialog(parent);
            dialog.resize(320, 200);
            PressWhenUp escape(
                x_, [&dialog] { return &dialog; }, Qt::Key_Escape);
            dialog.exec();
            return false;
        });
    }
    ~KeyboardUnderAWindowManagerTest() override
    {
        delete Globals::theInspectorWindow;
        for (const QPointer<MainWindow>& window : std::vector<QPointer<MainWindow>>{window_})
            if (window) window->close();
        MessageDialog::SetHandler(nullptr);
    }

    // A worksheet window with a text item, the palette open on it, gone to
    // by the user and "Week" typed into its text.
    void PaletteWithTypedText()
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ASSERT_TRUE(x_.Connected());
        app().Start({});
        window_ = Current();
        ASSERT_NE(window_, nullptr);
        MainWindowDriver::Add(*window_, KindKeys::Text);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_, Bound));
        Choose("MenuItem_View_ShowInspector");
        palette_ = Globals::theInspectorWindow;
        ASSERT_NE(palette_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(palette_, Bound));
        area_ = palette_->TextArea_Text();
        ASSERT_NO_FATAL_FAILURE(GoTo(*palette_));
        area_->setFocus();
        area_->selectAll();
        QTest::keyClicks(area_, QStringLiteral("Week"));
        ASSERT_TRUE(window_->HasPendingText());
    }

    // The user goes to the window by the window manager.
    void GoTo(QWidget& window)
    {
        x_.Activate(window);
        ASSERT_TRUE(SpinUntil([&window] { return QApplication::activeWindow() == &window; }, Bound));
    }

    // Page Setup, asked for by its key in the palette's text and closed by
    // Escape, gives the palette the keyboard back.
    void PageSetupFromThePalette()
    {
        QTest::keyClick(area_, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(Settled());
        ASSERT_EQ(QApplication::activeWindow(), palette_.data());
        ASSERT_EQ(QApplication::focusWidget(), area_.data());
    }

    // The activations a give-back caused have passed, and one of the
    // program's windows is active, or none is where awaited.
    static bool Settled(bool active = true)
    {
        return SpinUntil([active] { return KeyboardReturn::Settled() && (!active || QApplication::activeWindow()); },
                         Bound);
    }

    // The about window, opened from the active window's menu.
    QPointer<QWidget> OpenAbout()
    {
        Choose("MenuItem_App_About");
        const QPointer<QWidget> about = Globals::theAboutWindow;
        if (about && !QTest::qWaitForWindowExposed(about, Bound)) return nullptr;
        return about;
    }

    // Escape pressed in the window, once it is active.
    void EscapeIn(QWidget* window)
    {
        PressWhenUp escape(
            x_, [window] { return window; }, Qt::Key_Escape);
        ASSERT_TRUE(SpinUntil([&escape] { return escape.Pressed(); }, Bound));
    }

    // The worksheet window has the keyboard: what the user types next
    // lands there, not in the palette's text.
    void ExpectTheWorksheetToHaveTheKeyboard()
    {
        EXPECT_EQ(QApplication::activeWindow(), window_.data());
        if (QWidget* focus = QApplication::focusWidget()) {
            EXPECT_EQ(focus->window(), window_.data());
            QTest::keyClicks(focus, QStringLiteral("s"));
        }
        EXPECT_EQ(area_->toPlainText().toStdString(), "Week");
    }

    X11 x_;
    QPointer<MainWindow> window_;
    QPointer<InspectorWindow> palette_;
    QPointer<QPlainTextEdit> area_;
    QTemporaryDir folder_;
};

// After a dialog gave the palette the keyboard back, the worksheet window
// the user then goes to by the window manager is the user's, with no key or
// click in it: the about window opened there and closed, or a later start's
// refusal while another program is in front, answered, gives the keyboard
// to the worksheet, not to the palette's text.
TEST_F(KeyboardUnderAWindowManagerTest, AWindowTheUserGoesToByTheWindowManagerAfterADialogIsTheirs)
{
    if (!Here()) return RunUnderX11(UnderAWindowManager, WindowManager::Openbox);
    ASSERT_NO_FATAL_FAILURE(PaletteWithTypedText());
    const QString damaged = DamagedDocument(folder_);
    ASSERT_FALSE(damaged.isEmpty());
    struct Move {
        const char* what;
        std::function<void()> go;
    };
    const Move moves[] = {
        {"activated as by its title bar, a task bar or Alt+Tab", [this] { GoTo(*window_); }},
        {"minimised and restored",
         [this] {
             x_.Minimise(*window_);
             ASSERT_TRUE(SpinUntil([this] { return window_->isMinimized(); }, Bound));
             GoTo(*window_);
             ASSERT_FALSE(window_->isMinimized());
         }},
    };
    struct Closing {
        const char* what;
        std::function<void()> close;
    };
    const Closing closings[] = {
        {"the about window opened there and closed by Escape",
         [this] {
             const QPointer<QWidget> about = OpenAbout();
             ASSERT_TRUE(about);
             EscapeIn(about);
             DeleteClosedWindows();
             EXPECT_FALSE(about);
         }},
        {"a later start's refusal while another program is in front, answered",
         [this, &damaged] {
             x_.AnotherProgramInFront();
             ASSERT_TRUE(SpinUntil([] { return QApplication::activeWindow() == nullptr; }, Bound));
             // The program's own message box, which the user clicks and
             // answers by Return.
             const ModalMessage::Replacement::Guard shown(nullptr);
             PressWhenUp answer(
                 x_, [] { return QApplication::activeModalWidget(); }, Qt::Key_Return);
             app().OpenHandedOver({damaged});
             ASSERT_TRUE(SpinUntil([&answer] { return answer.Pressed(); }, Bound));
             EXPECT_EQ(Windows(), std::vector<MainWindow*>{window_.data()});
         }},
    };
    for (const Move& move : moves) {
        for (const Closing& closing : closings) {
            SCOPED_TRACE(std::string(move.what) + ", then " + closing.what);
            ASSERT_NO_FATAL_FAILURE(GoTo(*palette_));
            ASSERT_EQ(QApplication::focusWidget(), area_.data());
            ASSERT_NO_FATAL_FAILURE(PageSetupFromThePalette());

            ASSERT_NO_FATAL_FAILURE(move.go());
            ASSERT_NO_FATAL_FAILURE(closing.close());
            ASSERT_TRUE(Settled());
            ExpectTheWorksheetToHaveTheKeyboard();
        }
    }
}

// A small window closed while it is still the active window gives the
// keyboard to the window the user was in last: the about window opened from
// the palette, the user goes to the worksheet window and back to the about
// window, and closes it there.
TEST_F(KeyboardUnderAWindowManagerTest, ASmallWindowClosedWhileActiveGivesTheKeyboardWhereTheUserWasLast)
{
    if (!Here()) return RunUnderX11(UnderAWindowManager, WindowManager::Openbox);
    ASSERT_NO_FATAL_FAILURE(PaletteWithTypedText());
    const QPointer<QWidget> about = OpenAbout();
    ASSERT_TRUE(about);
    ASSERT_NO_FATAL_FAILURE(GoTo(*about));
    ASSERT_NO_FATAL_FAILURE(GoTo(*window_));
    ASSERT_NO_FATAL_FAILURE(GoTo(*about));

    EscapeIn(about);
    DeleteClosedWindows();
    EXPECT_FALSE(about);
    ASSERT_TRUE(Settled());
    ExpectTheWorksheetToHaveTheKeyboard();
}

// A modal dialog that the window manager never gave the activation closes
// over the worksheet window, which kept it: the palette the user then
// reaches by Alt+Tab is the user's, and the about window opened there and
// closed gives the keyboard back to it.
TEST_F(KeyboardUnderAWindowManagerTest, APaletteReachedByAltTabAfterADialogOverTheActiveWindowIsTheUsers)
{
    if (!Here()) return RunUnderX11(UnderAWindowManager, WindowManager::Openbox);
    ASSERT_NO_FATAL_FAILURE(PaletteWithTypedText());
    ASSERT_NO_FATAL_FAILURE(GoTo(*window_));
    {
        QDialog dialog(window_);
        dialog.setAttribute(Qt::WA_ShowWithoutActivating);
        dialog.setModal(true);
        dialog.resize(320, 200);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, Bound));
        dialog.close();
    }
    ASSERT_TRUE(Settled(false));

    ASSERT_NO_FATAL_FAILURE(GoTo(*palette_));
    const QPointer<QWidget> about = OpenAbout();
    ASSERT_TRUE(about);
    EscapeIn(about);
    DeleteClosedWindows();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(QApplication::activeWindow(), palette_.data());
    EXPECT_EQ(QApplication::focusWidget(), area_.data());
}

}  // namespace
