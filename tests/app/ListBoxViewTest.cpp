#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <memory>
#include <string>
#include <vector>

#include "app/ListBoxView.h"
#include "kinds/KindTable.h"
#include "model/ItemOperations.h"
#include "model/MainWindowHooks.h"
#include "model/MainWindowModel.h"

namespace {

// An open inspector that records each refresh the item operations ask for.
class InspectorRefreshes : public MainWindowHooks {
public:
    void UpdateWorksheet() override {}
    void StartReorderTimer() override {}
    void ShowMessage(const std::string&) override {}
    bool ShowSolutionChecked() const override { return false; }
    void Beep() override {}
    bool InspectorOpen() const override { return true; }
    void Inspector_GetCurrentVariables() override { ++refreshes; }
    void Inspector_ResetControls() override {}
    void Inspector_PrepareStaticControls() override {}
    void Inspector_PrepareDynamicControls() override {}
    void Inspector_RememberCurrentVariables() override {}

    int refreshes = 0;
};

int ShownRow(const ListBoxView& view)
{
    const QModelIndexList rows = view.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
}

// Whichever is built first, the item operations and a view of the worksheet
// list both hear of every selection change, and a view that goes takes only
// its own report with it.
TEST(ListBoxView, ShowsTheSelectionBesideTheItemOperationsInEitherOrder)
{
    for (const bool viewFirst : {true, false}) {
        SCOPED_TRACE(viewFirst ? "view first" : "operations first");
        MainWindowModel window;
        ListBox& list = window.LB_WorksheetItems;
        for (const char* name : {"a", "b", "c"}) list.AddRow(name);
        InspectorRefreshes hooks;
        std::unique_ptr<ListBoxView> view;
        std::unique_ptr<ItemOperations> operations;
        if (viewFirst) view = std::make_unique<ListBoxView>(list);
        operations = std::make_unique<ItemOperations>(window, hooks, ItemKinds::Operations);
        if (!viewFirst) view = std::make_unique<ListBoxView>(list);

        list.SetListIndex(1);
        EXPECT_EQ(ShownRow(*view), 1);
        EXPECT_EQ(hooks.refreshes, 1);

        view.reset();
        list.SetListIndex(2);
        EXPECT_EQ(hooks.refreshes, 2);
    }
}

}  // namespace
