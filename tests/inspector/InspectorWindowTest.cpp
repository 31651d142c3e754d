/*
 * Tests the inspector palette as the program drives it: real worksheet windows are opened through
 * the fixture and driver helpers, and the colour dialog is answered by the fixture. Small helpers
 * gather the palette's popups, labels and editing controls so one loop can check their state. The
 * test class adds shortcuts to add an item and open the palette on it, to read a row's shared
 * record and its four task texts, to count drawn task labels and to save screenshots. There is one
 * palette, reached through Globals::theInspectorWindow, so tests that loop over cases close or
 * delete it and destroy their windows before the next case. A closed palette is only deleted once
 * DeleteClosedWindows runs the posted deferred deletes.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "InspectorFixture.h"
#include "PaletteDesign.h"
#include "kinds/KindTable.h"
#include "model/DocumentLimits.h"
#include "model/InspectorRules.h"
#include "model/InspectorSettingsClass.h"
#include "model/KindKeys.h"
#include "model/RowTag.h"
#include "platform/qt/InstalledFonts.h"

using namespace MainWindowDriver;
using namespace PaletteDesign;

namespace {

// The eleven popups in a fixed order, typed as QWidget so EditingControls can append other
// controls to the same list; callers that need PopupMenu calls cast each entry back with
// static_cast, which rests on every entry here being a PopupMenu.
std::vector<QWidget*> Popups(InspectorWindow& i)
{
    return {i.PopupMenu_Type(),      i.PopupMenu_Mode(),          i.PopupMenu_Operation(), i.PopupMenu_MinNumber(),
            i.PopupMenu_MaxNumber(), i.PopupMenu_MinFactor(),     i.PopupMenu_MaxFactor(), i.PopupMenu_Font(),
            i.PopupMenu_FontSize(),  i.PopupMenu_TextAlignment(), i.PopupMenu_LayoutMode()};
}

// The fourteen captions that sit beside the controls; through this list a test checks that, with
// no worksheet, every label is disabled and drawn in the colour read back by
// InspectorWindow::LabelColor.
std::vector<QLabel*> Labels(InspectorWindow& i)
{
    return {i.Label_Type(),          i.Label_Mode(),
            i.Label_Operation(),     i.Label_MinNumber(),
            i.Label_MaxNumber(),     i.Label_MinFactor(),
            i.Label_MaxFactor(),     i.Label_Text(),
            i.Label_Font(),          i.Label_FontSize(),
            i.Label_TextAlignment(), i.Label_TextColor(),
            i.Label_LayoutMode(),    i.Label_SolutionTextColor()};
}

// The popups plus ten buttons, check boxes and the text area: 21 controls through which the user
// can change an item or the document, and no label among them. A check that all of them are
// disabled therefore shows that the palette offers no edit at all.
std::vector<QWidget*> EditingControls(InspectorWindow& i)
{
    std::vector<QWidget*> controls = Popups(i);
    for (QWidget* w :
         std::initializer_list<QWidget*>{i.CheckBox_RemoveZero(), i.CheckBox_RemoveOne(), i.CheckBox_RemoveTen(),
                                         i.TextArea_Text(), i.PB_UpdateText(), i.BB_TextColor(), i.CheckBox_TextBold(),
                                         i.CheckBox_TextItalic(), i.CheckBox_TextUnderline(), i.BB_SolutionTextColor()})
        controls.push_back(w);
    return controls;
}

// Renders the button's icon at its icon size and reads the pixel at (30, 6); on the 60 by 12
// swatch checked in the colour test this is the centre, well away from the corner pixel, which
// there has a colour of its own.
QColor SwatchCentre(QPushButton* button)
{
    return button->icon().pixmap(button->iconSize()).toImage().pixelColor(30, 6);
}

// Built on InspectorFixture, so every test starts with no remembered palette place or tab, and
// colour choices are answered from pickerAnswer, with each start colour and prompt kept for
// checks.
class InspectorWindowTest : public InspectorFixture {
protected:
    // A worksheet with one item of the kind, selected, and the inspector open on it.
    InspectorWindow& OpenOn(MainWindow& window, std::string_view kind)
    {
        // The item is added before the palette opens, so opening finds it selected and binds the
        // palette to it.
        Add(window, kind);
        return OpenInspector();
    }

    // Returns the shared record itself, not a copy: tests keep the pointer so they can see that an
    // edit writes into that same record object, and compare pointers after a change to see that
    // the record was not replaced.
    RowRecordPtr Record(MainWindow& window, int row) { return RowRecordAt(window.Model().LB_WorksheetItems, row); }

    // The four generated task texts of a row; a difference in any of them after an edit shows that
    // the tasks were generated anew.
    static std::vector<std::string> Tasks(const LB_WorksheetItems_Row& row)
    {
        return {row.Item_1_Content, row.Item_2_Content, row.Item_3_Content, row.Item_4_Content};
    }

    // Counts drawn texts made only of digits and dots that hold at least one dot, over every text
    // PageTexts returns: "12." and "3.4" count, while "12" has no dot and "a." has a letter, so
    // neither counts.
    static int TaskLabelsOnFirstPage(MainWindow& window)
    {
        int labels = 0;
        for (const std::string& text : PageTexts(window))
            if (text.find('.') != std::string::npos && text.find_first_not_of("0123456789.") == std::string::npos)
                ++labels;
        return labels;
    }

    // Writes a screenshot of the palette into the test output folder and creates the folder when
    // it is missing; the image must have the palette's fixed size of 320 by 640, so a grab of any
    // other size fails here.
    void SavePng(InspectorWindow& inspector, const std::string& name)
    {
        const QString dir = QStringLiteral(KALVON_TEST_OUTPUT);
        QDir().mkpath(dir);
        const QImage image = inspector.grab().toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(320, 640));
        EXPECT_TRUE(image.save(dir + QLatin1Char('/') + QString::fromStdString(name)));
    }
};

// A new palette with no worksheet window open: it must match its design control by control, and
// every control must be emptied and disabled.
TEST_F(InspectorWindowTest, NewPaletteHasItsDesignAndEveryControlReset)
{
    InspectorWindow& inspector = OpenInspector();
    EXPECT_EQ(Globals::theInspectorWindow, &inspector);
    EXPECT_EQ(inspector.windowTitle(), "Inspector");
    EXPECT_EQ(inspector.minimumSize(), QSize(320, 640));
    EXPECT_EQ(inspector.maximumSize(), QSize(320, 640));
    EXPECT_TRUE(inspector.windowFlags() & Qt::Tool);
    EXPECT_FALSE(inspector.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(inspector.windowFlags() & Qt::WindowMinimizeButtonHint);

    QTabWidget* tabs = inspector.TabPanel_Preferences();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Item");
    EXPECT_EQ(tabs->tabText(1), "Style");
    EXPECT_EQ(tabs->tabText(2), "Document");
    EXPECT_EQ(tabs->currentIndex(), 0);

    // PaletteDesign::Controls gives each control's name, widget kind, geometry, tab page and
    // caption; entries with a negative page are on no tab and are not checked for visibility.
    for (const Design& d : Controls) {
        SCOPED_TRACE(d.name);
        auto* control = inspector.findChild<QWidget*>(QLatin1String(d.name));
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(IsKind(control, d.kind));
        EXPECT_EQ(control->geometry(), d.place);
        EXPECT_EQ(inspector.PageOf(control), d.page);
        EXPECT_EQ(Caption(control), d.caption);
        // Only the Item tab's controls show on a new palette.
        if (d.page >= 0) {
            EXPECT_EQ(control->isVisible(), d.page == 0);
        }
    }

    // The accessors, in their declaration order, reach the same 39 controls.
    const std::vector<QWidget*> accessors = {inspector.TabPanel_Preferences(),
                                             inspector.Separator3(),
                                             inspector.Separator2(),
                                             inspector.Separator1(),
                                             inspector.PopupMenu_MaxFactor(),
                                             inspector.Label_MaxFactor(),
                                             inspector.PopupMenu_MinFactor(),
                                             inspector.Label_MinFactor(),
                                             inspector.PopupMenu_MaxNumber(),
                                             inspector.Label_MaxNumber(),
                                             inspector.PopupMenu_MinNumber(),
                                             inspector.Label_MinNumber(),
                                             inspector.CheckBox_RemoveTen(),
                                             inspector.CheckBox_RemoveOne(),
                                             inspector.CheckBox_RemoveZero(),
                                             inspector.Label_Text(),
                                             inspector.PopupMenu_Operation(),
                                             inspector.Label_Operation(),
                                             inspector.PopupMenu_Mode(),
                                             inspector.Label_Mode(),
                                             inspector.Label_Type(),
                                             inspector.PopupMenu_Type(),
                                             inspector.Label_LayoutMode(),
                                             inspector.PopupMenu_LayoutMode(),
                                             inspector.PopupMenu_Font(),
                                             inspector.PopupMenu_FontSize(),
                                             inspector.PopupMenu_TextAlignment(),
                                             inspector.BB_TextColor(),
                                             inspector.Label_Font(),
                                             inspector.Label_FontSize(),
                                             inspector.Label_TextAlignment(),
                                             inspector.Label_TextColor(),
                                             inspector.CheckBox_TextBold(),
                                             inspector.CheckBox_TextItalic(),
                                             inspector.CheckBox_TextUnderline(),
                                             inspector.Label_SolutionTextColor(),
                                             inspector.BB_SolutionTextColor(),
                                             inspector.TextArea_Text(),
                                             inspector.PB_UpdateText()};
    // Both name lists are sorted before they are compared, so declaration order does not matter,
    // but a missing, extra or doubled control still makes the lists differ.
    std::vector<std::string> names;
    names.reserve(accessors.size());
    for (QWidget* w : accessors) names.push_back(w->objectName().toStdString());
    std::vector<std::string> designed;
    for (const Design& d : Controls) designed.push_back(d.name);
    std::sort(names.begin(), names.end());
    std::sort(designed.begin(), designed.end());
    EXPECT_EQ(names, designed);

    // No worksheet: everything empty, grey and disabled; no flag left set.
    for (QWidget* popup : Popups(inspector)) EXPECT_EQ(static_cast<PopupMenu*>(popup)->ListCount(), 0);
    // The object name printed on a failure tells which of the 21 editing controls was left
    // enabled.
    for (QWidget* control : EditingControls(inspector))
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    for (QLabel* label : Labels(inspector)) {
        EXPECT_FALSE(label->isEnabled());
        EXPECT_EQ(InspectorWindow::LabelColor(label), 0x999999u) << label->objectName().toStdString();
    }
    // The area's Base colour in its disabled state; an enabled area on a Text item shows white
    // instead, and the exercise-item test expects this same colour back after it leaves a text
    // item.
    EXPECT_EQ(inspector.TextArea_Text()->palette().color(QPalette::Base), QColor(0xE7, 0xE7, 0xE7));
    // The text colour button shows no swatch until a kind with a text colour is bound, while the
    // solution colour button already shows a swatch with a black centre even with no worksheet.
    EXPECT_TRUE(inspector.BB_TextColor()->icon().isNull());
    EXPECT_EQ(SwatchCentre(inspector.BB_SolutionTextColor()), QColor(Qt::black));
    // BlockUpdateTask is what keeps control changes from being written into the item, as the
    // caption test uses it, so a fresh palette must leave it false.
    EXPECT_FALSE(inspector.BlockUpdateTask);

    // Another tab shows its own controls and changes nothing.
    tabs->setCurrentIndex(2);
    // Index 2 is the Document tab: switching to it shows the layout popup and hides the Item tab's
    // type popup.
    EXPECT_TRUE(inspector.PopupMenu_LayoutMode()->isVisible());
    EXPECT_FALSE(inspector.PopupMenu_Type()->isVisible());
}

TEST_F(InspectorWindowTest, ToggleClosesAndReopensAtTheRememberedPlaceAndTab)
{
    MainWindow& window = OpenWindow();
    // The QPointer turns null once the closed palette is really deleted, and that happens only
    // when DeleteClosedWindows runs the posted deferred deletes.
    QPointer<InspectorWindow> first = &OpenInspector();
    // Nothing remembered: the design's place, on the worksheet window's screen.
    const QPoint designPlace = first->pos();
    // The design place needs a non-zero x, or the cases below, which expect a zero edge to be
    // replaced by the design's edge, could not tell the two apart.
    EXPECT_NE(designPlace.x(), 0);
    EXPECT_TRUE(window.screen()->availableGeometry().contains(first->frameGeometry()));
    first->TabPanel_Preferences()->setCurrentIndex(2);
    first->move(500, 120);
    // Toggling an open palette closes it, clears the global pointer at once, and stores its
    // position and tab in the globals that the next open reads.
    InspectorWindow::Toggle();
    EXPECT_EQ(Globals::theInspectorWindow, nullptr);
    EXPECT_EQ(Globals::theInspectorWindowX, 500);
    EXPECT_EQ(Globals::theInspectorWindowY, 120);
    EXPECT_EQ(Globals::theInspectorWindowActiveTab, 2);
    DeleteClosedWindows();
    EXPECT_TRUE(first.isNull());

    InspectorWindow& second = OpenInspector();
    EXPECT_EQ(second.pos(), QPoint(500, 120));
    EXPECT_EQ(second.TabPanel_Preferences()->currentIndex(), 2);
    EXPECT_TRUE(second.PopupMenu_LayoutMode()->isVisible());

    // The close box stores the same; an edge at 0 is not applied, the
    // design's edge is.
    struct Case {
        QPoint closedAt, reopensAt;
    };
    // Each coordinate is judged on its own: a palette closed at (0, 300) comes back at the
    // design's x and at y 300, and one closed at (0, 0) comes back at the design place.
    const Case cases[] = {
        {{0, 300}, {designPlace.x(), 300}},
        {{250, 0}, {250, designPlace.y()}},
        {{0, 0}, designPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.closedAt.x()) + ", " + std::to_string(c.closedAt.y()));
        InspectorWindow& open = *Globals::theInspectorWindow;
        open.move(c.closedAt);
        open.TabPanel_Preferences()->setCurrentIndex(1);
        // The window's own close, as by its close box, takes the same path as Toggle: the pointer
        // is cleared and the place and tab are stored.
        open.close();
        EXPECT_EQ(Globals::theInspectorWindow, nullptr);
        EXPECT_EQ(Globals::theInspectorWindowX, c.closedAt.x());
        EXPECT_EQ(Globals::theInspectorWindowY, c.closedAt.y());
        EXPECT_EQ(Globals::theInspectorWindowActiveTab, 1);
        DeleteClosedWindows();
        InspectorWindow& reopened = OpenInspector();
        EXPECT_EQ(reopened.pos(), c.reopensAt);
        EXPECT_EQ(reopened.TabPanel_Preferences()->currentIndex(), 1);
    }
}

TEST_F(InspectorWindowTest, AnAdditionShowsItsKindsControlsAndTheRefreshWritesNothing)
{
    MainWindow& window = OpenWindow();
    Add(window, KindKeys::AdditionsN);
    const RowRecordPtr record = Record(window, 0);
    record->MaxNumber = 25;  // in no row of its popup
    // A stored RemoveTen is shown checked even though this kind leaves that box disabled.
    record->RemoveTen = true;
    window.Model().ContentsChanged = false;
    const LB_WorksheetItems_Row before = *record;

    InspectorWindow& inspector = OpenInspector();
    // Opening binds the palette to the selected row's record, its index and its kind caption, and
    // leaves BlockUpdateTask unset.
    EXPECT_EQ(inspector.tempRow, record);
    EXPECT_EQ(inspector.theRowindex, 0);
    EXPECT_EQ(inspector.theInspectorsCurrentTask, "Additions (N)");
    EXPECT_FALSE(inspector.BlockUpdateTask);

    EXPECT_EQ(Rows(inspector.PopupMenu_Type()), (std::vector<std::string>{"a + b = c", "a = b + c"}));
    EXPECT_EQ(inspector.PopupMenu_Type()->RowTag(1), "a = b + c");
    EXPECT_EQ(inspector.PopupMenu_Type()->ListIndex(), 0);
    EXPECT_EQ(Rows(inspector.PopupMenu_Mode()), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(inspector.PopupMenu_Mode()->ListIndex(), 0);
    // Thirteen maximum rows, none of them the stored 25, so no row is selected; the record check
    // at the end shows that the refresh did not replace 25 with an offered value.
    EXPECT_EQ(inspector.PopupMenu_MaxNumber()->ListCount(), 13);
    EXPECT_EQ(inspector.PopupMenu_MaxNumber()->ListIndex(), -1);
    EXPECT_TRUE(inspector.PopupMenu_MaxNumber()->isEnabled());
    EXPECT_FALSE(inspector.PopupMenu_MaxFactor()->isEnabled());
    EXPECT_EQ(inspector.PopupMenu_MaxFactor()->ListCount(), 0);
    // The refresh gives the label of an enabled popup one colour and the label of a disabled popup
    // another.
    EXPECT_EQ(InspectorWindow::LabelColor(inspector.Label_MaxNumber()), 0x000000u);
    EXPECT_EQ(InspectorWindow::LabelColor(inspector.Label_MaxFactor()), 0x999999u);
    EXPECT_TRUE(inspector.CheckBox_RemoveZero()->isEnabled());
    EXPECT_FALSE(inspector.CheckBox_RemoveTen()->isEnabled());
    EXPECT_TRUE(inspector.CheckBox_RemoveTen()->isChecked());
    EXPECT_FALSE(inspector.TextArea_Text()->isEnabled());
    EXPECT_TRUE(inspector.TextArea_Text()->toPlainText().isEmpty());

    // The four document fonts through their look-alikes, the item's selected.
    const auto fonts = Rows(inspector.PopupMenu_Font());
    // For this kind the font rows come from InspectorRules::FontRows over the installed families,
    // and the item's stored font is the selected row.
    EXPECT_EQ(fonts, InspectorRules::FontRows("Additions (N)", InstalledFonts::Families()));
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(inspector.PopupMenu_Font()->currentText(), "Lucida Grande");
    EXPECT_FALSE(inspector.PopupMenu_FontSize()->isEnabled());
    EXPECT_EQ(inspector.PopupMenu_FontSize()->ListCount(), 0);
    EXPECT_FALSE(inspector.BB_TextColor()->isEnabled());
    // theTextColor stays 0 while the kind's text colour button is disabled; the every-kind test
    // checks the same rule against a stored colour.
    EXPECT_EQ(inspector.theTextColor, 0u);

    EXPECT_EQ(Rows(inspector.PopupMenu_LayoutMode()), (std::vector<std::string>{"normal", "compact"}));
    EXPECT_EQ(inspector.PopupMenu_LayoutMode()->ListIndex(), 0);
    EXPECT_TRUE(inspector.BB_SolutionTextColor()->isEnabled());

    // The whole record still equals the copy taken before opening, and the document is not marked
    // changed: filling the controls stores nothing, even where a stored value is not among those
    // offered.
    EXPECT_EQ(*record, before);
    EXPECT_FALSE(window.Model().ContentsChanged);

    // One screenshot per tab, each file named by the tab's index.
    const std::string dir = "inspector-addition-";
    for (int tab = 0; tab < 3; ++tab) {
        inspector.TabPanel_Preferences()->setCurrentIndex(tab);
        SavePng(inspector, dir + std::to_string(tab) + ".png");
    }
}

TEST_F(InspectorWindowTest, ItemSettingsRegenerateAndStyleOnlyRedraws)
{
    struct Case {
        const char* kind;
        const char* control;
        std::function<void(InspectorWindow&)> change;
        std::function<bool(const LB_WorksheetItems_Row&)> stored;
        bool regenerates;
    };
    // Each case names an item kind, the control, an edit made as the user makes it, a check that
    // the record holds the new value, and whether the four task texts must change. Item settings
    // generate the tasks anew; style settings and an update of the unchanged group text only
    // redraw. The layout case checks nothing in the row, because its value is stored on the
    // worksheet model.
    const Case cases[] = {
        {"Additions (N)", "Type", [](InspectorWindow& i) { Choose(i.PopupMenu_Type(), "a = b + c"); },
         [](const LB_WorksheetItems_Row& r) { return r.Type == "a = b + c"; }, true},
        {"Additions (N)", "Mode", [](InspectorWindow& i) { Choose(i.PopupMenu_Mode(), "2"); },
         [](const LB_WorksheetItems_Row& r) { return r.Mode == 2; }, true},
        {"Additions (N)", "MaxNumber", [](InspectorWindow& i) { Choose(i.PopupMenu_MaxNumber(), "100"); },
         [](const LB_WorksheetItems_Row& r) { return r.MaxNumber == 100; }, true},
        {"Additions (N)", "RemoveZero", [](InspectorWindow& i) { i.CheckBox_RemoveZero()->click(); },
         [](const LB_WorksheetItems_Row& r) { return r.RemoveZero; }, true},
        {"Multiplications (N)", "MaxFactor", [](InspectorWindow& i) { Choose(i.PopupMenu_MaxFactor(), "30"); },
         [](const LB_WorksheetItems_Row& r) { return r.MaxFactor == 30; }, true},
        {"Multiplications (N)", "RemoveOne", [](InspectorWindow& i) { i.CheckBox_RemoveOne()->click(); },
         [](const LB_WorksheetItems_Row& r) { return r.RemoveOne; }, true},
        {"Additions (N)", "Font", [](InspectorWindow& i) { Choose(i.PopupMenu_Font(), "Palatino"); },
         [](const LB_WorksheetItems_Row& r) { return r.Font == "Palatino"; }, false},
        {"Additions (N)", "LayoutMode", [](InspectorWindow& i) { Choose(i.PopupMenu_LayoutMode(), "compact"); },
         [](const LB_WorksheetItems_Row&) { return true; }, false},
        {"Text", "FontSize", [](InspectorWindow& i) { Choose(i.PopupMenu_FontSize(), "18"); },
         [](const LB_WorksheetItems_Row& r) { return r.FontSize == 18; }, false},
        {"Text", "Alignment", [](InspectorWindow& i) { Choose(i.PopupMenu_TextAlignment(), "right"); },
         [](const LB_WorksheetItems_Row& r) { return r.Alignment == "right"; }, false},
        {"Text", "Bold", [](InspectorWindow& i) { i.CheckBox_TextBold()->click(); },
         [](const LB_WorksheetItems_Row& r) { return r.TextBold; }, false},
        {"Text", "Italic", [](InspectorWindow& i) { i.CheckBox_TextItalic()->click(); },
         [](const LB_WorksheetItems_Row& r) { return r.TextItalic; }, false},
        {"Text", "Underline", [](InspectorWindow& i) { i.CheckBox_TextUnderline()->click(); },
         [](const LB_WorksheetItems_Row& r) { return r.TextUnderline; }, false},
        {"Group", "UpdateText", [](InspectorWindow& i) { i.PB_UpdateText()->click(); },
         [](const LB_WorksheetItems_Row& r) { return r.Item_1_Content == "<text>Enter group title here</text>"; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.control);
        // Each case gets a window and item of its own, so no earlier edit's state carries over.
        MainWindow& window = OpenWindow();
        InspectorWindow& inspector = OpenOn(window, c.kind);
        const RowRecordPtr record = Record(window, 0);
        const auto tasks = Tasks(*record);
        window.Model().ContentsChanged = false;
        // The first page's pointer is kept to show that even a style-only edit renders the pages
        // anew.
        const auto pageBefore = window.Model().PagesArray.front();

        c.change(inspector);

        EXPECT_TRUE(c.stored(*record));
        // The edit writes into the record in place, not into a replacement record.
        EXPECT_EQ(Record(window, 0), record);
        // The tasks differ exactly when the case generates them anew: a style edit that changed
        // them fails here, and so does an item edit that left them as they were.
        EXPECT_EQ(Tasks(*record) != tasks, c.regenerates);
        EXPECT_TRUE(window.Model().ContentsChanged);
        ASSERT_FALSE(window.Model().PagesArray.empty());
        EXPECT_NE(window.Model().PagesArray.front(), pageBefore);
        // The palette and then the window go before the next case opens its own.
        delete Globals::theInspectorWindow;
        Destroy(window);
    }
}

TEST_F(InspectorWindowTest, TextEditedInTheInspectorAppearsOnThePage)
{
    MainWindow& window = OpenWindow();
    InspectorWindow& inspector = OpenOn(window, KindKeys::Text);
    const RowRecordPtr record = Record(window, 0);
    QPlainTextEdit* area = inspector.TextArea_Text();
    ASSERT_TRUE(area->isEnabled());
    // A new Text item shows its placeholder text in an area with a white Base, and the update
    // button is enabled for it.
    EXPECT_EQ(area->toPlainText(), "Enter text here");
    EXPECT_EQ(area->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(inspector.PB_UpdateText()->isEnabled());
    EXPECT_EQ(Rows(inspector.PopupMenu_TextAlignment()), (std::vector<std::string>{"left", "center", "right"}));
    EXPECT_EQ(inspector.PopupMenu_FontSize()->currentText(), "12");
    // Unlike the addition, a Text item offers the installed font families as they are.
    EXPECT_EQ(Rows(inspector.PopupMenu_Font()), InstalledFonts::Families());
    for (int tab = 0; tab < 3; ++tab) {
        inspector.TabPanel_Preferences()->setCurrentIndex(tab);
        SavePng(inspector, "inspector-text-" + std::to_string(tab) + ".png");
    }

    // Typing alone changes nothing.
    area->setPlainText("Name: Anna Lindqvist");
    EXPECT_EQ(record->Item_1_Content, "<text>Enter text here</text>");
    window.Model().ContentsChanged = false;

    // Update stores the typed text wrapped in text tags, sets the item's visibility field to TRUE
    // and marks the document changed, and the redraw puts the text among the drawn texts.
    inspector.PB_UpdateText()->click();
    EXPECT_EQ(record->Item_1_Content, "<text>Name: Anna Lindqvist</text>");
    EXPECT_EQ(record->Item_1_ContentVisible, "<text_contentvisible>TRUE</text_contentvisible>");
    EXPECT_TRUE(window.Model().ContentsChanged);
    const auto texts = PageTexts(window);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Name: Anna Lindqvist"), texts.end());

    // A style change stores the text typed so far; a blank text becomes the placeholder.
    area->setPlainText("Date:");
    inspector.CheckBox_TextBold()->click();
    EXPECT_EQ(record->Item_1_Content, "<text>Date:</text>");
    EXPECT_TRUE(record->TextBold);
    // A text of only spaces counts as blank: the update stores the placeholder and puts it back
    // into the area as well.
    area->setPlainText("   ");
    inspector.PB_UpdateText()->click();
    EXPECT_EQ(record->Item_1_Content, "<text>Enter text here</text>");
    EXPECT_EQ(area->toPlainText(), "Enter text here");
}

// A text longer than a document holds would keep the worksheet from ever
// being opened again once saved: the palette says so, the item keeps its
// text, and the text stays in the area to be shortened.
TEST_F(InspectorWindowTest, ATextLongerThanADocumentHoldsIsRefusedWithAMessage)
{
    MainWindow& window = OpenWindow();
    InspectorWindow& inspector = OpenOn(window, KindKeys::Group);
    const RowRecordPtr record = Record(window, 0);
    QPlainTextEdit* area = inspector.TextArea_Text();
    // Quotes are stored as markers four times their length: a little over
    // a quarter of the bound in quotes is too long.
    const QString line = QString(63, QLatin1Char('\'')) + QLatin1Char('\n');
    // Each line is 63 quotes and a newline, stored as 4 × 63 + 1 = 253 bytes, so MaxValueBytes /
    // 253 + 1 lines always exceed the bound, while one line fewer stays within it before the tags
    // are added. With a bound of 1000, for instance, that would be 4 lines making 1012 bytes,
    // against 3 lines making 759.
    const auto lines = static_cast<qsizetype>(DocumentLimits::MaxValueBytes / (4 * 63 + 1) + 1);
    area->setPlainText(line.repeated(lines));
    inspector.PB_UpdateText()->click();
    // messages holds what the fixture caught being shown; the refusal adds exactly this one
    // message.
    EXPECT_EQ(messages, std::vector<std::string>{"The text is too long for a document. Please shorten it."});
    EXPECT_EQ(record->Item_1_Content, "<text>Enter group title here</text>");
    // The area keeps every character that was typed, so the user can shorten the text there.
    EXPECT_EQ(area->toPlainText().size(), line.size() * lines);

    // Shortened, it is taken.
    area->setPlainText(line.repeated(lines - 1));
    inspector.PB_UpdateText()->click();
    // An accepted text adds no message, so the count stays at one.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(record->Item_1_Content == "<text>" + line.repeated(lines - 1).toStdString() + "</text>");
}

TEST_F(InspectorWindowTest, LayoutModeSwitchChangesTheTasksPerRow)
{
    MainWindow& window = OpenWindow();
    InspectorWindow& inspector = OpenOn(window, KindKeys::AdditionsN);
    // With one item, the normal layout draws two task labels and the compact layout draws three.
    EXPECT_EQ(TaskLabelsOnFirstPage(window), 2);
    window.Model().ContentsChanged = false;

    Choose(inspector.PopupMenu_LayoutMode(), "compact");
    EXPECT_EQ(window.Model().LayoutMode, "compact");
    EXPECT_EQ(TaskLabelsOnFirstPage(window), 3);
    EXPECT_TRUE(window.Model().ContentsChanged);

    // Without a bound row the change is stored, shown and marked all the same.
    Add(window, KindKeys::AdditionsN);
    // With both items selected no row is bound, so theRowindex is -1, yet the Document tab's
    // layout popup stays enabled and shows the stored mode.
    SelectRows(window, {0, 1});
    EXPECT_EQ(inspector.theRowindex, -1);
    ASSERT_TRUE(inspector.PopupMenu_LayoutMode()->isEnabled());
    EXPECT_EQ(inspector.PopupMenu_LayoutMode()->currentText(), "compact");
    const LB_WorksheetItems_Row first = *Record(window, 0);
    window.Model().ContentsChanged = false;
    Choose(inspector.PopupMenu_LayoutMode(), "normal");
    EXPECT_EQ(window.Model().LayoutMode, "normal");
    // With two items in the normal layout, four labels are drawn.
    EXPECT_EQ(TaskLabelsOnFirstPage(window), 4);
    EXPECT_TRUE(window.Model().ContentsChanged);
    // The layout change reaches only the worksheet's layout, not the first item's record.
    EXPECT_EQ(*Record(window, 0), first);
}

TEST_F(InspectorWindowTest, ColourButtonsStoreThePickedColourAndACancelKeepsIt)
{
    MainWindow& window = OpenWindow();
    InspectorWindow& inspector = OpenOn(window, KindKeys::Text);
    const RowRecordPtr record = Record(window, 0);
    ASSERT_TRUE(inspector.BB_TextColor()->isEnabled());

    // pickerAnswer is what the fixture's handler returns, as if the user had chosen that colour;
    // the handler also records the start colour and the prompt it was called with.
    pickerAnswer = 0xCC2200;
    inspector.BB_TextColor()->click();
    EXPECT_EQ(record->TextColor, 0xCC2200u);
    // The dialog starts from the item's stored text colour, which is 0 for a new Text item.
    EXPECT_EQ(pickerStarts.back(), 0x000000u);
    EXPECT_EQ(pickerPrompts.back(), "Select a Color");
    const QImage swatch = inspector.BB_TextColor()->icon().pixmap(inspector.BB_TextColor()->iconSize()).toImage();
    // The swatch icon is 60 by 12; its centre shows the picked colour, and its corner pixel has
    // the colour checked next.
    EXPECT_EQ(swatch.size(), QSize(60, 12));
    EXPECT_EQ(swatch.pixelColor(30, 6), QColor(0xCC, 0x22, 0x00));
    EXPECT_EQ(swatch.pixelColor(0, 0), QColor(0x76, 0x76, 0x76));

    pickerAnswer = 0x0000AA;
    inspector.BB_SolutionTextColor()->click();
    EXPECT_EQ(window.Model().SolutionTextColor, 0x0000AAu);
    EXPECT_EQ(SwatchCentre(inspector.BB_SolutionTextColor()), QColor(0x00, 0x00, 0xAA));

    // A reset answer acts as a cancel: the dialog starts from the last pick and the colour stays
    // as it was, yet the document is still marked changed.
    pickerAnswer.reset();
    window.Model().ContentsChanged = false;
    inspector.BB_TextColor()->click();
    EXPECT_EQ(pickerStarts.back(), 0xCC2200u);
    EXPECT_EQ(record->TextColor, 0xCC2200u);
    EXPECT_TRUE(window.Model().ContentsChanged);
}

// A colour dialog's answer is for the worksheet and item it was opened for.
// When by its end an edit would write into another (another window in front,
// another item selected, the window closed), nothing is stored anywhere.
TEST_F(InspectorWindowTest, AColourIsStoredOnlyForTheWorksheetAndItemItWasPickedFor)
{
    struct Case {
        const char* what;
        bool solution;
        // Runs inside the dialog, between its opening and its answer, to change what is current
        // before the answer arrives.
        std::function<void(MainWindow& picking, MainWindow& other)> meanwhile;
    };
    const auto otherInFront = [](MainWindow&, MainWindow& other) { Send(&other, QEvent::WindowActivate); };
    const auto otherItem = [](MainWindow& picking, MainWindow&) { SelectRows(picking, {1}); };
    const auto closed = [](MainWindow& picking, MainWindow& other) {
        picking.close();
        Send(&other, QEvent::WindowActivate);
    };
    const Case cases[] = {
        {"text colour, another window in front", false, otherInFront},
        {"solution colour, another window in front", true, otherInFront},
        {"text colour, another item selected", false, otherItem},
        {"text colour, its window closed", false, closed},
        {"solution colour, its window closed", true, closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow& other = OpenWindow();
        Add(other, KindKeys::Text);
        MainWindow& picking = OpenWindow();
        Add(picking, KindKeys::Text);
        Add(picking, KindKeys::Text);
        SelectRows(picking, {0});
        InspectorWindow& inspector = OpenInspector();
        ASSERT_EQ(inspector.theInspectorsCurrentMainWindow, &picking.Model());
        const std::vector<LB_WorksheetItems_Row> items = {*Record(picking, 0), *Record(picking, 1), *Record(other, 0)};
        const Color solutions[] = {picking.Model().SolutionTextColor, other.Model().SolutionTextColor};
        picking.Model().ContentsChanged = other.Model().ContentsChanged = false;

        // The guard replaces the fixture's handler for this case only; the handler first runs the
        // case's change and then answers with a colour, so any store would show in the records
        // checked below.
        const ColorPicker::Replacement::Guard picker([&](QWidget*, Color, const QString&) {
            c.meanwhile(picking, other);
            return std::optional<Color>(0xCC2200);
        });
        (c.solution ? inspector.BB_SolutionTextColor() : inspector.BB_TextColor())->click();

        // None of the three records, neither solution colour and neither document's changed flag
        // has moved.
        EXPECT_EQ(*Record(picking, 0), items[0]);
        EXPECT_EQ(*Record(picking, 1), items[1]);
        EXPECT_EQ(*Record(other, 0), items[2]);
        EXPECT_EQ(picking.Model().SolutionTextColor, solutions[0]);
        EXPECT_EQ(other.Model().SolutionTextColor, solutions[1]);
        EXPECT_FALSE(picking.Model().ContentsChanged);
        EXPECT_FALSE(other.Model().ContentsChanged);
        // Closing the palette, running the deferred deletes and destroying both windows leaves
        // nothing behind for the next case.
        InspectorWindow::Toggle();
        DeleteClosedWindows();
        Destroy(picking);
        Destroy(other);
    }
}

TEST_F(InspectorWindowTest, AKindWithoutSettingsClassLeavesTheDocumentTabWorking)
{
    MainWindow& window = OpenWindow();
    Add(window, KindKeys::AdditionsN);
    Add(window, KindKeys::AdditionsN);
    // A kind this version does not know, as a document may hold, with the
    // look and flags it was saved with.
    LB_WorksheetItems_Row& sudoku = *Record(window, 1);
    // A kind name for which the palette finds no settings class, as the null check below shows.
    sudoku.Item = "Sudoku";
    sudoku.RemoveZero = sudoku.RemoveOne = sudoku.RemoveTen = true;
    sudoku.TextBold = sudoku.TextItalic = sudoku.TextUnderline = true;
    sudoku.TextColor = 0x336699;
    // The full record is kept, so the final check shows the palette wrote none of these flags, the
    // colour or the kind.
    const LB_WorksheetItems_Row stored = sudoku;

    // Opened on it, and reached from another row.
    for (bool fromAnotherRow : {false, true}) {
        SCOPED_TRACE(fromAnotherRow);
        SelectRows(window, {fromAnotherRow ? 0 : 1});
        InspectorWindow& inspector = OpenInspector();
        // Reaching the row through a selection change takes the refresh path rather than the
        // opening path, and both must end the same way.
        if (fromAnotherRow) SelectRows(window, {1});
        EXPECT_FALSE(inspector.BlockUpdateTask);
        EXPECT_EQ(inspector.theInspectorSettings, nullptr);
        EXPECT_EQ(inspector.theRowindex, -1);
        // With no settings class, every item popup is disabled; only the layout popup, which
        // belongs to the document, stays usable.
        for (QWidget* popup : Popups(inspector))
            if (popup != inspector.PopupMenu_LayoutMode()) {
                EXPECT_FALSE(popup->isEnabled());
            }

        // A change on the Document tab is applied and writes nothing into the item.
        window.Model().ContentsChanged = false;
        // The first round sets compact and the second goes back to normal, so each round is a real
        // change from the mode the worksheet holds.
        Choose(inspector.PopupMenu_LayoutMode(), fromAnotherRow ? "normal" : "compact");
        EXPECT_EQ(window.Model().LayoutMode, fromAnotherRow ? "normal" : "compact");
        EXPECT_TRUE(window.Model().ContentsChanged);
        // The solution colour belongs to the worksheet, so its button works without a bound row or
        // a settings class.
        pickerAnswer = 0x00AA00;
        inspector.BB_SolutionTextColor()->click();
        EXPECT_EQ(window.Model().SolutionTextColor, 0x00AA00u);
        EXPECT_EQ(*Record(window, 1), stored);
        InspectorWindow::Toggle();
        DeleteClosedWindows();
    }
}

TEST_F(InspectorWindowTest, TypedTextComesBackForItsOwnItemOnly)
{
    MainWindow& window = OpenWindow();
    Add(window, KindKeys::Text);
    Add(window, KindKeys::Text);
    Record(window, 1)->Item_1_Content = "<text>Second</text>";
    SelectRows(window, {0});
    InspectorWindow& inspector = OpenInspector();
    QString lines;
    // Sixty lines make the area scroll, so the kept scroll position can be checked.
    for (int i = 1; i <= 60; ++i) lines += QStringLiteral("line %1\n").arg(i);
    inspector.TextArea_Text()->setPlainText(lines);
    inspector.TextArea_Text()->verticalScrollBar()->setValue(20);

    // Away and back: the typed text is still there, scrolled as it was.
    Send(&inspector, QEvent::WindowDeactivate);
    Send(&inspector, QEvent::WindowActivate);
    // Deactivating and reactivating the palette keeps the typed text and its scroll value, and
    // stores nothing into the item.
    EXPECT_EQ(inspector.TextArea_Text()->toPlainText(), lines);
    EXPECT_EQ(inspector.TextArea_Text()->verticalScrollBar()->value(), 20);
    EXPECT_EQ(Record(window, 0)->Item_1_Content, "<text>Enter text here</text>");

    // Its item deleted, the next item takes row 0: that item shows its own text.
    Send(&inspector, QEvent::WindowDeactivate);
    // Deleting the selected item moves the second item to row 0; the palette, bound to row 0
    // again, must show that item's own text and not the text typed for the deleted one.
    window.PB_Delete()->click();
    ASSERT_EQ(window.Model().LB_WorksheetItems.ListCount(), 1);
    EXPECT_EQ(inspector.theRowindex, 0);
    EXPECT_EQ(inspector.TextArea_Text()->toPlainText(), "Second");
    Send(&inspector, QEvent::WindowActivate);
    EXPECT_EQ(inspector.TextArea_Text()->toPlainText(), "Second");
    // A style change stores the area's text, so the item's text staying "Second" shows that the
    // typed lines were not carried over to it.
    inspector.CheckBox_TextItalic()->click();
    EXPECT_EQ(Record(window, 0)->Item_1_Content, "<text>Second</text>");
}

// Away to the worksheet window and back, in either order of the two
// activations, the text being typed is the same text still: the keyboard
// focus is in it, the next key goes where the cursor was, and undo takes back
// what was typed before. So it is after a second round, whose correction
// keeps the text's length.
TEST_F(InspectorWindowTest, TypingGoesOnWhereItStoppedAfterASwitchToTheWorksheetWindow)
{
    for (bool activateFirst : {true, false}) {
        SCOPED_TRACE(activateFirst ? "window activated first" : "palette deactivated first");
        MainWindow& window = OpenWindow();
        Add(window, KindKeys::Text);
        InspectorWindow& inspector = OpenInspector();
        Send(&inspector, QEvent::WindowActivate);
        QPlainTextEdit* area = inspector.TextArea_Text();
        // Leaves for the worksheet window in the order the case names, then comes back by
        // reactivating the palette.
        const auto awayAndBack = [&] {
            if (activateFirst) {
                Send(&window, QEvent::WindowActivate);
                Send(&inspector, QEvent::WindowDeactivate);
            } else {
                Send(&inspector, QEvent::WindowDeactivate);
                Send(&window, QEvent::WindowActivate);
            }
            Send(&inspector, QEvent::WindowActivate);
        };
        area->setFocus();
        // selectAll makes the typed characters replace the placeholder, so the area reads "Week
        // 3".
        area->selectAll();
        QTest::keyClicks(area, QStringLiteral("Week 3"));
        ASSERT_TRUE(area->document()->isUndoAvailable());

        awayAndBack();
        EXPECT_EQ(inspector.focusWidget(), area);
        // Backspace removes the 3 only if the cursor was kept at the end, giving "Week 4".
        QTest::keyClick(area, Qt::Key_Backspace);
        QTest::keyClicks(area, QStringLiteral("4"));
        EXPECT_EQ(area->toPlainText().toStdString(), "Week 4");

        awayAndBack();
        EXPECT_EQ(inspector.focusWidget(), area);
        QTest::keyClicks(area, QStringLiteral("5"));
        EXPECT_EQ(area->toPlainText().toStdString(), "Week 45");
        while (area->document()->isUndoAvailable()) area->undo();
        // Undoing every step ends at the placeholder, so the undo history ran unbroken across both
        // switches.
        EXPECT_EQ(area->toPlainText().toStdString(), "Enter text here");

        // Another item and back: that text comes back as a whole, from its start.
        Add(window, KindKeys::Text);
        // Selecting row 0 again after the new item was added reloads the item's stored text;
        // nothing was ever stored, so it is the placeholder, with an empty undo history.
        SelectRows(window, {0});
        Send(&inspector, QEvent::WindowActivate);
        EXPECT_EQ(area->toPlainText().toStdString(), "Enter text here");
        EXPECT_FALSE(area->document()->isUndoAvailable());

        InspectorWindow::Toggle();
        DeleteClosedWindows();
        Destroy(window);
    }
}

// The user leaves the palette for a worksheet window and comes back. Under a
// window manager Qt activates that window before it deactivates the palette;
// elsewhere the palette is deactivated first. Neither order may bring back an
// older text, and the next style change must store the user's; only a text
// typed and not stored is gone once the palette showed another worksheet's
// item.
TEST_F(InspectorWindowTest, TheUsersTextSurvivesASwitchToAWorksheetWindowAndBackInEitherOrder)
{
    // Eight runs: both activation orders, with the text stored by Update or only typed, and the
    // user going to the same worksheet window or to the other one.
    for (bool activateFirst : {true, false})
        for (bool stored : {true, false})
            for (bool toOtherWindow : {false, true}) {
                SCOPED_TRACE(std::string(activateFirst ? "window activated first" : "palette deactivated first") +
                             (stored ? ", stored text" : ", typed text") +
                             (toOtherWindow ? ", to another window" : ", to its own window"));
                MainWindow& first = OpenWindow();
                MainWindow& second = OpenWindow();
                Add(second, KindKeys::Text);
                // first is made current before the palette opens, so the palette binds to it, and
                // its Text item is added only afterwards.
                Send(&first, QEvent::WindowActivate);
                InspectorWindow& inspector = OpenInspector();
                Add(first, KindKeys::Text);
                // A first look into the palette remembers the new item's text.
                Send(&inspector, QEvent::WindowActivate);
                Send(&inspector, QEvent::WindowDeactivate);
                Send(&first, QEvent::WindowActivate);
                // textBuffer is the palette's remembered text; after the first look it holds the
                // new item's placeholder, which is the older text that the switches below must not
                // bring back.
                ASSERT_EQ(inspector.textBuffer, "Enter text here");
                const RowRecordPtr record = Record(first, 0);

                Send(&inspector, QEvent::WindowActivate);
                inspector.TextArea_Text()->setPlainText("Week 3 test");
                if (stored) inspector.PB_UpdateText()->click();

                MainWindow& target = toOtherWindow ? second : first;
                if (activateFirst) {
                    Send(&target, QEvent::WindowActivate);
                    Send(&inspector, QEvent::WindowDeactivate);
                } else {
                    Send(&inspector, QEvent::WindowDeactivate);
                    Send(&target, QEvent::WindowActivate);
                }
                // Back on its own window, the area still shows the user's text.
                if (!toOtherWindow) {
                    EXPECT_EQ(inspector.TextArea_Text()->toPlainText().toStdString(), "Week 3 test");
                }
                // The palette showed the other window's item in between, so coming back to first
                // reloads the item and only a stored text returns: when the text was only typed
                // and the user went to second, the area shows the placeholder.
                if (toOtherWindow) Send(&first, QEvent::WindowActivate);
                const std::string text = toOtherWindow && !stored ? "Enter text here" : "Week 3 test";
                EXPECT_EQ(inspector.TextArea_Text()->toPlainText().toStdString(), text);
                Send(&inspector, QEvent::WindowActivate);
                EXPECT_EQ(inspector.TextArea_Text()->toPlainText().toStdString(), text);

                // The font size change also stores the area's text, so the record must hold the
                // expected text as well.
                Choose(inspector.PopupMenu_FontSize(), "18");
                EXPECT_EQ(record->FontSize, 18);
                EXPECT_EQ(record->Item_1_Content, "<text>" + text + "</text>");

                InspectorWindow::Toggle();
                DeleteClosedWindows();
                Destroy(second);
                Destroy(first);
            }
}

// From a text item to an exercise item, the area shows nothing of the text
// and takes no typing, whether the palette or the worksheet was active.
TEST_F(InspectorWindowTest, AnExerciseItemAfterATextItemLeavesTheTextAreaEmptyAndDisabled)
{
    for (bool paletteActive : {true, false}) {
        SCOPED_TRACE(paletteActive ? "palette active" : "palette inactive");
        MainWindow& window = OpenWindow();
        Add(window, KindKeys::Text);
        Add(window, KindKeys::AdditionsN);
        SelectRows(window, {0});
        InspectorWindow& inspector = OpenInspector();
        QPlainTextEdit* area = inspector.TextArea_Text();
        Send(&inspector, QEvent::WindowActivate);
        area->setFocus();
        QTest::keyClicks(area, QStringLiteral("Week 3"));
        // In the inactive case, the palette is deactivated while the typed text is still in the
        // area.
        if (!paletteActive) Send(&inspector, QEvent::WindowDeactivate);

        // Selecting the exercise item must empty and disable the area at once, and the activations
        // that follow must not bring the typed text back.
        SelectRows(window, {1});
        EXPECT_FALSE(area->isEnabled());
        EXPECT_TRUE(area->document()->isEmpty());
        Send(&window, QEvent::WindowActivate);
        Send(&inspector, QEvent::WindowActivate);
        EXPECT_FALSE(area->isEnabled());
        EXPECT_TRUE(area->document()->isEmpty());
        EXPECT_EQ(area->palette().color(QPalette::Base), QColor(0xE7, 0xE7, 0xE7));

        InspectorWindow::Toggle();
        DeleteClosedWindows();
        Destroy(window);
    }
}

TEST_F(InspectorWindowTest, AfterAReorderAnEditReachesTheMovedItem)
{
    MainWindow& window = OpenWindow();
    Add(window, KindKeys::AdditionsN);
    Add(window, KindKeys::AdditionsN);
    SelectRows(window, {0});
    InspectorWindow& inspector = OpenInspector();
    const RowRecordPtr moved = Record(window, 0);
    const RowRecordPtr other = Record(window, 1);
    const LB_WorksheetItems_Row untouched = *other;

    // Moving row 0 to place 2 puts it after the other item, at row 1; the palette keeps the record
    // it was bound to, so the mode edit reaches the moved item and leaves the item now at row 0
    // alone.
    window.Model().LB_WorksheetItems.MoveRows({0}, 2);
    ASSERT_EQ(Record(window, 1), moved);
    Choose(inspector.PopupMenu_Mode(), "3");
    EXPECT_EQ(moved->Mode, 3);
    EXPECT_EQ(*other, untouched);
}

TEST_F(InspectorWindowTest, AClosingWindowIsLetGo)
{
    MainWindow& window = OpenWindow();
    InspectorWindow& inspector = OpenOn(window, KindKeys::AdditionsN);
    ASSERT_EQ(inspector.theInspectorsCurrentMainWindow, &window.Model());
    // The palette is inactive when its window closes, so the recent window is cleared as well as
    // the current one.
    Send(&inspector, QEvent::WindowDeactivate);

    window.close();
    // Closing the window clears the current window, the recent window and the bound record, and
    // disables every editing control.
    EXPECT_EQ(inspector.theInspectorsCurrentMainWindow, nullptr);
    EXPECT_EQ(inspector.theInspectorsRecentMainWindow, nullptr);
    EXPECT_EQ(inspector.tempRow, nullptr);
    for (QWidget* control : EditingControls(inspector)) EXPECT_FALSE(control->isEnabled());

    // With no window left a change stores nothing and resets the palette.
    inspector.UpdateTask(true);
    // The reset empties the popups, so the layout popup has no rows.
    EXPECT_EQ(inspector.PopupMenu_LayoutMode()->ListCount(), 0);
}

TEST_F(InspectorWindowTest, TheMainWindowRefreshesAnOpenInspector)
{
    MainWindow& first = OpenWindow();
    Add(first, KindKeys::AdditionsN);
    Add(first, KindKeys::Text);
    InspectorWindow& inspector = OpenInspector();
    // The item added last, the Text item, is the one selected when the palette opens.
    EXPECT_EQ(inspector.theInspectorsCurrentTask, "Text");

    SelectRows(first, {0});
    EXPECT_EQ(inspector.theInspectorsCurrentTask, "Additions (N)");
    EXPECT_TRUE(inspector.PopupMenu_Mode()->isEnabled());
    // theInspectorsRecentRow is a weak pointer, locked here to compare it with the record.
    EXPECT_EQ(inspector.theInspectorsRecentRow.lock(), Record(first, 0));

    // Another window, nothing selected: bound to it, only reset.
    MainWindow& second = OpenWindow();
    Add(second, KindKeys::AdditionsN);
    // With nothing selected, activating the second window binds the palette to it with no row, and
    // the item controls are disabled.
    second.Model().LB_WorksheetItems.SetListIndex(-1);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&second, &activate);
    EXPECT_EQ(inspector.theInspectorsCurrentMainWindow, &second.Model());
    EXPECT_EQ(inspector.theRowindex, -1);
    EXPECT_FALSE(inspector.PopupMenu_Mode()->isEnabled());
}

// A selection changed in a worksheet window behind the current one (a click
// in its list) refreshes the palette as any selection change does: for the
// current window and its selected item, which it shows as it now is.
TEST_F(InspectorWindowTest, ASelectionChangedBehindRefreshesThePaletteForTheCurrentWindowsItem)
{
    MainWindow& behind = OpenWindow();
    Add(behind, KindKeys::Text);
    Add(behind, KindKeys::AdditionsN);
    MainWindow& front = OpenWindow();
    Add(front, KindKeys::Text);
    InspectorWindow& inspector = OpenInspector();
    ASSERT_EQ(Globals::theCurrentMainWindow, &front.Model());
    ASSERT_EQ(inspector.tempRow, Record(front, 0));
    ASSERT_FALSE(inspector.CheckBox_TextBold()->isChecked());

    // The item changed since the palette was last filled.
    Record(front, 0)->TextBold = true;
    Record(front, 0)->FontSize = 18;
    behind.Model().ContentsChanged = false;
    front.Model().ContentsChanged = false;
    // Only the back window's selection changes; the current window stays the front one.
    SelectRows(behind, {0});
    ASSERT_EQ(behind.Model().LB_WorksheetItems.ListIndex(), 0);
    ASSERT_EQ(Globals::theCurrentMainWindow, &front.Model());

    EXPECT_EQ(inspector.theInspectorsCurrentMainWindow, &front.Model());
    EXPECT_EQ(inspector.tempRow, Record(front, 0));
    EXPECT_EQ(inspector.theInspectorsCurrentTask, "Text");
    // The palette refills from the front window's item and shows the values set on the record
    // directly.
    EXPECT_TRUE(inspector.CheckBox_TextBold()->isChecked());
    EXPECT_EQ(inspector.PopupMenu_FontSize()->currentText(), QStringLiteral("18"));
    // Refreshing writes nothing.
    EXPECT_FALSE(front.Model().ContentsChanged);
    EXPECT_FALSE(behind.Model().ContentsChanged);
}

TEST_F(InspectorWindowTest, ThePaletteFollowsTheFocusAndItsMinimiseLeavesTheWorksheetWindowsAlone)
{
    MainWindow& first = OpenWindow();
    MainWindow& second = OpenWindow();
    // processEvents lets the activation arrive before activeWindow is read.
    second.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &second);

    InspectorWindow& inspector = OpenInspector();
    QCoreApplication::processEvents();
    EXPECT_TRUE(inspector.isVisible());
    // The palette needs a native window for the transient parent check.
    ASSERT_NE(inspector.windowHandle(), nullptr);
    // Asks the window system to leave the worksheet window active (the
    // offscreen platform activates every window it shows regardless).
    EXPECT_TRUE(inspector.testAttribute(Qt::WA_ShowWithoutActivating));
    // No worksheet window is its transient parent: a window manager would
    // minimise that window with the palette.
    EXPECT_EQ(inspector.windowHandle()->transientParent(), nullptr);

    // The focus moves from one worksheet window to the other.
    first.activateWindow();
    QCoreApplication::processEvents();
    // Following the focus to another worksheet window must not make that window the palette's
    // transient parent either.
    EXPECT_EQ(inspector.windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(inspector.isVisible());
    EXPECT_FALSE(inspector.isMinimized());
    EXPECT_EQ(inspector.theInspectorsCurrentMainWindow, &first.Model());

    // Minimised, it stays so while the focus moves, and the worksheet windows
    // stay as they were.
    inspector.showMinimized();
    QCoreApplication::processEvents();
    second.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(inspector.isMinimized());
    EXPECT_FALSE(first.isMinimized());
    EXPECT_FALSE(second.isMinimized());
    // While minimised, the palette stays the same object and still follows the activated window.
    EXPECT_EQ(Globals::theInspectorWindow, &inspector);
    EXPECT_EQ(inspector.theInspectorsCurrentMainWindow, &second.Model());
    inspector.showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(inspector.isMinimized());
    EXPECT_TRUE(inspector.isVisible());

    // The worksheet window closes: the palette stays open on its own.
    second.close();
    EXPECT_EQ(Globals::theInspectorWindow, &inspector);
    EXPECT_TRUE(inspector.isVisible());
}

TEST_F(InspectorWindowTest, EveryKindShowsWhatItsSettingsClassOffersAndTheRefreshWritesNothing)
{
    // Every kind key in the table is tried, once as stored and once lower-cased.
    for (std::string_view kind : ItemKinds::Keys()) {
        // Stored keys match whatever their letter case.
        for (bool lowerCase : {false, true}) {
            SCOPED_TRACE(std::string(kind) + (lowerCase ? " in lower case" : ""));
            MainWindow& window = OpenWindow();
            Add(window, kind);
            const RowRecordPtr record = Record(window, 0);
            if (lowerCase) record->Item = QString::fromStdString(record->Item).toLower().toStdString();
            // The flags and colour are set before opening: the refresh must show RemoveTen and
            // Bold checked whatever the kind enables, and it takes the colour only where the
            // kind's colour button is enabled.
            record->RemoveTen = record->TextBold = true;
            record->TextColor = 0x123456;
            window.Model().ContentsChanged = false;
            const LB_WorksheetItems_Row before = *record;

            InspectorWindow& inspector = OpenInspector();
            ASSERT_NE(inspector.theInspectorSettings, nullptr);
            const InspectorSettingsClass& s = *inspector.theInspectorSettings;
            struct Row {
                PopupMenu* popup;
                QLabel* label;
                Color labelColor;
                bool labelEnabled, popupEnabled;
                const InspectorRules::Texts& captions;
            };
            // Each popup is paired with its label and with the settings class fields that give the
            // label's colour and enabling, the popup's enabling and its captions.
            const Row rows[] = {
                {inspector.PopupMenu_Type(), inspector.Label_Type(), s.Label_Type_TextColor, s.Label_Type_Enabled,
                 s.PopupMenu_Type_Enabled, s.Array_Type_Localized},
                {inspector.PopupMenu_Mode(), inspector.Label_Mode(), s.Label_Mode_TextColor, s.Label_Mode_Enabled,
                 s.PopupMenu_Mode_Enabled, s.Array_Mode},
                {inspector.PopupMenu_Operation(), inspector.Label_Operation(), s.Label_Operation_TextColor,
                 s.Label_Operation_Enabled, s.PopupMenu_Operation_Enabled, s.Array_Operation_Localized},
                {inspector.PopupMenu_MinNumber(), inspector.Label_MinNumber(), s.Label_MinNumber_TextColor,
                 s.Label_MinNumber_Enabled, s.PopupMenu_MinNumber_Enabled, s.Array_MinNumber},
                {inspector.PopupMenu_MaxNumber(), inspector.Label_MaxNumber(), s.Label_MaxNumber_TextColor,
                 s.Label_MaxNumber_Enabled, s.PopupMenu_MaxNumber_Enabled, s.Array_MaxNumber},
                {inspector.PopupMenu_MinFactor(), inspector.Label_MinFactor(), s.Label_MinFactor_TextColor,
                 s.Label_MinFactor_Enabled, s.PopupMenu_MinFactor_Enabled, s.Array_MinFactor},
                {inspector.PopupMenu_MaxFactor(), inspector.Label_MaxFactor(), s.Label_MaxFactor_TextColor,
                 s.Label_MaxFactor_Enabled, s.PopupMenu_MaxFactor_Enabled, s.Array_MaxFactor},
                {inspector.PopupMenu_FontSize(), inspector.Label_FontSize(), s.Label_FontSize_TextColor,
                 s.Label_FontSize_Enabled, s.PopupMenu_FontSize_Enabled, s.Array_FontSize},
                {inspector.PopupMenu_TextAlignment(), inspector.Label_TextAlignment(), s.Label_Alignment_TextColor,
                 s.Label_Alignment_Enabled, s.PopupMenu_TextAlignment_Enabled, s.Array_Alignment_Localized},
            };
            for (const Row& row : rows) {
                SCOPED_TRACE(row.popup->objectName().toStdString());
                EXPECT_EQ(InspectorWindow::LabelColor(row.label), row.labelColor);
                EXPECT_EQ(row.label->isEnabled(), row.labelEnabled);
                EXPECT_EQ(row.popup->isEnabled(), row.popupEnabled);
                // The popup's rows are the captions as InspectorRules::ListRows turns them into
                // rows.
                EXPECT_EQ(Rows(row.popup), InspectorRules::ListRows(row.captions));
                // A new item's values are among those offered.
                EXPECT_EQ(row.popup->ListIndex() >= 0, row.popupEnabled && row.popup->ListCount() > 0);
            }
            EXPECT_EQ(inspector.PopupMenu_Font()->isEnabled(), s.PopupMenu_Font_Enabled);
            // An enabled font popup shows a new item's default font; a disabled one shows
            // something else.
            EXPECT_EQ(inspector.PopupMenu_Font()->currentText() == "Lucida Grande", s.PopupMenu_Font_Enabled);
            EXPECT_EQ(inspector.CheckBox_RemoveZero()->isEnabled(), s.CheckBox_RemoveZero_Enabled);
            EXPECT_EQ(inspector.CheckBox_RemoveOne()->isEnabled(), s.CheckBox_RemoveOne_Enabled);
            EXPECT_EQ(inspector.CheckBox_RemoveTen()->isEnabled(), s.CheckBox_RemoveTen_Enabled);
            EXPECT_TRUE(inspector.CheckBox_RemoveTen()->isChecked());
            EXPECT_EQ(inspector.CheckBox_TextBold()->isEnabled(), s.CheckBox_TextBold_Enabled);
            EXPECT_TRUE(inspector.CheckBox_TextBold()->isChecked());
            EXPECT_EQ(inspector.TextArea_Text()->isEnabled(), s.TextArea_Text_Enabled);
            EXPECT_EQ(inspector.PB_UpdateText()->isEnabled(), s.Button_UpdateText_Enabled);
            EXPECT_EQ(inspector.BB_TextColor()->isEnabled(), s.BB_TextColor_Enabled);
            // theTextColor takes the stored colour only where the kind enables its colour button,
            // and is 0 otherwise.
            EXPECT_EQ(inspector.theTextColor, s.BB_TextColor_Enabled ? 0x123456u : 0u);
            EXPECT_EQ(InspectorWindow::LabelColor(inspector.Label_TextColor()), s.Label_TextColor_TextColor);
            EXPECT_EQ(inspector.Label_TextColor()->isEnabled(), s.Label_TextColor_Enabled);

            EXPECT_FALSE(inspector.BlockUpdateTask);
            // Filling the palette for any kind leaves the record and the document's changed flag
            // as they were.
            EXPECT_EQ(*record, before);
            EXPECT_FALSE(window.Model().ContentsChanged);
            InspectorWindow::Toggle();
            DeleteClosedWindows();
            Destroy(window);
        }
    }
}

// Every caption of every kind's popups can be read in the closed popup, with
// the font the palette has: it fits as it is, or it is cut in the middle and
// the whole caption is the popup's tooltip.
TEST_F(InspectorWindowTest, EveryCaptionOfAClosedPopupCanBeRead)
{
    // Collects every caption that had to be cut, across all kinds, for the check at the end.
    std::vector<std::string> cut;
    for (std::string_view kind : ItemKinds::Keys()) {
        SCOPED_TRACE(std::string(kind));
        MainWindow& window = OpenWindow();
        Add(window, kind);
        InspectorWindow& inspector = OpenInspector();
        // Choosing rows here is looking at them, not editing the item.
        inspector.BlockUpdateTask = true;
        for (QWidget* widget : Popups(inspector)) {
            auto* popup = static_cast<PopupMenu*>(widget);
            // The edit field's rect for a non-editable combo box, in the popup's own style, gives
            // the width a caption has in the closed popup.
            QStyleOptionComboBox option;
            option.initFrom(popup);
            option.editable = false;
            const QRect field = popup->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                               QStyle::SC_ComboBoxEditField, popup);
            // Every popup must be 148 wide as designed, so the field width measured here is the
            // one the design drew for.
            ASSERT_EQ(popup->geometry().width(), 148);
            for (int row = 0; row < popup->ListCount(); ++row) {
                popup->SetListIndex(row);
                const QString caption = popup->currentText();
                SCOPED_TRACE(caption.toStdString());
                // ShownText is what the closed popup draws: the caption itself or a form cut in
                // the middle, and either way no wider than the field.
                const QString shown = popup->ShownText();
                EXPECT_LE(popup->fontMetrics().horizontalAdvance(shown), field.width());
                if (shown == caption) {
                    EXPECT_TRUE(popup->toolTip().isEmpty());
                    continue;
                }
                cut.push_back(caption.toStdString());
                // Both ends of the caption stay; the middle gives way.
                EXPECT_TRUE(shown.contains(QChar(0x2026)));
                EXPECT_EQ(shown.front(), caption.front());
                EXPECT_EQ(shown.back(), caption.back());
                EXPECT_EQ(popup->toolTip(), caption);
            }
            // With no row selected there is no caption to show, and the tooltip is cleared.
            popup->SetListIndex(-1);
            EXPECT_TRUE(popup->toolTip().isEmpty());
        }
        inspector.BlockUpdateTask = false;
        InspectorWindow::Toggle();
        DeleteClosedWindows();
        Destroy(window);
    }
    // The desktop's font is wider than the one the design was drawn for.
    EXPECT_NE(std::find(cut.begin(), cut.end(), "2 numbers (no regrouping)"), cut.end());
}

}  // namespace
