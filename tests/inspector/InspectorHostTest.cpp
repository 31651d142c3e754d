#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inspector/InspectorHost.h"
#include "inspector/InspectorWindow.h"
#include "inspector/PopupMenu.h"
#include "inspector/TextAreaState.h"
#include "kinds/ItemDefaults.h"
#include "model/DocumentLimits.h"
#include "model/Globals.h"
#include "model/InspectorRules.h"
#include "model/KindKeys.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"
#include "support/GlobalRandomScope.h"

// The palette on its own: a worksheet and a stand-in for its window, no
// main window anywhere.
namespace {

class FakeHost : public InspectorHost {
public:
    explicit FakeHost(const MainWindowModel& worksheet) : worksheet_(&worksheet) { StartHosting(worksheet); }
    using InspectorHost::StopHosting;

    QWidget* Widget() override { return &window; }
    void GetCurrentVariables() override { calls.push_back("GetCurrentVariables"); }
    void RenewTask(std::int64_t row) override { calls.push_back("RenewTask " + std::to_string(row)); }
    void RedrawKeepingScrollPosition() override { calls.push_back("Redraw"); }
    void ShowMessage(const std::string& text) override { calls.push_back("ShowMessage " + text); }
    void PendingTextChanged() override
    {
        const InspectorPalette* palette = InspectorPalette::Current();
        marked.push_back(palette && palette->HasPendingText(*worksheet_));
    }

    QWidget window;
    std::vector<std::string> calls;
    // The change mark as each notice left it.
    std::vector<bool> marked;

private:
    const MainWindowModel* worksheet_ = nullptr;
};

class InspectorHostTest : public ::testing::Test {
protected:
    InspectorHostTest()
    {
        for (int row = 0; row < 2; ++row) {
            ListBox& list = worksheet.LB_WorksheetItems;
            list.AddRow(std::to_string(row + 1));
            SetRowRecord(list, row, std::make_shared<LB_WorksheetItems_Row>());
            ItemKinds::AddSettings(list, row, KindKeys::AdditionsN);
        }
        worksheet.LB_WorksheetItems.SetListIndex(1);
        worksheet.ContentsChanged = false;
        Globals::theCurrentMainWindow = &worksheet;
        // No place remembered from a palette another test closed.
        Globals::theInspectorWindowX = 0;
        Globals::theInspectorWindowY = 0;
        Globals::theInspectorWindowActiveTab = 0;
    }
    ~InspectorHostTest() override
    {
        delete Globals::theInspectorWindow;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Globals::theCurrentMainWindow = nullptr;
        Globals::theInspectorWindowX = 0;
        Globals::theInspectorWindowY = 0;
        Globals::theInspectorWindowActiveTab = 0;
    }

    RowRecordPtr Bound() const { return RowRecordAt(worksheet.LB_WorksheetItems, 1); }

    // Picks the first row that differs from the popup's current one.
    static void ChooseAnother(PopupMenu* popup)
    {
        ASSERT_TRUE(popup->isEnabled());
        ASSERT_GE(popup->ListCount(), 2);
        popup->SetListIndex(popup->ListIndex() == 0 ? 1 : 0);
    }

    GlobalRandomScope random_{std::make_unique<Random>(7)};
    MainWindowModel worksheet;
    FakeHost host{worksheet};
};

TEST_F(InspectorHostTest, AnEditIsWrittenIntoTheBoundRowAndTheHostRenewsOnlyForSettingsThatDecideTheTasks)
{
    struct Case {
        const char* control;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"PopupMenu_MaxNumber", {"GetCurrentVariables", "RenewTask 1", "Redraw"}},
        {"PopupMenu_Font", {"GetCurrentVariables", "Redraw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        InspectorPalette::Toggle();
        auto& inspector = *Globals::theInspectorWindow;
        ASSERT_EQ(inspector.tempRow, Bound());
        const LB_WorksheetItems_Row before = *Bound();
        const LB_WorksheetItems_Row other = *RowRecordAt(worksheet.LB_WorksheetItems, 0);
        host.calls.clear();
        worksheet.ContentsChanged = false;

        auto* popup = inspector.findChild<PopupMenu*>(QLatin1String(c.control));
        ASSERT_NE(popup, nullptr);
        ChooseAnother(popup);

        EXPECT_EQ(host.calls, c.calls);
        EXPECT_TRUE(worksheet.ContentsChanged);
        const LB_WorksheetItems_Row& after = *Bound();
        if (popup == inspector.PopupMenu_MaxNumber()) EXPECT_NE(after.MaxNumber, before.MaxNumber);
        else EXPECT_NE(after.Font, before.Font);
        // The other row is not touched.
        EXPECT_EQ(RowRecordAt(worksheet.LB_WorksheetItems, 0)->MaxNumber, other.MaxNumber);
        EXPECT_EQ(RowRecordAt(worksheet.LB_WorksheetItems, 0)->Font, other.Font);
        InspectorPalette::Toggle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(InspectorHostTest, ThePaletteOpensBesideItsHostsWindowAndLetsGoOfAWindowThatCloses)
{
    host.window.setGeometry(40, 60, 300, 200);
    host.window.show();
    InspectorPalette::Toggle();
    InspectorPalette* palette = InspectorPalette::Current();
    ASSERT_NE(palette, nullptr);
    auto& inspector = *Globals::theInspectorWindow;
    EXPECT_GT(inspector.x(), host.window.frameGeometry().right());
    EXPECT_EQ(inspector.y(), host.window.frameGeometry().top());
    EXPECT_TRUE(inspector.PopupMenu_MaxNumber()->isEnabled());

    palette->ForgetMainWindow(&worksheet);
    EXPECT_EQ(inspector.theInspectorsCurrentMainWindow, nullptr);
    EXPECT_EQ(inspector.tempRow, nullptr);
    EXPECT_FALSE(inspector.PopupMenu_MaxNumber()->isEnabled());

    // A window found no more is asked nothing: an edit finds no window to
    // write to and empties the palette.
    host.StopHosting();
    inspector.GetCurrentVariables();
    inspector.PrepareStaticControls();
    ASSERT_TRUE(inspector.PopupMenu_LayoutMode()->isEnabled());
    host.calls.clear();
    ChooseAnother(inspector.PopupMenu_LayoutMode());
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(inspector.PopupMenu_LayoutMode()->isEnabled());
    EXPECT_EQ(InspectorHost::Of(&worksheet), nullptr);
}

// The palette reads its text area as the rule reads a typed text, without
// reading the whole text at each keystroke: both agree on every case.
TEST_F(InspectorHostTest, ThePalettesPendingTextFollowsTheRule)
{
    struct Case {
        const char* stored;
        const char16_t* typed;
    };
    const Case cases[] = {
        {"<text>Enter group title here</text>", u"Enter group title here"},
        {"<text>Enter group title here</text>", u""},
        {"<text>Enter group title here</text>", u" \u00A0\t\n\u2029 "},
        {"<text>Enter group title here</text>", u"Enter group title herE"},
        {"<text>Week 3</text>", u"Week 3"},
        {"<text>Week 3</text>", u"Week 4"},
        {"<text>Week 3</text>", u"Week 3 "},
        {"<text>Week 3</text>", u"  "},
        {"<text>Week\n3</text>", u"Week\u20293"},
        {"<text>Week\n3</text>", u"Week\u20283"},
        {"<text>Nr. 5</text>", u"Nr.\u00A05"},
        {"<text>Caf\xE9</text>", u"Caf\uFFFD"},
        {"<text>A\uFDD0B</text>", u"A\nB"},
        {"<text>Zwei Straßen</text>", u"Zwei Straßen"},
        {"Week 3", u""},
        {"Week 3", u" "},
    };
    ListBox& list = worksheet.LB_WorksheetItems;
    ItemKinds::AddSettings(list, 1, KindKeys::Group);
    const RowRecordPtr group = Bound();
    InspectorPalette::Toggle();
    auto& inspector = *Globals::theInspectorWindow;
    // As the worksheet window's selection handler: a row selected anew
    // drops the text typed for the last case.
    const auto select = [&](int row) {
        list.SetListIndex(row);
        inspector.GetCurrentVariables();
        inspector.ResetControls();
        inspector.PrepareStaticControls();
        inspector.PrepareDynamicControls();
        inspector.RememberCurrentVariables();
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(std::string(c.stored) + " / " + typed.toStdString());
        select(0);
        group->Item_1_Content = c.stored;
        select(1);
        ASSERT_TRUE(inspector.TextArea_Text()->isEnabled());
        EXPECT_FALSE(inspector.HasPendingText(worksheet));
        inspector.TextArea_Text()->setPlainText(typed);
        EXPECT_EQ(inspector.HasPendingText(worksheet),
                  InspectorRules::TextPending(
                      *group, TextAreaState::TypedUtf8(*inspector.TextArea_Text()),
                      TextAreaState::AsShown(M_TextProcessing::ParseTextKey(group->Item_1_Content)).toStdString()));
    }
}

// A text typed for an item of one worksheet goes as soon as the palette is
// taken up for another worksheet: that worksheet's window is told at once,
// and a save finds nothing to store into its item.
TEST_F(InspectorHostTest, ATextTypedForOneWorksheetGoesWhenThePaletteShowsAnother)
{
    MainWindowModel first;
    FakeHost firstHost{first};
    ListBox& list = first.LB_WorksheetItems;
    list.AddRow("1");
    SetRowRecord(list, 0, std::make_shared<LB_WorksheetItems_Row>());
    ItemKinds::AddSettings(list, 0, KindKeys::Group);
    list.SetListIndex(0);
    const RowRecordPtr group = RowRecordAt(list, 0);
    group->Item_1_Content = "<text>Week 2</text>";
    first.ContentsChanged = false;
    const auto refreshFor = [](MainWindowModel& worksheet) {
        Globals::theCurrentMainWindow = &worksheet;
        InspectorPalette* palette = InspectorPalette::Current();
        palette->GetCurrentVariables();
        palette->ResetControls();
        palette->PrepareStaticControls();
        palette->PrepareDynamicControls();
    };

    Globals::theCurrentMainWindow = &first;
    InspectorPalette::Toggle();
    auto& inspector = *Globals::theInspectorWindow;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&inspector, &activate);
    ASSERT_TRUE(inspector.TextArea_Text()->isEnabled());
    inspector.TextArea_Text()->setPlainText("Week 3");
    QCoreApplication::processEvents();
    EXPECT_TRUE(inspector.HasPendingText(first));
    EXPECT_EQ(firstHost.marked, std::vector<bool>{true});

    // The palette goes on to the other worksheet, whose item has no text.
    refreshFor(worksheet);
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&inspector, &deactivate);
    QCoreApplication::processEvents();
    EXPECT_FALSE(inspector.TextArea_Text()->isEnabled());
    EXPECT_FALSE(inspector.HasPendingText(first));
    EXPECT_FALSE(inspector.HasPendingText(worksheet));
    EXPECT_EQ(firstHost.marked, (std::vector<bool>{true, false}));
    EXPECT_TRUE(host.marked.empty());

    EXPECT_TRUE(inspector.StorePendingText(first));
    QCoreApplication::processEvents();
    EXPECT_EQ(group->Item_1_Content, "<text>Week 2</text>");
    EXPECT_FALSE(first.ContentsChanged);
    EXPECT_TRUE(firstHost.calls.empty());
    EXPECT_EQ(firstHost.marked, (std::vector<bool>{true, false}));

    // Back on its item, the palette shows the stored text.
    refreshFor(first);
    EXPECT_EQ(inspector.TextArea_Text()->toPlainText(), "Week 2");
    EXPECT_FALSE(inspector.HasPendingText(first));

    // Typed again and the palette closed: the text goes, and so does the mark.
    inspector.TextArea_Text()->setPlainText("Week 4");
    QCoreApplication::processEvents();
    EXPECT_EQ(firstHost.marked, (std::vector<bool>{true, false, true}));
    InspectorPalette::Toggle();
    EXPECT_EQ(firstHost.marked, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(group->Item_1_Content, "<text>Week 2</text>");
    Globals::theCurrentMainWindow = &worksheet;
}

// A save stores the text typed for an item into that item, also where the
// palette has not yet been taken up for what is current now (a window just
// opened, a selection the worksheet window has not yet told it of): the
// current window's selected item is left as it is, and so is the area, its
// cursor where it was. A text too long is refused there as by Update text,
// with its message, and stays pending.
TEST_F(InspectorHostTest, AStoredTextGoesIntoTheItemItWasTypedFor)
{
    MainWindowModel first;
    FakeHost firstHost{first};
    ListBox& list = first.LB_WorksheetItems;
    for (int row = 0; row < 2; ++row) {
        list.AddRow(std::to_string(row + 1));
        SetRowRecord(list, row, std::make_shared<LB_WorksheetItems_Row>());
        ItemKinds::AddSettings(list, row, KindKeys::Group);
    }
    const RowRecordPtr typedFor = RowRecordAt(list, 0);
    const RowRecordPtr other = RowRecordAt(list, 1);
    const LB_WorksheetItems_Row otherBefore = *Bound();
    // Each quote is stored as a marker of four bytes; short lines keep the
    // area quick.
    const QString tooLong = (QString(63, QLatin1Char('"')) + QLatin1Char('\n'))
                                .repeated(static_cast<qsizetype>(DocumentLimits::MaxValueBytes / (4 * 63 + 1) + 1));

    struct Case {
        const char* what;
        bool anotherWindowCurrent;
        std::vector<std::int64_t> selectedSince;
        bool refused;
    };
    const Case cases[] = {
        {"another window just opened", true, {0}, false},
        {"another row selected since", false, {1}, false},
        {"both rows selected since", false, {0, 1}, false},
        {"too long, another row selected since", false, {1}, true},
    };
    InspectorPalette::Toggle();
    auto& inspector = *Globals::theInspectorWindow;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        typedFor->Item_1_Content = "<text>Week 2</text>";
        other->Item_1_Content = "<text>Week 5</text>";
        first.ContentsChanged = false;
        firstHost.calls.clear();
        list.SetListIndex(0);
        Globals::theCurrentMainWindow = &first;
        inspector.GetCurrentVariables();
        inspector.ResetControls();
        inspector.PrepareStaticControls();
        inspector.PrepareDynamicControls();
        ASSERT_TRUE(inspector.TextArea_Text()->isEnabled());
        inspector.TextArea_Text()->setPlainText(c.refused ? tooLong : QStringLiteral("Week 3"));
        QTextCursor cursor = inspector.TextArea_Text()->textCursor();
        cursor.setPosition(2);
        inspector.TextArea_Text()->setTextCursor(cursor);
        ASSERT_TRUE(inspector.HasPendingText(first));

        if (c.anotherWindowCurrent) Globals::theCurrentMainWindow = &worksheet;
        list.SetSelection(c.selectedSince);
        EXPECT_EQ(inspector.StorePendingText(first), !c.refused);
        EXPECT_EQ(inspector.TextArea_Text()->textCursor().position(), 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(typedFor->Item_1_Content, c.refused ? "<text>Week 2</text>" : "<text>Week 3</text>");
        EXPECT_EQ(other->Item_1_Content, "<text>Week 5</text>");
        EXPECT_EQ(Bound()->Item_1_Content, otherBefore.Item_1_Content);
        EXPECT_EQ(inspector.HasPendingText(first), c.refused);
        EXPECT_EQ(first.ContentsChanged, !c.refused);
        EXPECT_EQ(firstHost.calls,
                  c.refused ? std::vector<std::string>{"ShowMessage " + String_Constants::LclString_TextTooLong()}
                            : std::vector<std::string>{"Redraw"});
    }
    Globals::theCurrentMainWindow = &worksheet;
}

// While the palette shows the item a text was kept for, the area's text is
// the one that counts: typed back to the stored text, it is no change,
// whatever was kept before.
TEST_F(InspectorHostTest, TheAreaShowingItsItemCountsOverTheTextKeptForIt)
{
    ItemKinds::AddSettings(worksheet.LB_WorksheetItems, 1, KindKeys::Group);
    Bound()->Item_1_Content = "<text>Week 2</text>";
    InspectorPalette::Toggle();
    auto& inspector = *Globals::theInspectorWindow;
    ASSERT_TRUE(inspector.TextArea_Text()->isEnabled());
    inspector.TextArea_Text()->setPlainText("Week 3");
    // Kept, as a switch to the worksheet window keeps it.
    inspector.RememberCurrentVariables();
    ASSERT_TRUE(inspector.HasPendingText(worksheet));

    inspector.TextArea_Text()->setPlainText("Week 2");
    EXPECT_FALSE(inspector.HasPendingText(worksheet));
    EXPECT_TRUE(inspector.StorePendingText(worksheet));
    EXPECT_EQ(Bound()->Item_1_Content, "<text>Week 2</text>");
    EXPECT_FALSE(worksheet.ContentsChanged);
}

// A document may hold a text for an item of a kind that shows none: the
// palette, whose area is then disabled and empty, holds no text pending for
// it, and a save leaves the item's text as it is.
TEST_F(InspectorHostTest, AnItemShownWithoutATextAreaHoldsNoPendingText)
{
    Bound()->Item_1_Content = "<text>Week 3</text>";
    InspectorPalette::Toggle();
    auto& inspector = *Globals::theInspectorWindow;
    ASSERT_FALSE(inspector.TextArea_Text()->isEnabled());
    EXPECT_FALSE(inspector.HasPendingText(worksheet));
    EXPECT_TRUE(inspector.StorePendingText(worksheet));
    EXPECT_EQ(Bound()->Item_1_Content, "<text>Week 3</text>");
    EXPECT_FALSE(worksheet.ContentsChanged);
    EXPECT_TRUE(host.calls.empty());
}

}  // namespace
