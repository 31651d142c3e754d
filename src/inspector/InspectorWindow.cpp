#include "inspector/InspectorWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <climits>

#include "inspector/ColorPicker.h"
#include "inspector/InspectorHost.h"
#include "inspector/PopupMenu.h"
#include "inspector/SpellChecker.h"
#include "inspector/TextAreaSpelling.h"
#include "kinds/InspectorSettingsForKind.h"
#include "kinds/KindTable.h"
#include "model/Debug.h"
#include "model/Globals.h"
#include "model/InspectorSettingsClass.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/String_Constants.h"
#include "platform/Text.h"
#include "platform/qt/InstalledFonts.h"
#include "platform/qt/WindowManagerHints.h"

namespace Globals {
InspectorWindow* theInspectorWindow = nullptr;
std::int64_t theInspectorWindowX = 0;
std::int64_t theInspectorWindowY = 0;
std::int64_t theInspectorWindowActiveTab = 0;
}  // namespace Globals

namespace {

constexpr int ItemPage = 0;
constexpr int StylePage = 1;
constexpr int DocumentPage = 2;
constexpr int NoPage = -1;

QString Qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QColor ToQColor(Color color)
{
    return QColor(Colors::Red(color), Colors::Green(color), Colors::Blue(color));
}

// Sets BlockUpdateTask for the time an operation changes controls and clears
// it on every way out of that operation.
class UpdateBlock {
public:
    explicit UpdateBlock(bool& flag) : flag_(flag) { flag_ = true; }
    ~UpdateBlock() { flag_ = false; }
    UpdateBlock(const UpdateBlock&) = delete;
    UpdateBlock& operator=(const UpdateBlock&) = delete;

private:
    bool& flag_;
};

// The window on screen that shows this worksheet; none when it is closed.
QWidget* WindowOf(const MainWindowModel* worksheet)
{
    InspectorHost* host = InspectorHost::Of(worksheet);
    return host ? host->Widget() : nullptr;
}

// Whether the text is blank as the text area gives it out: its separators
// become line ends and a no-break space a space.
bool IsBlank(const QTextDocument& text)
{
    for (int i = 0, end = text.characterCount() - 1; i < end; ++i) {
        switch (text.characterAt(i).unicode()) {
        case u' ':
        case u'\t':
        case u'\r':
        case u'\n':
        case QChar::Nbsp:
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case 0xFDD0:  // the start and the end of a frame
        case 0xFDD1: continue;
        default: return false;
        }
    }
    return true;
}

bool ListHolds(const ListBox& list, const RowRecordPtr& record)
{
    if (!record) return false;
    for (std::int64_t i = 0; i < list.ListCount(); ++i)
        if (RowRecordAt(list, i) == record) return true;
    return false;
}

}  // namespace

InspectorWindow::InspectorWindow(QWidget* parent) : QWidget(parent)
{
    Layout();
    CreateControls();
    pendingCheck_ = new QTimer(this);
    pendingCheck_->setSingleShot(true);
    pendingCheck_->setInterval(0);
    connect(pendingCheck_, &QTimer::timeout, this, [this] { TellPendingText(); });
    connect(TextArea_Text_, &QPlainTextEdit::textChanged, this, [this] { CheckPendingText(); });
    QCoreApplication::instance()->installEventFilter(this);
    Event_Open();
}

InspectorWindow::~InspectorWindow()
{
    QCoreApplication::instance()->removeEventFilter(this);
    // Destroyed without closing (at quit): nothing refers to it any more.
    if (Globals::theInspectorWindow == this) Globals::theInspectorWindow = nullptr;
    // A text still pending goes with the palette.
    closed_ = true;
    TellPendingText();
}

void InspectorWindow::Layout()
{
    setWindowTitle(Qs(String_Constants::LclString_Inspector()));
    // A palette above the document windows: close and minimise, no zoom.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(DesignWidth, DesignHeight);
    // The worksheet window keeps the focus when the palette appears; a click
    // into the palette still activates it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every opening builds a new palette from its design.
    setAttribute(Qt::WA_DeleteOnClose);
}

void InspectorWindow::CreateControls()
{
    TabPanel_Preferences_ = new QTabWidget(this);
    TabPanel_Preferences_->setObjectName(QStringLiteral("TabPanel_Preferences"));
    TabPanel_Preferences_->setGeometry(0, 0, DesignWidth, DesignHeight);
    // One text defines the tabs, captions separated by carriage returns.
    const std::string tabs = String_Constants::LclString_Item() + "\r" + String_Constants::LclString_Style() + "\r" +
                             String_Constants::LclString_Document();
    for (const QString& caption : Qs(tabs).split(QLatin1Char('\r')))
        TabPanel_Preferences_->addTab(new QWidget, caption);
    TabPanel_Preferences_->setCurrentIndex(ItemPage);

    Separator3_ = AddSeparator("Separator3", {0, 397, 320, 4});
    Separator2_ = AddSeparator("Separator2", {0, 285, 320, 4});
    Separator1_ = AddSeparator("Separator1", {0, 145, 320, 4});
    PopupMenu_MaxFactor_ = AddPopup("PopupMenu_MaxFactor", ItemPage, {152, 250, 148, 20}, 5);
    Label_MaxFactor_ = AddLabel("Label_MaxFactor", String_Constants::LclString_MaxFactor(), ItemPage,
                                {20, 250, 120, 20}, 6);
    PopupMenu_MinFactor_ = AddPopup("PopupMenu_MinFactor", ItemPage, {152, 220, 148, 20}, 7);
    Label_MinFactor_ = AddLabel("Label_MinFactor", String_Constants::LclString_MinFactor(), ItemPage,
                                {20, 220, 120, 20}, 8);
    PopupMenu_MaxNumber_ = AddPopup("PopupMenu_MaxNumber", ItemPage, {152, 190, 148, 20}, 9);
    Label_MaxNumber_ = AddLabel("Label_MaxNumber", String_Constants::LclString_MaxNumber(), ItemPage,
                                {20, 190, 120, 20}, 10);
    PopupMenu_MinNumber_ = AddPopup("PopupMenu_MinNumber", ItemPage, {152, 160, 148, 20}, 11);
    Label_MinNumber_ = AddLabel("Label_MinNumber", String_Constants::LclString_MinNumber(), ItemPage,
                                {20, 160, 120, 20}, 12);
    CheckBox_RemoveTen_ = AddCheckBox("CheckBox_RemoveTen", String_Constants::LclString_RemoveTen(), ItemPage,
                                      {20, 365, 280, 20}, 13);
    CheckBox_RemoveOne_ = AddCheckBox("CheckBox_RemoveOne", String_Constants::LclString_RemoveOne(), ItemPage,
                                      {20, 333, 280, 20}, 14);
    CheckBox_RemoveZero_ = AddCheckBox("CheckBox_RemoveZero", String_Constants::LclString_RemoveZero(), ItemPage,
                                       {20, 301, 280, 20}, 15);
    Label_Text_ = AddLabel("Label_Text", String_Constants::LclString_TextColon(), ItemPage, {20, 413, 120, 20}, 16);
    PopupMenu_Operation_ = AddPopup("PopupMenu_Operation", ItemPage, {152, 110, 148, 20}, 17);
    Label_Operation_ = AddLabel("Label_Operation", String_Constants::LclString_Operation(), ItemPage,
                                {20, 110, 120, 20}, 18);
    PopupMenu_Mode_ = AddPopup("PopupMenu_Mode", ItemPage, {152, 80, 148, 20}, 19);
    Label_Mode_ = AddLabel("Label_Mode", String_Constants::LclString_Mode(), ItemPage, {20, 80, 120, 20}, 20);
    Label_Type_ = AddLabel("Label_Type", String_Constants::LclString_Type(), ItemPage, {20, 50, 120, 20}, 21);
    PopupMenu_Type_ = AddPopup("PopupMenu_Type", ItemPage, {152, 50, 148, 20}, 22);
    Label_LayoutMode_ = AddLabel("Label_LayoutMode", String_Constants::LclString_LayoutMode(), DocumentPage,
                                 {20, 50, 120, 20}, 0);
    PopupMenu_LayoutMode_ = AddPopup("PopupMenu_LayoutMode", DocumentPage, {152, 50, 148, 20}, 1);
    PopupMenu_Font_ = AddPopup("PopupMenu_Font", StylePage, {152, 50, 148, 20}, 6);
    PopupMenu_FontSize_ = AddPopup("PopupMenu_FontSize", StylePage, {152, 80, 148, 20}, 7);
    PopupMenu_TextAlignment_ = AddPopup("PopupMenu_TextAlignment", StylePage, {152, 110, 148, 20}, 5);
    BB_TextColor_ = AddButton("BB_TextColor", "", StylePage, {230, 140, 70, 22}, 0);
    Label_Font_ = AddLabel("Label_Font", String_Constants::LclString_Font(), StylePage, {20, 50, 120, 20}, 2);
    Label_FontSize_ = AddLabel("Label_FontSize", String_Constants::LclString_FontSize(), StylePage, {20, 80, 120, 20},
                               3);
    Label_TextAlignment_ = AddLabel("Label_TextAlignment", String_Constants::LclString_TextAlignment(), StylePage,
                                    {20, 110, 120, 20}, 1);
    Label_TextColor_ = AddLabel("Label_TextColor", String_Constants::LclString_TextColor(), StylePage,
                                {20, 140, 120, 20}, 4);
    CheckBox_TextBold_ = AddCheckBox("CheckBox_TextBold", String_Constants::LclString_Bold(), StylePage,
                                     {20, 174, 280, 20}, 8);
    CheckBox_TextItalic_ = AddCheckBox("CheckBox_TextItalic", String_Constants::LclString_Italic(), StylePage,
                                       {20, 206, 280, 20}, 9);
    CheckBox_TextUnderline_ = AddCheckBox("CheckBox_TextUnderline", String_Constants::LclString_Underline(), StylePage,
                                          {20, 238, 280, 20}, 10);
    Label_SolutionTextColor_ = AddLabel("Label_SolutionTextColor", String_Constants::LclString_SolutionTextColor(),
                                        DocumentPage, {20, 80, 198, 20}, 4);
    BB_SolutionTextColor_ = AddButton("BB_SolutionTextColor", "", DocumentPage, {230, 80, 70, 22}, 5);

    TextArea_Text_ = new QPlainTextEdit(this);
    TextArea_Text_->setObjectName(QStringLiteral("TextArea_Text"));
    TextArea_Text_->setFrameShape(QFrame::StyledPanel);
    TextArea_Text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextArea_Text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextArea_Text_->setTabChangesFocus(true);
    // Underlines unknown words as the user types; owned by the area.
    new TextAreaSpelling(TextArea_Text_, SpellChecker::Shared());
    Place(TextArea_Text_, ItemPage, {0, 440, 320, 148}, 23);
    PB_UpdateText_ = AddButton("PB_UpdateText", String_Constants::LclString_UpdateText(), ItemPage, {20, 600, 280, 20},
                               24);

    // Bevel buttons show only their colour swatch.
    for (QPushButton* swatch : {BB_TextColor_, BB_SolutionTextColor_}) swatch->setFocusPolicy(Qt::StrongFocus);

    // Keyboard focus follows the tab indices within each page.
    for (int page : {ItemPage, StylePage, DocumentPage}) {
        std::vector<Placed> order;
        for (const Placed& p : placed_)
            if (p.page == page && p.control->focusPolicy() != Qt::NoFocus) order.push_back(p);
        std::sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) { return a.tabIndex < b.tabIndex; });
        for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1].control, order[i].control);
    }

    connect(PopupMenu_MaxFactor_, &PopupMenu::Change, this,
            [this] { PopupMenu_MaxFactor_Change(PopupMenu_MaxFactor_); });
    connect(PopupMenu_MinFactor_, &PopupMenu::Change, this,
            [this] { PopupMenu_MinFactor_Change(PopupMenu_MinFactor_); });
    connect(PopupMenu_MaxNumber_, &PopupMenu::Change, this,
            [this] { PopupMenu_MaxNumber_Change(PopupMenu_MaxNumber_); });
    connect(PopupMenu_MinNumber_, &PopupMenu::Change, this,
            [this] { PopupMenu_MinNumber_Change(PopupMenu_MinNumber_); });
    connect(CheckBox_RemoveTen_, &QCheckBox::toggled, this, [this] { CheckBox_RemoveTen_Action(CheckBox_RemoveTen_); });
    connect(CheckBox_RemoveOne_, &QCheckBox::toggled, this, [this] { CheckBox_RemoveOne_Action(CheckBox_RemoveOne_); });
    connect(CheckBox_RemoveZero_, &QCheckBox::toggled, this,
            [this] { CheckBox_RemoveZero_Action(CheckBox_RemoveZero_); });
    connect(PopupMenu_Operation_, &PopupMenu::Change, this,
            [this] { PopupMenu_Operation_Change(PopupMenu_Operation_); });
    connect(PopupMenu_Mode_, &PopupMenu::Change, this, [this] { PopupMenu_Mode_Change(PopupMenu_Mode_); });
    connect(PopupMenu_Type_, &PopupMenu::Change, this, [this] { PopupMenu_Type_Change(PopupMenu_Type_); });
    connect(PopupMenu_LayoutMode_, &PopupMenu::Change, this,
            [this] { PopupMenu_LayoutMode_Change(PopupMenu_LayoutMode_); });
    connect(PopupMenu_Font_, &PopupMenu::Change, this, [this] { PopupMenu_Font_Change(PopupMenu_Font_); });
    connect(PopupMenu_FontSize_, &PopupMenu::Change, this, [this] { PopupMenu_FontSize_Change(PopupMenu_FontSize_); });
    connect(PopupMenu_TextAlignment_, &PopupMenu::Change, this,
            [this] { PopupMenu_TextAlignment_Change(PopupMenu_TextAlignment_); });
    connect(BB_TextColor_, &QPushButton::clicked, this, [this] { BB_TextColor_Action(BB_TextColor_); });
    connect(CheckBox_TextBold_, &QCheckBox::toggled, this, [this] { CheckBox_TextBold_Action(CheckBox_TextBold_); });
    connect(CheckBox_TextItalic_, &QCheckBox::toggled, this,
            [this] { CheckBox_TextItalic_Action(CheckBox_TextItalic_); });
    connect(CheckBox_TextUnderline_, &QCheckBox::toggled, this,
            [this] { CheckBox_TextUnderline_Action(CheckBox_TextUnderline_); });
    connect(BB_SolutionTextColor_, &QPushButton::clicked, this,
            [this] { BB_SolutionTextColor_Action(BB_SolutionTextColor_); });
    connect(PB_UpdateText_, &QPushButton::clicked, this, [this] { PB_UpdateText_Action(PB_UpdateText_); });
    // What the user does to the text from now on is what a deactivation keeps.
    const auto userChange = [this] {
        if (!BlockUpdateTask) keptBeforeRefresh_ = false;
    };
    connect(TextArea_Text_, &QPlainTextEdit::textChanged, this, userChange);
    connect(TextArea_Text_->verticalScrollBar(), &QScrollBar::valueChanged, this, userChange);

    // The pages show their own controls only.
    connect(TabPanel_Preferences_, &QTabWidget::currentChanged, this, [this](int page) { ShowPage(page); });
    ShowPage(TabPanel_Preferences_->currentIndex());
}

void InspectorWindow::Place(QWidget* control, int page, QRect place, int tabIndex)
{
    // The controls lie over the tab panel in window coordinates.
    control->setGeometry(place);
    control->raise();
    placed_.push_back({control, page, tabIndex});
}

QLabel* InspectorWindow::AddLabel(const char* name, const std::string& caption, int page, QRect place, int tabIndex)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(Qs(caption));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    SetLabel(label, Colors::Black, true);
    Place(label, page, place, tabIndex);
    return label;
}

PopupMenu* InspectorWindow::AddPopup(const char* name, int page, QRect place, int tabIndex)
{
    auto* popup = new PopupMenu(this);
    popup->setObjectName(QLatin1String(name));
    Place(popup, page, place, tabIndex);
    return popup;
}

QCheckBox* InspectorWindow::AddCheckBox(const char* name, const std::string& caption, int page, QRect place,
                                        int tabIndex)
{
    auto* box = new QCheckBox(Qs(caption), this);
    box->setObjectName(QLatin1String(name));
    Place(box, page, place, tabIndex);
    return box;
}

QPushButton* InspectorWindow::AddButton(const char* name, const std::string& caption, int page, QRect place,
                                        int tabIndex)
{
    auto* button = new QPushButton(Qs(caption), this);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    Place(button, page, place, tabIndex);
    return button;
}

QFrame* InspectorWindow::AddSeparator(const char* name, QRect place)
{
    auto* line = new QFrame(this);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    Place(line, ItemPage, place, 0);
    line->setFocusPolicy(Qt::NoFocus);
    return line;
}

void InspectorWindow::ShowPage(int page)
{
    for (const Placed& p : placed_) p.control->setVisible(p.page == page);
}

int InspectorWindow::PageOf(const QWidget* control) const
{
    for (const Placed& p : placed_)
        if (p.control == control) return p.page;
    return NoPage;
}

Color InspectorWindow::LabelColor(const QLabel* label)
{
    const QColor c = label->palette().color(QPalette::Active, QPalette::WindowText);
    return Colors::Rgb(c.red(), c.green(), c.blue());
}

void InspectorWindow::SetLabel(QLabel* label, Color color, bool enabled)
{
    // The colour shows as it is, also on a disabled label.
    QPalette palette = label->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, ToQColor(color));
    label->setPalette(palette);
    label->setEnabled(enabled);
}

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
    active_ = true;
    keptBeforeRefresh_ = false;
}

void InspectorWindow::Event_Deactivate()
{
    active_ = false;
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
    if (!keptBeforeRefresh_) RememberCurrentVariables();
    keptBeforeRefresh_ = false;
}

// Control handlers: each passes its control's name on.

void InspectorWindow::PopupMenu_MaxFactor_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_MinFactor_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_MaxNumber_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_MinNumber_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::CheckBox_RemoveTen_Action(QCheckBox* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::CheckBox_RemoveOne_Action(QCheckBox* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::CheckBox_RemoveZero_Action(QCheckBox* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_Operation_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_Mode_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_Type_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_LayoutMode_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_Font_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_FontSize_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_TextAlignment_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::BB_TextColor_Action(QPushButton*)
{
    BB_TextColor_Pushed();
}

void InspectorWindow::CheckBox_TextBold_Action(QCheckBox* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::CheckBox_TextItalic_Action(QCheckBox* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::CheckBox_TextUnderline_Action(QCheckBox* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::BB_SolutionTextColor_Action(QPushButton*)
{
    BB_SolutionTextColor_Pushed();
}

void InspectorWindow::PB_UpdateText_Action(QPushButton* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

// Reset and the Document tab.

void InspectorWindow::ClearPopup(PopupMenu* popup, QLabel* label)
{
    if (popup->ListCount() > 0) popup->DeleteAllRows();
    SetLabel(label, Colors::Grey, false);
    popup->setEnabled(false);
}

void InspectorWindow::ResetControls()
{
    Debug::Log("InspectorWindow.ResetControls");
    UpdateBlock block(BlockUpdateTask);

    ClearPopup(PopupMenu_Type_, Label_Type_);
    ClearPopup(PopupMenu_Mode_, Label_Mode_);
    ClearPopup(PopupMenu_Operation_, Label_Operation_);
    ClearPopup(PopupMenu_MinNumber_, Label_MinNumber_);
    ClearPopup(PopupMenu_MaxNumber_, Label_MaxNumber_);
    ClearPopup(PopupMenu_MinFactor_, Label_MinFactor_);
    ClearPopup(PopupMenu_MaxFactor_, Label_MaxFactor_);
    for (QCheckBox* box : {CheckBox_RemoveZero_, CheckBox_RemoveOne_, CheckBox_RemoveTen_}) {
        box->setEnabled(false);
        box->setChecked(false);
    }

    SetLabel(Label_Text_, Colors::Grey, false);
    TextArea_Text_->setEnabled(false);
    TextArea_Text_->setPlainText(QString());
    QPalette area = TextArea_Text_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        area.setColor(group, QPalette::Base, ToQColor(TextAreaOff));
    TextArea_Text_->setPalette(area);
    PB_UpdateText_->setEnabled(false);

    ClearPopup(PopupMenu_Font_, Label_Font_);
    ClearPopup(PopupMenu_FontSize_, Label_FontSize_);
    ClearPopup(PopupMenu_TextAlignment_, Label_TextAlignment_);
    SetLabel(Label_TextColor_, Colors::Grey, false);
    BB_TextColor_->setEnabled(false);
    theTextColor = 0x000000;
    ShowTextColor();
    for (QCheckBox* box : {CheckBox_TextBold_, CheckBox_TextItalic_, CheckBox_TextUnderline_}) {
        box->setEnabled(false);
        box->setChecked(false);
    }

    ClearPopup(PopupMenu_LayoutMode_, Label_LayoutMode_);
    SetLabel(Label_SolutionTextColor_, Colors::Grey, false);
    BB_SolutionTextColor_->setEnabled(false);
    ShowSolutionTextColor();
}

void InspectorWindow::PrepareStaticControls()
{
    if (!theInspectorsCurrentMainWindow) {
        Debug::Log("InspectorWindow.PrepareStaticControls: theInspectorsCurrentMainWindow = nil");
        return;
    }
    const MainWindowModel& window = *theInspectorsCurrentMainWindow;
    if (window.LB_WorksheetItems.ListCount() == 0) return;
    UpdateBlock block(BlockUpdateTask);

    SetLabel(Label_LayoutMode_, Colors::Black, true);
    PopupMenu_LayoutMode_->setEnabled(true);
    // The tags stay English whatever the captions say.
    PopupMenu_LayoutMode_->AddRow(String_Constants::LclString_Normal());
    PopupMenu_LayoutMode_->SetRowTag(PopupMenu_LayoutMode_->ListCount() - 1, "normal");
    PopupMenu_LayoutMode_->AddRow(String_Constants::LclString_Compact());
    PopupMenu_LayoutMode_->SetRowTag(PopupMenu_LayoutMode_->ListCount() - 1, "compact");
    for (int i = 0; i < PopupMenu_LayoutMode_->ListCount(); ++i) {
        const auto tag = PopupMenu_LayoutMode_->RowTag(i);
        if (tag && Text::EqualsIgnoreCase(*tag, window.LayoutMode)) {
            PopupMenu_LayoutMode_->SetListIndex(i);
            break;
        }
    }

    SetLabel(Label_SolutionTextColor_, Colors::Black, true);
    BB_SolutionTextColor_->setEnabled(true);
    theSolutionTextColor = window.SolutionTextColor;
    ShowSolutionTextColor();
}

void InspectorWindow::SetSwatch(QPushButton* button, Color color)
{
    const int width = std::max(1, button->width() - 10);
    const int height = std::max(1, button->height() - 10);
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(ToQColor(color));
    {
        QPainter painter(&picture);
        painter.setPen(QPen(ToQColor(SwatchFrame), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, width - 1, height - 1);
    }
    button->setIconSize(picture.size());
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
}

void InspectorWindow::ShowTextColor()
{
    if (!tempRow) {
        Debug::Log("InspectorWindow.ShowTextColor: tempRow = nil");
        return;
    }
    SetSwatch(BB_TextColor_, theTextColor);
}

void InspectorWindow::ShowSolutionTextColor()
{
    SetSwatch(BB_SolutionTextColor_, theSolutionTextColor);
}

// Binding.

void InspectorWindow::KeepTextBeforeRefresh()
{
    if (!active_ || !TextArea_Text_->isEnabled()) return;
    RememberCurrentVariables();
    keptBeforeRefresh_ = true;
}

void InspectorWindow::GetCurrentVariables()
{
    // Every refresh binds first: the text still belongs to the old binding.
    KeepTextBeforeRefresh();
    MainWindowModel* current = Globals::theCurrentMainWindow;
    if (!current) {
        theInspectorsCurrentMainWindow = nullptr;
        Debug::Log("theInspectorsCurrentMainWindow = nil");
        return;
    }
    theInspectorsCurrentMainWindow = current;
    const ListBox& list = current->LB_WorksheetItems;
    theRowindex = list.SelCount() == 1 ? static_cast<std::int32_t>(list.ListIndex()) : -1;
    if (theRowindex < 0) {
        theRowindex = -1;
        Debug::Log("theRowindex = -1");
        theInspectorsCurrentTask.clear();
        Debug::Log("theInspectorsCurrentTask = none");
        return;
    }
    if (RowRecordPtr record = RowRecordAt(list, theRowindex)) {
        tempRow = record;
        theInspectorsCurrentTask = record->Item;
    } else {
        tempRow.reset();
    }
    CheckPendingText();
}

void InspectorWindow::LetGoOfRow()
{
    theRowindex = -1;
    theInspectorsCurrentTask.clear();
}

void InspectorWindow::RememberCurrentVariables()
{
    Debug::Log("InspectorWindow.RememberCurrentVariables");
    theInspectorsRecentMainWindow = theInspectorsCurrentMainWindow;
    theInspectorsRecentTask = theInspectorsCurrentTask;
    theRecentRowindex = theRowindex;
    // tempRow outlives the selection; it is the item only while a row is bound.
    theInspectorsRecentRow = theRowindex >= 0 ? tempRow : RowRecordPtr();
    if (TextArea_Text_->isEnabled()) {
        textBuffer = TextArea_Text_->toPlainText().toStdString();
        theTextAreasRecentScrollPosition = TextArea_Text_->verticalScrollBar()->value();
    }
    CheckPendingText();
}

void InspectorWindow::ForgetMainWindow(const MainWindowModel* window)
{
    if (!window) return;
    pendingTold_.erase(std::remove(pendingTold_.begin(), pendingTold_.end(), window), pendingTold_.end());
    if (ListHolds(window->LB_WorksheetItems, tempRow)) tempRow.reset();
    if (theInspectorsRecentMainWindow == window) {
        theInspectorsRecentMainWindow = nullptr;
        theInspectorsRecentRow.reset();
        theInspectorsRecentTask.clear();
        textBuffer.clear();
        theTextAreasRecentScrollPosition = 0;
    }
    if (theInspectorsCurrentMainWindow == window) {
        theInspectorsCurrentMainWindow = nullptr;
        theRowindex = -1;
        theInspectorsCurrentTask.clear();
        tempRow.reset();
        theInspectorSettings.reset();
        ResetControls();
    }
}

// Preparing the Item and Style tabs.

void InspectorWindow::SelectRow(PopupMenu* popup, bool byTag, const std::string& value)
{
    if (popup->ListCount() < 1 || !popup->isEnabled()) return;
    InspectorRules::RowTexts rows;
    for (int i = 0; i < popup->ListCount(); ++i) rows.push_back(byTag ? popup->RowTag(i) : popup->List(i));
    const int row = InspectorRules::FindRow(rows, value);
    if (row >= 0) popup->SetListIndex(row);
}

void InspectorWindow::PreparePopup(QLabel* label, PopupMenu* popup, Color labelColor, bool labelEnabled,
                                   bool popupEnabled, const InspectorRules::Texts& captions,
                                   const InspectorRules::Texts* tags, bool byTag, const std::string& value)
{
    SetLabel(label, labelColor, labelEnabled);
    popup->setEnabled(popupEnabled);
    for (const std::string& caption : InspectorRules::ListRows(captions)) popup->AddRow(caption);
    if (tags) {
        const auto rowTags = InspectorRules::RowTags(*tags, static_cast<std::size_t>(popup->ListCount()));
        for (std::size_t i = 0; i < rowTags.size(); ++i)
            if (rowTags[i]) popup->SetRowTag(static_cast<int>(i), *rowTags[i]);
    }
    SelectRow(popup, byTag, value);
}

void InspectorWindow::PrepareDynamicControls()
{
    Debug::Log("InspectorWindow.PrepareDynamicControls");
    // Cleared on every way out, so that no later edit is dropped.
    UpdateBlock block(BlockUpdateTask);
    theInspectorSettings.reset();
    if (!theInspectorsCurrentMainWindow) {
        Debug::Log("InspectorWindow.PrepareDynamicControls: theInspectorsCurrentMainWindow = nil");
        return;
    }
    if (!tempRow) {
        Debug::Log("InspectorWindow.PrepareDynamicControls: tempRow = nil");
        return;
    }
    if (theInspectorsCurrentTask.empty() || theInspectorsCurrentMainWindow->LB_WorksheetItems.ListIndex() < 0) {
        ResetControls();
        return;
    }
    theInspectorSettings = ItemKinds::InspectorSettingsForKind(theInspectorsCurrentTask);
    if (!theInspectorSettings) {
        // A kind this version does not know (from another version's
        // document) shows no item controls; the Document tab stays usable.
        LetGoOfRow();
        return;
    }

    const InspectorSettingsClass& s = *theInspectorSettings;
    const LB_WorksheetItems_Row& row = *tempRow;
    PreparePopup(Label_Type_, PopupMenu_Type_, s.Label_Type_TextColor, s.Label_Type_Enabled, s.PopupMenu_Type_Enabled,
                 s.Array_Type_Localized, &s.Array_Type, true, row.Type);
    PreparePopup(Label_Mode_, PopupMenu_Mode_, s.Label_Mode_TextColor, s.Label_Mode_Enabled, s.PopupMenu_Mode_Enabled,
                 s.Array_Mode, nullptr, false, Text::FromInt(row.Mode));
    PreparePopup(Label_Operation_, PopupMenu_Operation_, s.Label_Operation_TextColor, s.Label_Operation_Enabled,
                 s.PopupMenu_Operation_Enabled, s.Array_Operation_Localized, &s.Array_Operation, true, row.Operation);
    PreparePopup(Label_MinNumber_, PopupMenu_MinNumber_, s.Label_MinNumber_TextColor, s.Label_MinNumber_Enabled,
                 s.PopupMenu_MinNumber_Enabled, s.Array_MinNumber, nullptr, false, Text::FromInt(row.MinNumber));
    PreparePopup(Label_MaxNumber_, PopupMenu_MaxNumber_, s.Label_MaxNumber_TextColor, s.Label_MaxNumber_Enabled,
                 s.PopupMenu_MaxNumber_Enabled, s.Array_MaxNumber, nullptr, false, Text::FromInt(row.MaxNumber));
    PreparePopup(Label_MinFactor_, PopupMenu_MinFactor_, s.Label_MinFactor_TextColor, s.Label_MinFactor_Enabled,
                 s.PopupMenu_MinFactor_Enabled, s.Array_MinFactor, nullptr, false, Text::FromInt(row.MinFactor));
    PreparePopup(Label_MaxFactor_, PopupMenu_MaxFactor_, s.Label_MaxFactor_TextColor, s.Label_MaxFactor_Enabled,
                 s.PopupMenu_MaxFactor_Enabled, s.Array_MaxFactor, nullptr, false, Text::FromInt(row.MaxFactor));

    CheckBox_RemoveZero_->setEnabled(s.CheckBox_RemoveZero_Enabled);
    CheckBox_RemoveZero_->setChecked(row.RemoveZero);
    CheckBox_RemoveOne_->setEnabled(s.CheckBox_RemoveOne_Enabled);
    CheckBox_RemoveOne_->setChecked(row.RemoveOne);
    CheckBox_RemoveTen_->setEnabled(s.CheckBox_RemoveTen_Enabled);
    CheckBox_RemoveTen_->setChecked(row.RemoveTen);

    PrepareTextAndStyle();
}

void InspectorWindow::PrepareTextAndStyle()
{
    const InspectorSettingsClass& s = *theInspectorSettings;
    const LB_WorksheetItems_Row& row = *tempRow;

    SetLabel(Label_Text_, s.Label_Text_TextColor, s.Label_Text_Enabled);
    TextArea_Text_->setEnabled(s.TextArea_Text_Enabled);
    if (TextArea_Text_->isEnabled()) {
        QPalette area = TextArea_Text_->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            area.setColor(group, QPalette::Base, ToQColor(TextAreaOn));
        TextArea_Text_->setPalette(area);
        // Text typed and not yet stored comes back for its own item only.
        const RowRecordPtr recent = theInspectorsRecentRow.lock();
        const bool sameItem = theInspectorsCurrentMainWindow == theInspectorsRecentMainWindow &&
                              Text::EqualsIgnoreCase(theInspectorsCurrentTask, theInspectorsRecentTask) && recent &&
                              recent == tempRow;
        if (sameItem && !textBuffer.empty()) {
            TextArea_Text_->setPlainText(Qs(textBuffer));
            TextArea_Text_->verticalScrollBar()->setValue(
                static_cast<int>(std::clamp<std::int64_t>(theTextAreasRecentScrollPosition, INT_MIN, INT_MAX)));
        } else {
            TextArea_Text_->setPlainText(Qs(M_TextProcessing::ParseTextKey(row.Item_1_Content)));
        }
    }
    PB_UpdateText_->setEnabled(s.Button_UpdateText_Enabled);

    SetLabel(Label_Font_, s.Label_Font_TextColor, s.Label_Font_Enabled);
    PopupMenu_Font_->setEnabled(s.PopupMenu_Font_Enabled);
    for (const std::string& font : InspectorRules::FontRows(theInspectorsCurrentTask, InstalledFonts::Families()))
        PopupMenu_Font_->AddRow(font);
    SelectRow(PopupMenu_Font_, false, row.Font);

    PreparePopup(Label_FontSize_, PopupMenu_FontSize_, s.Label_FontSize_TextColor, s.Label_FontSize_Enabled,
                 s.PopupMenu_FontSize_Enabled, s.Array_FontSize, nullptr, false, Text::FromInt(row.FontSize));

    SetLabel(Label_TextAlignment_, s.Label_Alignment_TextColor, s.Label_Alignment_Enabled);
    PopupMenu_TextAlignment_->setEnabled(s.PopupMenu_TextAlignment_Enabled);
    if (s.Array_Alignment.size() >= 2) {
        // A caption list shorter than the values shows the stored value.
        for (std::size_t i = 0; i < s.Array_Alignment.size(); ++i)
            PopupMenu_TextAlignment_->AddRow(i < s.Array_Alignment_Localized.size() ? s.Array_Alignment_Localized[i]
                                                                                    : s.Array_Alignment[i]);
        const auto tags = InspectorRules::RowTags(s.Array_Alignment,
                                                  static_cast<std::size_t>(PopupMenu_TextAlignment_->ListCount()));
        for (std::size_t i = 0; i < tags.size(); ++i)
            if (tags[i]) PopupMenu_TextAlignment_->SetRowTag(static_cast<int>(i), *tags[i]);
    }
    SelectRow(PopupMenu_TextAlignment_, true, row.Alignment);

    SetLabel(Label_TextColor_, s.Label_TextColor_TextColor, s.Label_TextColor_Enabled);
    if (s.BB_TextColor_Enabled) {
        BB_TextColor_->setEnabled(true);
        theTextColor = row.TextColor;
        ShowTextColor();
    }

    CheckBox_TextBold_->setEnabled(s.CheckBox_TextBold_Enabled);
    CheckBox_TextBold_->setChecked(row.TextBold);
    CheckBox_TextItalic_->setEnabled(s.CheckBox_TextItalic_Enabled);
    CheckBox_TextItalic_->setChecked(row.TextItalic);
    CheckBox_TextUnderline_->setEnabled(s.CheckBox_TextUnderline_Enabled);
    CheckBox_TextUnderline_->setChecked(row.TextUnderline);
}

// Applying edits.

void InspectorWindow::Control_ChangeEvent(const std::string& name)
{
    if (BlockUpdateTask) return;
    UpdateTask(InspectorRules::Regenerates(name));
}

InspectorRules::ControlValues InspectorWindow::ReadControls() const
{
    // A popup counts only while it is enabled, holds rows and has a selected row.
    const auto caption = [](const PopupMenu* popup) -> std::optional<std::string> {
        if (!popup->isEnabled() || popup->ListCount() == 0 || popup->ListIndex() < 0) return std::nullopt;
        return popup->List(popup->ListIndex());
    };
    const auto tag = [](const PopupMenu* popup) -> std::optional<std::string> {
        if (!popup->isEnabled() || popup->ListCount() == 0 || popup->ListIndex() < 0) return std::nullopt;
        return popup->RowTag(popup->ListIndex());
    };

    InspectorRules::ControlValues values;
    values.Type = tag(PopupMenu_Type_);
    values.Mode = caption(PopupMenu_Mode_);
    values.Operation = tag(PopupMenu_Operation_);
    values.MinNumber = caption(PopupMenu_MinNumber_);
    values.MaxNumber = caption(PopupMenu_MaxNumber_);
    values.MinFactor = caption(PopupMenu_MinFactor_);
    values.MaxFactor = caption(PopupMenu_MaxFactor_);
    values.RemoveZero = CheckBox_RemoveZero_->isChecked();
    values.RemoveOne = CheckBox_RemoveOne_->isChecked();
    values.RemoveTen = CheckBox_RemoveTen_->isChecked();
    values.Font = caption(PopupMenu_Font_);
    values.FontSize = caption(PopupMenu_FontSize_);
    values.Alignment = tag(PopupMenu_TextAlignment_);
    values.TextBold = CheckBox_TextBold_->isChecked();
    values.TextItalic = CheckBox_TextItalic_->isChecked();
    values.TextUnderline = CheckBox_TextUnderline_->isChecked();
    values.TextColor = theTextColor;
    if (TextArea_Text_->isEnabled()) values.Text = TextArea_Text_->toPlainText().toStdString();
    return values;
}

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

InspectorHost* InspectorWindow::BoundWindow() const
{
    return InspectorHost::Of(theInspectorsCurrentMainWindow);
}

void InspectorWindow::UpdateTask(bool regenerate)
{
    Debug::Log("InspectorWindow.UpdateTask");
    GetCurrentVariables();
    InspectorHost* window = BoundWindow();
    if (!theInspectorsCurrentMainWindow || !window) {
        Debug::Log("InspectorWindow.UpdateTask: theInspectorsCurrentMainWindow = nil");
        ResetControls();
        return;
    }
    MainWindowModel& model = *theInspectorsCurrentMainWindow;
    // The controls of an item of an unknown kind are reset, not its values:
    // writing them back would wipe its flags and look.
    if (theRowindex >= 0 && tempRow && !ItemKinds::Find(tempRow->Item)) LetGoOfRow();

    const PopupMenu* layoutMode = PopupMenu_LayoutMode_;
    if (layoutMode->isEnabled() && layoutMode->ListCount() > 0 && layoutMode->ListIndex() >= 0)
        if (const auto tag = layoutMode->RowTag(layoutMode->ListIndex())) model.LayoutMode = *tag;
    model.SolutionTextColor = theSolutionTextColor;

    if (!tempRow || theRowindex < 0) {
        Debug::Log("InspectorWindow.UpdateTask: tempRow = nil");
        // A layout option changed without a bound item still shows at once
        // and is saved with the worksheet.
        window->RedrawKeepingScrollPosition();
        model.ContentsChanged = true;
        return;
    }

    // tempRow is the selected row's own record (GetCurrentVariables just
    // bound it), so the edit reaches that item wherever it stands now.
    const InspectorRules::ControlValues values = ReadControls();
    // A text longer than a document holds is not taken: the worksheet could
    // never be opened again once saved with it. It stays in the text area to
    // be shortened.
    if (values.Text && !InspectorRules::TextFits(*values.Text))
        window->ShowMessage(String_Constants::LclString_TextTooLong());
    if (const auto placeholder = InspectorRules::ApplyToRecord(*tempRow, values))
        TextArea_Text_->setPlainText(Qs(*placeholder));
    // The stored text is the one a later refresh of this item brings back.
    if (TextArea_Text_->isEnabled()) RememberCurrentVariables();
    SetRowRecord(model.LB_WorksheetItems, theRowindex, tempRow);
    window->GetCurrentVariables();
    if (regenerate) window->RenewTask(theRowindex);
    window->RedrawKeepingScrollPosition();
    model.ContentsChanged = true;
    CheckPendingText();
}

// A text typed and not yet stored.

bool InspectorWindow::AreaPendingFor(const MainWindowModel& worksheet) const
{
    if (theInspectorsCurrentMainWindow != &worksheet || theRowindex < 0 || !TextArea_Text_->isEnabled()) return false;
    if (!ListHolds(worksheet.LB_WorksheetItems, tempRow)) return false;
    // InspectorRules::TextPending, without reading the whole text at every
    // keystroke: most change its length.
    const LB_WorksheetItems_Row& record = *tempRow;
    if (shownFor_ != &record || shownFrom_ != record.Item_1_Content) {
        shownFor_ = &record;
        shownFrom_ = record.Item_1_Content;
        shown_ = Qs(M_TextProcessing::ParseTextKey(record.Item_1_Content));
    }
    const QTextDocument& text = *TextArea_Text_->document();
    if (text.characterCount() - 1 == shown_.size() && TextArea_Text_->toPlainText() == shown_) return false;
    return !IsBlank(text) || !InspectorRules::HoldsPlaceholder(record);
}

bool InspectorWindow::KeptTextPendingFor(const MainWindowModel& worksheet) const
{
    if (textBuffer.empty() || theInspectorsRecentMainWindow != &worksheet) return false;
    const RowRecordPtr kept = theInspectorsRecentRow.lock();
    if (!ListHolds(worksheet.LB_WorksheetItems, kept)) return false;
    // While the area shows its item, the area's text is the one that counts.
    if (kept == tempRow && theInspectorsCurrentMainWindow == &worksheet && theRowindex >= 0 &&
        TextArea_Text_->isEnabled())
        return false;
    return InspectorRules::TextPending(*kept, textBuffer);
}

bool InspectorWindow::HasPendingText(const MainWindowModel& worksheet) const
{
    return !closed_ && (AreaPendingFor(worksheet) || KeptTextPendingFor(worksheet));
}

bool InspectorWindow::StorePendingText(MainWindowModel& worksheet)
{
    if (closed_) return true;
    if (AreaPendingFor(worksheet)) {
        const ListBox& list = worksheet.LB_WorksheetItems;
        const bool selected = Globals::theCurrentMainWindow == &worksheet && list.SelCount() == 1 &&
                              RowRecordAt(list, list.ListIndex()) == tempRow;
        if (selected) {
            // The palette stands for the current window's selected item:
            // exactly what the button does.
            PB_UpdateText_Action(PB_UpdateText_);
        } else {
            const std::string typed = TextArea_Text_->toPlainText().toStdString();
            if (const auto shown = StoreTextInto(worksheet, *tempRow, typed); shown && *shown != typed) {
                TextArea_Text_->setPlainText(Qs(*shown));
                RememberCurrentVariables();
            }
        }
    } else if (KeptTextPendingFor(worksheet)) {
        if (const auto shown = StoreTextInto(worksheet, *theInspectorsRecentRow.lock(), textBuffer))
            textBuffer = *shown;
    }
    CheckPendingText();
    return !HasPendingText(worksheet);
}

std::optional<std::string> InspectorWindow::StoreTextInto(MainWindowModel& worksheet, LB_WorksheetItems_Row& record,
                                                          const std::string& typed)
{
    InspectorHost* window = InspectorHost::Of(&worksheet);
    if (!window) return std::nullopt;
    if (!InspectorRules::TextFits(typed)) {
        window->ShowMessage(String_Constants::LclString_TextTooLong());
        return std::nullopt;
    }
    const std::optional<std::string> placeholder = InspectorRules::ApplyText(record, typed);
    window->RedrawKeepingScrollPosition();
    worksheet.ContentsChanged = true;
    return placeholder ? *placeholder : typed;
}

void InspectorWindow::CheckPendingText()
{
    if (pendingCheck_) pendingCheck_->start();
}

void InspectorWindow::TellPendingText()
{
    std::vector<const MainWindowModel*> pending;
    // A closed palette holds no text; the worksheets it names may be gone.
    if (!closed_)
        for (const MainWindowModel* worksheet : {theInspectorsCurrentMainWindow, theInspectorsRecentMainWindow})
            if (worksheet && std::find(pending.begin(), pending.end(), worksheet) == pending.end() &&
                HasPendingText(*worksheet))
                pending.push_back(worksheet);
    std::vector<const MainWindowModel*> changed;
    for (const MainWindowModel* worksheet : pendingTold_)
        if (std::find(pending.begin(), pending.end(), worksheet) == pending.end()) changed.push_back(worksheet);
    for (const MainWindowModel* worksheet : pending)
        if (std::find(pendingTold_.begin(), pendingTold_.end(), worksheet) == pendingTold_.end())
            changed.push_back(worksheet);
    pendingTold_ = std::move(pending);
    for (const MainWindowModel* worksheet : changed)
        if (InspectorHost* window = InspectorHost::Of(worksheet)) window->PendingTextChanged();
}

void InspectorWindow::BB_TextColor_Pushed()
{
    Debug::Log("InspectorWindow.BB_TextColor_Pushed");
    if (!tempRow) return;
    // The answer is not looked at: a cancelled choice stores the start colour.
    theTextColor = ColorPicker::Select(this, tempRow->TextColor, QString::fromLatin1(String_Constants::SelectAColor));
    ShowTextColor();
    Control_ChangeEvent(BB_TextColor_->objectName().toStdString());
}

void InspectorWindow::BB_SolutionTextColor_Pushed()
{
    Debug::Log("InspectorWindow.BB_SolutionTextColor_Pushed");
    theSolutionTextColor = ColorPicker::Select(this, theSolutionTextColor,
                                               QString::fromLatin1(String_Constants::SelectAColor));
    ShowSolutionTextColor();
    Control_ChangeEvent(BB_SolutionTextColor_->objectName().toStdString());
}
