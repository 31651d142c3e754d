/*
 * Builds the inspector palette: a fixed-size tool window whose controls all lie over one tab panel
 * in window coordinates. Each control is recorded in placed_ with its page and tab index.
 * Switching tabs shows only the controls of that page, and keyboard focus within a page follows
 * the recorded indices. The constructor lays out the window, creates and wires the controls, arms
 * a zero-delay single-shot timer that reports pending text, installs an application-wide event
 * filter and then runs Event_Open. The destructor removes the filter, clears the global pointer
 * and reports the pending text one last time.
 */
#include "inspector/InspectorWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

#include "inspector/InspectorWindowDetail.h"
#include "inspector/PopupMenu.h"
#include "inspector/SpellChecker.h"
#include "inspector/TextArea.h"
#include "inspector/TextAreaSpelling.h"
#include "model/String_Constants.h"

using InspectorWindowDetail::Qs;
using InspectorWindowDetail::ToQColor;

namespace Globals {
// The destructor clears this only while it still points at this window; the three numbers beside
// it hold a window position and a tab index at namespace scope, outside any one palette.
InspectorWindow* theInspectorWindow = nullptr;
std::int64_t theInspectorWindowX = 0;
std::int64_t theInspectorWindowY = 0;
std::int64_t theInspectorWindowActiveTab = 0;
}  // namespace Globals

namespace {

// Tab indices in the order CreateControls adds the captions: Item, Style, Document.
constexpr int ItemPage = 0;
constexpr int StylePage = 1;
constexpr int DocumentPage = 2;
// PageOf returns this for a control that Place never recorded; ShowPage called with it hides every
// control.
constexpr int NoPage = -1;

}  // namespace

InspectorWindow::InspectorWindow(QWidget* parent) : QWidget(parent)
{
    // Title, flags and fixed size come first; CreateControls then fills that design area with
    // absolutely placed controls.
    Layout();
    CreateControls();
    // Parented to the window, so Qt deletes it with the palette. Single shot with a zero interval,
    // each start runs TellPendingText once the event loop is reached again.
    pendingCheck_ = new QTimer(this);
    pendingCheck_->setSingleShot(true);
    pendingCheck_->setInterval(0);
    connect(pendingCheck_, &QTimer::timeout, this, [this] { TellPendingText(); });
    // Qt calls slots in the order they were connected, so the text area records an edit through
    // CreateControls' handler before CheckPendingText runs.
    connect(TextArea_Text_, &QPlainTextEdit::textChanged, this, [this] { CheckPendingText(); });
    // The filter sees the events of every object in the application, not only this window's.
    QCoreApplication::instance()->installEventFilter(this);
    Event_Open();
}

InspectorWindow::~InspectorWindow()
{
    // This runs first, so the filter is never called on a window that is already being torn down.
    QCoreApplication::instance()->removeEventFilter(this);
    // Destroyed without closing (at quit): nothing refers to it any more.
    if (Globals::theInspectorWindow == this) Globals::theInspectorWindow = nullptr;
    // A text still pending goes with the palette.
    closed_ = true;
    // closed_ is set just before, so this last report sees the palette as closed.
    TellPendingText();
}

void InspectorWindow::Layout()
{
    setWindowTitle(Qs(String_Constants::LclString_Inspector()));
    // A palette above the document windows: close and minimise, no zoom.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // DesignWidth by DesignHeight is the frame every control's rectangle is measured in.
    setFixedSize(DesignWidth, DesignHeight);
    // The worksheet window keeps the focus when the palette appears; a click
    // into the palette still activates it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every opening builds a new palette from its design.
    setAttribute(Qt::WA_DeleteOnClose);
}

// Creates every control with its page, rectangle and tab index, then chains focus per page,
// connects the handlers and shows the first page; the last two steps read placed_.
void InspectorWindow::CreateControls()
{
    // The controls are children of the window itself, not of the tab pages. The pages stay empty,
    // and the controls are raised over the panel and shown or hidden by ShowPage.
    TabPanel_Preferences_ = new QTabWidget(this);
    TabPanel_Preferences_->setObjectName(QStringLiteral("TabPanel_Preferences"));
    TabPanel_Preferences_->setGeometry(0, 0, DesignWidth, DesignHeight);
    // One text defines the tabs, captions separated by carriage returns.
    const std::string tabs = String_Constants::LclString_Item() + "\r" + String_Constants::LclString_Style() + "\r" +
                             String_Constants::LclString_Document();
    // Split on the carriage returns, the captions become tabs 0, 1 and 2, matching ItemPage,
    // StylePage and DocumentPage.
    for (const QString& caption : Qs(tabs).split(QLatin1Char('\r')))
        TabPanel_Preferences_->addTab(new QWidget, caption);
    TabPanel_Preferences_->setCurrentIndex(ItemPage);

    // Rectangles are x, y, width and height in window pixels. Separators take index 0 on the Item
    // page but never receive focus.
    Separator3_ = AddSeparator("Separator3", {0, 397, 320, 4});
    Separator2_ = AddSeparator("Separator2", {0, 285, 320, 4});
    Separator1_ = AddSeparator("Separator1", {0, 145, 320, 4});
    // Item page indices run with the popups on the odd numbers 5 to 11, each label on the even
    // number after its popup, then the check boxes on 13 to 15; only the order of the focusable
    // controls matters.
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
    // Index 13 for the lowest check box puts Remove ten first in the focus order, though Remove
    // zero sits highest, at y 301.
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
    // Indices restart on each page: the Document page begins at 0 with its Layout mode label.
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

    // Built by hand, then placed at tab index 23, between the Text label and Update text.
    TextArea_Text_ = new TextArea(this);
    TextArea_Text_->setObjectName(QStringLiteral("TextArea_Text"));
    TextArea_Text_->setFrameShape(QFrame::StyledPanel);
    TextArea_Text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TextArea_Text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves focus on instead of typing a tab character, so the focus chain below also passes
    // through the text area.
    TextArea_Text_->setTabChangesFocus(true);
    // Underlines unknown words as the user types; owned by the area.
    spelling_ = new TextAreaSpelling(TextArea_Text_, SpellChecker::Shared());
    Place(TextArea_Text_, ItemPage, {0, 440, 320, 148}, 23);
    PB_UpdateText_ = AddButton("PB_UpdateText", String_Constants::LclString_UpdateText(), ItemPage, {20, 600, 280, 20},
                               24);

    // Bevel buttons show only their colour swatch.
    for (QPushButton* swatch : {BB_TextColor_, BB_SolutionTextColor_}) swatch->setFocusPolicy(Qt::StrongFocus);

    // Keyboard focus follows the tab indices within each page.
    for (int page : {ItemPage, StylePage, DocumentPage}) {
        std::vector<Placed> order;
        // Each page is chained on its own; labels and separators have no focus and stay out of the
        // chain.
        for (const Placed& p : placed_)
            if (p.page == page && p.control->focusPolicy() != Qt::NoFocus) order.push_back(p);
        // No two focusable controls of one page share an index, so this sort, though not stable,
        // still gives one fixed order.
        std::sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) { return a.tabIndex < b.tabIndex; });
        // Chains each control to the next in rising index; a page with one focusable control or
        // none gets no call.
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
    // toggled also fires when code changes the check state, not only on a click.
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
    // What the user does to the text from now on is what a deactivation
    // keeps, and a change made while the palette is inactive what the next
    // refresh keeps.
    connect(TextArea_Text_, &QPlainTextEdit::textChanged, this, [this] {
        // Edits made while BlockUpdateTask is set are not recorded in textArea_.
        if (!BlockUpdateTask) textArea_.UserChangedText();
    });
    connect(TextArea_Text_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // Scrolling follows the same rule.
        if (!BlockUpdateTask) textArea_.UserScrolled();
    });

    // The pages show their own controls only.
    connect(TabPanel_Preferences_, &QTabWidget::currentChanged, this, [this](int page) { ShowPage(page); });
    // Adding the first tab made index 0 current before currentChanged was connected, so this call
    // is needed; without it every control of all three pages would show at once.
    ShowPage(TabPanel_Preferences_->currentIndex());
}

// Every control goes through here, and only recorded controls take part in page switching, PageOf
// and the tab order.
void InspectorWindow::Place(QWidget* control, int page, QRect place, int tabIndex)
{
    // The controls lie over the tab panel in window coordinates.
    control->setGeometry(place);
    // Brings each control above the tab panel and above every control placed before it.
    control->raise();
    placed_.push_back({control, page, tabIndex});
}

QLabel* InspectorWindow::AddLabel(const char* name, const std::string& caption, int page, QRect place, int tabIndex)
{
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    // Plain text, so a caption is shown as written and never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(Qs(caption));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    // Labels take no clicks or selection, and because QLabel has no focus by default, they stay
    // out of the tab order.
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // Black and enabled through SetLabel, so the colour is set in all three palette groups.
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
    // With neither default nor auto-default set, Return and Enter never press the button, even
    // when it has focus.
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
    // Separators appear on the Item page only and are hidden while another tab is shown.
    Place(line, ItemPage, place, 0);
    // The tab chain, built later in CreateControls, skips controls without focus.
    line->setFocusPolicy(Qt::NoFocus);
    return line;
}

void InspectorWindow::ShowPage(int page)
{
    // A page index with no controls, such as -1 from a tab widget without tabs, hides them all.
    for (const Placed& p : placed_) p.control->setVisible(p.page == page);
}

int InspectorWindow::PageOf(const QWidget* control) const
{
    // The first record of a control decides its page.
    for (const Placed& p : placed_)
        if (p.control == control) return p.page;
    return NoPage;
}

Color InspectorWindow::LabelColor(const QLabel* label)
{
    // Only the Active group is read. SetLabel writes one colour to every group, so this gives the
    // colour that was set, whether the label is enabled or not.
    const QColor c = label->palette().color(QPalette::Active, QPalette::WindowText);
    return Colors::Rgb(c.red(), c.green(), c.blue());
}

void InspectorWindow::SetLabel(QLabel* label, Color color, bool enabled)
{
    // The colour shows as it is, also on a disabled label.
    QPalette palette = label->palette();
    // Setting the Inactive group as well keeps the colour when the palette loses activation.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, ToQColor(color));
    label->setPalette(palette);
    // Enabling is separate from colour: a disabled label keeps the colour just set.
    label->setEnabled(enabled);
}
