#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inspector/InspectorHost.h"
#include "inspector/InspectorWindow.h"
#include "inspector/PopupMenu.h"
#include "kinds/ItemDefaults.h"
#include "model/Globals.h"
#include "model/KindKeys.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "support/GlobalRandomScope.h"

// The palette on its own: a worksheet and a stand-in for its window, no
// main window anywhere.
namespace {

class FakeHost : public InspectorHost {
public:
    explicit FakeHost(const MainWindowModel& worksheet) { StartHosting(worksheet); }
    using InspectorHost::StopHosting;

    QWidget* Widget() override { return &window; }
    void GetCurrentVariables() override { calls.push_back("GetCurrentVariables"); }
    void RenewTask(std::int64_t row) override { calls.push_back("RenewTask " + std::to_string(row)); }
    void RedrawKeepingScrollPosition() override { calls.push_back("Redraw"); }
    void ShowMessage(const std::string& text) override { calls.push_back("ShowMessage " + text); }

    QWidget window;
    std::vector<std::string> calls;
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

}  // namespace
