/*
 * Builds the fixed-size about window from five plain-text labels and an icon canvas, and registers
 * it in Globals::theAboutWindow while it is open. The constructor sets the title and size, creates
 * the controls, places the window relative to parent, then runs Event_Open, which makes four
 * labels selectable and registers the window. eventFilter routes hover and presses on the
 * developer label, and painting of the canvas, to the handler methods. A close, or destruction
 * without one, runs Event_Close once, guarded by closed_.
 */
#include "app/AboutWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QUrl>

#include "app/AppIcon.h"
#include "model/String_Constants.h"
#include "platform/qt/ExternalUrl.h"
#include "platform/qt/SmallWindow.h"

namespace Globals {
// In this file only Event_Open sets it, and only Event_Close clears it.
AboutWindow* theAboutWindow = nullptr;
}  // namespace Globals

namespace {

// Makes a child label centred horizontally and top-aligned in geometry; the caller sets its text.
QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, int textSize, bool bold, QColor color, bool wrap)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    QFont font = label->font();
    // Sizes in points at 72 per inch, as everywhere in the program.
    font.setPixelSize(textSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(wrap);
    label->setTextFormat(Qt::PlainText);
    label->setToolTip(QString());
    return label;
}

// Lines of the localised texts are separated by a carriage return.
QString Lines(const std::string& text)
{
    QString lines = QString::fromStdString(text);
    // The pair is replaced before any lone carriage return, so "a\r\nb" becomes "a\nb" rather than
    // "a\n\nb".
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

}  // namespace

// The base gets no parent, so the window stays top-level and is not deleted along with parent.
// WA_DeleteOnClose frees it when it closes, and parent is used only to place it.
AboutWindow::AboutWindow(QWidget* parent) : QWidget(nullptr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own: close button only, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Layout();
    CreateControls();
    SmallWindow::Settle(*this, parent, {FixedWidth, FixedHeight});
    Event_Open();
}

AboutWindow::~AboutWindow()
{
    // Covers destruction without a close event; closed_ keeps Event_Close from running twice.
    if (!closed_) Event_Close();
}

void AboutWindow::Layout()
{
    setWindowTitle(QString::fromStdString(String_Constants::LclString_AboutWindowTitle()));
    setObjectName(QStringLiteral("AboutWindow"));
    setFixedSize(FixedWidth, FixedHeight);
}

void AboutWindow::CreateControls()
{
    _CreateControls0();
}

void AboutWindow::_CreateControls0()
{
    using namespace String_Constants;
    const QColor black(0, 0, 0);
    Label_ThankYou_ = MakeLabel(this, "Label_ThankYou", QRect(19, 150, 245, 32), 11, true, black, true);
    Label_ThankYou_->setText(Lines(LclString_ThankYou()));
    Label_Version_ = MakeLabel(this, "Label_Version", QRect(19, 127, 245, 14), 11, false, black, false);
    Label_Version_->setText(QString::fromUtf8(AboutVersion));
    Label_Copyright_ = MakeLabel(this, "Label_Copyright", QRect(19, 244, 245, 16), 10, false, black, true);
    Label_Copyright_->setText(QString::fromUtf8(AboutCopyright));
    Label_AppName_ = MakeLabel(this, "Label_AppName", QRect(19, 98, 245, 20), 14, true, black, false);
    Label_AppName_->setText(QString::fromUtf8(AppName));
    Label_DeveloperLink_ = MakeLabel(this, "Label_DeveloperLink", QRect(19, 194, 245, 27), 10, false,
                                     QColor(0x00, 0x00, 0x80), true);
    Label_DeveloperLink_->setText(Lines(LclString_DeveloperInfo()));
    Label_DeveloperLink_->setAttribute(Qt::WA_Hover);
    Label_DeveloperLink_->installEventFilter(this);

    Canvas_AppIconAbout_ = new QWidget(this);
    Canvas_AppIconAbout_->setObjectName(QStringLiteral("Canvas_AppIconAbout"));
    Canvas_AppIconAbout_->setGeometry(105, 14, 72, 72);
    Canvas_AppIconAbout_->setAttribute(Qt::WA_TranslucentBackground);
    Canvas_AppIconAbout_->setFocusPolicy(Qt::NoFocus);
    Canvas_AppIconAbout_->installEventFilter(this);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_DeveloperLink_) {
        if (event->type() == QEvent::Enter) Label_DeveloperLink_MouseEnter();
        // MouseDown returns false, so the label still receives the press after the page is opened.
        if (event->type() == QEvent::MouseButtonPress) return Label_DeveloperLink_MouseDown();
    }
    if (watched == Canvas_AppIconAbout_ && event->type() == QEvent::Paint) {
        QPainter painter(Canvas_AppIconAbout_);
        Canvas_AppIconAbout_Paint(painter);
        // The event is consumed, so the canvas does no painting of its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void AboutWindow::closeEvent(QCloseEvent* event)
{
    // Setting closed_ here lets the destructor skip a second Event_Close.
    if (!closed_) Event_Close();
    event->accept();
}

void AboutWindow::Label_DeveloperLink_MouseEnter()
{
    Label_DeveloperLink_->setCursor(Qt::PointingHandCursor);
}

bool AboutWindow::Label_DeveloperLink_MouseDown()
{
    ExternalUrl::Open(QUrl(QString::fromUtf8(String_Constants::DeveloperWebPage)));
    return false;
}

void AboutWindow::Canvas_AppIconAbout_Paint(QPainter& painter)
{
    AppIcon::Paint(painter, QRectF(0, 0, Canvas_AppIconAbout_->width(), Canvas_AppIconAbout_->height()));
}

void AboutWindow::Event_Open()
{
    Globals::theAboutWindow = this;
    const auto selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    for (QLabel* label : {Label_AppName_, Label_Copyright_, Label_ThankYou_, Label_Version_})
        label->setTextInteractionFlags(selectable);
    Label_DeveloperLink_->setTextInteractionFlags(Qt::NoTextInteraction);
}

void AboutWindow::Event_Close()
{
    closed_ = true;
    // The global is cleared only if it still points at this window, so another registered window
    // is not dropped.
    if (Globals::theAboutWindow == this) Globals::theAboutWindow = nullptr;
}
