#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <string>

#include "InspectorFixture.h"
#include "model/KindKeys.h"

using namespace MainWindowDriver;

namespace {

struct EditingKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* after;  // the area's text after the key
};

// From "Write the numbers" with the cursor at its end and nothing selected,
// one after another. None brings anything from the clipboard.
const EditingKey KeysWithNothingToPaste[] = {
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, "Write the numbers"},
    {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, "Write the numbers"},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, "Write the numbers"},
    {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, "Write the numbers"},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, "Write the numbers"},
    {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, "Write the numbers"},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "Write the number"},
    {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "Write the numbers"},
    {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Write the number"},
    {"Home", Qt::Key_Home, Qt::NoModifier, "Write the number"},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, "rite the number"},
    {"w", Qt::Key_W, Qt::NoModifier, "write the number"},
    {"Return", Qt::Key_Return, Qt::NoModifier, "w\nrite the number"},
    {"Ctrl+Z again", Qt::Key_Z, Qt::ControlModifier, "write the number"},
    // The whole text selected: a paste of nothing leaves it in place.
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, "write the number"},
    {"Ctrl+V on a selection", Qt::Key_V, Qt::ControlModifier, "write the number"},
    {"Shift+Insert on a selection", Qt::Key_Insert, Qt::ShiftModifier, "write the number"},
};

}  // namespace

// The palette's text area with a clipboard that brings nothing: a paste is
// no edit, and every other editing key works as usual.
class TextAreaTest : public InspectorFixture {
protected:
    // The text area of a new text item, with the keyboard, holding `text`
    // with the cursor at its end.
    QPlainTextEdit* OpenTextArea(const QString& text)
    {
        Add(OpenWindow(), KindKeys::Text);
        InspectorWindow& inspector = OpenInspector();
        QCoreApplication::processEvents();
        QPlainTextEdit* area = inspector.TextArea_Text();
        EXPECT_TRUE(area->isEnabled());
        QApplication::setActiveWindow(&inspector);
        area->setFocus();
        area->setPlainText(text);
        area->moveCursor(QTextCursor::End);
        return area;
    }

    // Each key in turn, as the user presses it.
    static void PressEach(QPlainTextEdit* area)
    {
        for (const EditingKey& key : KeysWithNothingToPaste) {
            SCOPED_TRACE(key.name);
            QTest::keyClick(area, key.key, key.modifiers);
            EXPECT_EQ(area->toPlainText().toStdString(), key.after);
        }
    }

    // The normal paste still works: what Ctrl+X took, Ctrl+V brings back.
    static void CutAndPasteBack(QPlainTextEdit* area)
    {
        const QString text = area->toPlainText();
        area->selectAll();
        QTest::keyClick(area, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(area->toPlainText(), "");
        QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(area, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(area->toPlainText(), text + text);
    }
};

TEST_F(TextAreaTest, EveryEditingKeyWorksWithAClipboardThatBringsNothing)
{
    QPlainTextEdit* area = OpenTextArea(QStringLiteral("Write the numbers"));
    struct Clipboard {
        const char* how;
        std::function<void()> empty;
    };
    const Clipboard clipboards[] = {
        // Data without a single format, as a clipboard whose owner is gone.
        {"data without a format", [] { QApplication::clipboard()->setMimeData(new QMimeData); }},
        {"no data", [] { QApplication::clipboard()->clear(); }},
    };
    for (const Clipboard& clipboard : clipboards) {
        SCOPED_TRACE(clipboard.how);
        area->setPlainText(QStringLiteral("Write the numbers"));
        area->moveCursor(QTextCursor::End);
        clipboard.empty();
        PressEach(area);

        // Dropped on the area, data without a format is refused.
        QMimeData nothing;
        const QPoint place = area->viewport()->rect().center();
        QDragEnterEvent enter(place, Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area->viewport(), &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDropEvent drop(place, Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area->viewport(), &drop);
        EXPECT_EQ(area->toPlainText(), "write the number");
    }
    CutAndPasteBack(area);
}

// On X11 a clipboard whose owner has closed (no clipboard manager keeping
// it) has no owner and no format; the middle button pastes the selection,
// which nothing holds either. The test starts itself under a private X
// server to walk that road with the desktop's own clipboard.
TEST_F(TextAreaTest, APasteFromAnX11ClipboardThatNobodyOwnsKeepsTheProgramAndTheText)
{
    if (qEnvironmentVariableIsSet("KALVON_TEXT_AREA_ON_X11")) {
        // The started program's part.
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        QPlainTextEdit* area = OpenTextArea(QStringLiteral("Write the numbers"));
        QClipboard* clipboard = QApplication::clipboard();
        ASSERT_TRUE(clipboard->supportsSelection());
        // Owned by the program, then given up: nobody owns it.
        const auto giveUp = [&](QClipboard::Mode mode) {
            clipboard->setText(QStringLiteral("gone"), mode);
            clipboard->clear(mode);
            ASSERT_NE(clipboard->mimeData(mode), nullptr);
            ASSERT_TRUE(clipboard->mimeData(mode)->formats().isEmpty());
        };
        giveUp(QClipboard::Clipboard);
        PressEach(area);
        // Ctrl+A made the text the selection.
        giveUp(QClipboard::Selection);
        area->moveCursor(QTextCursor::End);
        QTest::mouseClick(area->viewport(), Qt::MiddleButton, Qt::NoModifier, area->cursorRect().center());
        EXPECT_EQ(area->toPlainText(), "write the number");

        CutAndPasteBack(area);
        clipboard->setText(QStringLiteral(" and more"), QClipboard::Selection);
        area->moveCursor(QTextCursor::End);
        QTest::mouseClick(area->viewport(), Qt::MiddleButton, Qt::NoModifier, area->cursorRect().center());
        EXPECT_EQ(area->toPlainText(), "write the numberwrite the number and more");
        return;
    }
    // A private X server, on the first free display it finds, which it
    // names on its output once it takes connections.
    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24")});
    ASSERT_TRUE(server.waitForStarted()) << "Xvfb (tools/install-deps.sh installs it)";
    // The bounds only keep a fault from hanging the run.
    while (!server.canReadLine())
        ASSERT_TRUE(server.waitForReadyRead(60000)) << server.readAllStandardError().toStdString();
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("KALVON_TEXT_AREA_ON_X11"), QStringLiteral("1"));
    // Under the sanitizers: libraries of the X11 platform trip them on their
    // own memory (xkbcommon reads a string to a length past its end as it
    // connects; D-Bus never frees a buffer); the offscreen tests check our
    // code for both.
    QStringList sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS")).split(u':', Qt::SkipEmptyParts);
    sanitizer << QStringLiteral("strict_string_checks=0") << QStringLiteral("detect_leaks=0");
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer.join(u':'));
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    const bool finished = program.waitForFinished(180000);
    server.terminate();
    server.waitForFinished();
    const std::string output = program.readAll().toStdString();
    ASSERT_TRUE(finished) << output;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(program.exitCode(), 0) << output;
}
