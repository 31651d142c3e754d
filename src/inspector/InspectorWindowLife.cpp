#include "inspector/InspectorWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <climits>

#include "inspector/InspectorHost.h"
#include "model/Debug.h"
#include "model/Globals.h"
#include "platform/qt/WindowManagerHints.h"

namespace {

// The window on screen that shows this worksheet; none when it is closed.
QWidget* WindowOf(const MainWindowModel* worksheet)
{
    InspectorHost* host = InspectorHost::Of(worksheet);
    return host ? host->Widget() : nullptr;
}

}  // namespace

// The Open, Close and toggle of the palette.

InspectorPalette* InspectorPalette::Current()
{
    return Globals::theInspectorWindow;
}

bool InspectorPalette::InSight()
{
    return Globals::theInspectorWindow && !Globals::theInspectorWindow->isMinimized();
}

void InspectorPalette::Toggle()
{
    if (InspectorWindow* open = Globals::theInspectorWindow) {
        // A minimised palette is out of sight: asking for the inspector
        // brings it back, rather than closing it unseen.
        if (open->isMinimized()) {
            open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
            open->Raise();
            return;
        }
        open->close();
        return;
    }
    auto* inspector = new InspectorWindow();
    inspector->ResetControls();
    inspector->PrepareStaticControls();
    inspector->PrepareDynamicControls();
    inspector->TabPanel_Preferences()->setCurrentIndex(
        static_cast<int>(std::clamp<std::int64_t>(Globals::theInspectorWindowActiveTab, 0, 2)));
    // 0 means that nothing is remembered for that edge: it keeps the design's.
    const auto edge = [](std::int64_t value) {
        return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
    };
    QPoint place = inspector->DesignPlace(WindowOf(Globals::theCurrentMainWindow));
    if (Globals::theInspectorWindowX != 0) place.setX(edge(Globals::theInspectorWindowX));
    if (Globals::theInspectorWindowY != 0) place.setY(edge(Globals::theInspectorWindowY));
    inspector->move(place);
    inspector->show();
    inspector->Raise();
    // Not every window system activates a palette when it is shown.
    inspector->InspectorWindow_Activate();
}

bool InspectorWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) Event_Activate();
    if (event->type() == QEvent::WindowDeactivate) Event_Deactivate();
    return QWidget::event(event);
}

void InspectorWindow::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        // A text a question is about is the answer's to decide: it goes into
        // its item, which the question's Save then saves and Don't Save
        // closes with its window.
        for (MainWindowModel* worksheet : heldFor_) StorePendingText(*worksheet);
        closed_ = true;
        Event_Close();
    }
    event->accept();
}

void InspectorWindow::Event_Close()
{
    InspectorWindow_Close();
}

void InspectorWindow::Event_Open()
{
    InspectorWindow_Open();
}

void InspectorWindow::Event_Activate()
{
    InspectorWindow_Activate();
    textArea_.PaletteActivated();
}

void InspectorWindow::Event_Deactivate()
{
    InspectorWindow_Deactivate();
}

void InspectorWindow::InspectorWindow_Open()
{
    Debug::Log("InspectorWindow.InspectorWindow_Open");
    Globals::theInspectorWindow = this;
    ResetControls();
}

void InspectorWindow::InspectorWindow_Close()
{
    Debug::Log("InspectorWindow.InspectorWindow_Close");
    Globals::theInspectorWindowX = x();
    Globals::theInspectorWindowY = y();
    Globals::theInspectorWindowActiveTab = TabPanel_Preferences_->currentIndex();
    if (Globals::theInspectorWindow == this) Globals::theInspectorWindow = nullptr;
    // Text typed and not yet stored goes with the palette.
    TellPendingText();
}

void InspectorWindow::InspectorWindow_Activate()
{
    Debug::Log("InspectorWindow.InspectorWindow_Activate");
    if (closed_) return;
    Globals::theInspectorWindow = this;
    GetCurrentVariables();
    ResetControls();
    PrepareStaticControls();
    PrepareDynamicControls();
}

void InspectorWindow::InspectorWindow_Deactivate()
{
    Debug::Log("InspectorWindow.InspectorWindow_Deactivate");
    // A refresh that ran first has kept the text already; the area now shows
    // what that refresh put there.
    if (textArea_.PaletteDeactivated()) RememberCurrentVariables();
}

// Keeping the palette above the program's windows, and where it opens.

void InspectorWindow::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // After Qt's own showing, which names its transient window anew.
    if (visible) WindowManagerHints::FloatOverTheProgramsWindows(*this);
}

void InspectorWindow::FloatAbove(QWidget* window)
{
    if (window) Raise();
}

void InspectorWindow::Raise()
{
    // Raised rather than made the worksheet window's transient: a window
    // manager minimises a window together with its transients' parent. This
    // serves where the window manager does not keep the palette above the
    // program's windows itself. A message box keeps its place above the
    // palette.
    if (!isVisible() || isMinimized() || QApplication::activeModalWidget()) return;
    raise();
}

bool InspectorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Another window of the program comes to the front when it is activated
    // or clicked, also when it is active already (the second press of a
    // double-click too); the palette goes back above it. Dialogs are left
    // above the palette.
    const QEvent::Type type = event->type();
    const bool front = type == QEvent::WindowActivate || type == QEvent::MouseButtonPress ||
                       type == QEvent::MouseButtonDblClick;
    if (front && watched->isWidgetType()) {
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window != this && window->windowType() == Qt::Window) Raise();
    }
    return QWidget::eventFilter(watched, event);
}

void InspectorWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if ((change->oldState() & Qt::WindowMinimized) && !isMinimized()) Raise();
}

QPoint InspectorWindow::DesignPlace(const QWidget* worksheet) const
{
    constexpr int Gap = 8;
    const QScreen* screen = worksheet ? worksheet->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, DesignWidth, DesignHeight);
    // The palette's frame is not known before it is shown; the worksheet
    // window's is a fair guess.
    const QSize frame = worksheet ? worksheet->frameGeometry().size() - worksheet->geometry().size() : QSize(0, 0);
    const int width = DesignWidth + frame.width();
    const int height = DesignHeight + frame.height();
    int left = worksheet ? worksheet->frameGeometry().right() + 1 + Gap : area.right() + 1 - Gap - width;
    int top = worksheet ? worksheet->frameGeometry().top() : area.top() + Gap;
    left = std::max(area.left(), std::min(left, area.right() + 1 - Gap - width));
    top = std::max(area.top(), std::min(top, area.bottom() + 1 - height));
    return {left, top};
}
