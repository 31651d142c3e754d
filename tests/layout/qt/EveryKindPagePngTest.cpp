/*
 * Builds a worksheet with one row for each exercise kind, each row given its kind's default
 * settings and generated tasks, and lays it out with Qt text metrics under a fixed random seed. It
 * saves every page as a PNG, then counts the drawn tasks and the "0." labels across all pages.
 * Metrics are set before layout and cleared once the pages have been painted.
 */
#include <gtest/gtest.h>

#include "kinds/GenerateTasks.h"
#include "kinds/ItemDefaults.h"
#include "kinds/KindTable.h"
#include "layout/LayoutSheet.h"
#include "platform/TextMetrics.h"
#include "platform/qt/InstalledFonts.h"
#include "platform/qt/QtTextMetrics.h"
#include "support/GlobalRandomScope.h"
#include "support/qt/PagePng.h"

// Every exercise kind added with its defaults fills its tasks and draws them
// with their labels; the pages are written out to look at.
TEST(EveryKindPage, EachExerciseKindDrawsItsTasksWithLabels)
{
    InstalledFonts::InstallSubstitutions();
    TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
    // Seed 12 fixes the generated tasks, so the task counts and saved images repeat from run to
    // run.
    GlobalRandomScope random(std::make_unique<Random>(12));

    LayoutSheet sheet;
    sheet.window.ShowTaskSolution = true;
    sheet.window.SolutionTextColor = 0xC00000;
    ListBox& list = sheet.window.LB_WorksheetItems;
    std::vector<std::string_view> exercises;
    // Only exercise kinds get a row, and their number sets the expected task count below.
    for (auto kind : ItemKinds::Keys())
        if (ItemKinds::IsExerciseKind(kind)) exercises.push_back(kind);
    for (auto kind : exercises) {
        list.AddRow("");
        const auto row = list.LastIndex();
        // The record is attached before AddSettings and GenerateTasks, which fill it in.
        SetRowRecord(list, row, std::make_shared<LB_WorksheetItems_Row>());
        ItemKinds::AddSettings(list, row, kind);
        ItemKinds::GenerateTasks(list, row, kind);
        EXPECT_FALSE(RowRecordAt(list, row)->Item_4_Content.empty()) << kind;
    }
    sheet.layout.UpdateWorksheet();

    std::size_t tasks = 0;
    for (std::size_t i = 0; i < sheet.window.PagesArray.size(); ++i) {
        const auto& content = *sheet.PageAt(i).PageContentVectorGraphics;
        tasks += content.Count();
        SaveTestImage(PaintPage(content), QString("every-kind-page-%1.png").arg(i + 1));
    }
    TextMetrics::SetCurrent(nullptr);

    // Portrait "normal": two tasks a row, one for chains and missing operators.
    std::vector<std::string> labels;
    for (const auto& page : sheet.window.PagesArray) {
        const auto texts = Texts(*page->PageContentVectorGraphics);
        for (const auto& text : texts)
            if (text.size() >= 3 && text.rfind("0.", 0) == 0) labels.push_back(text);
    }
    // Every kind draws two tasks except two kinds that draw one. With 10 kinds, that gives 2 * 10
    // - 2 = 18.
    EXPECT_EQ(tasks, 2 * exercises.size() - 2);
    EXPECT_EQ(labels.size(), tasks);
}
