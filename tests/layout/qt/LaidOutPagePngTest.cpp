#include <gtest/gtest.h>

#include <QImage>

#include "kinds/GenerateTasks.h"
#include "kinds/ItemDefaults.h"
#include "layout/LayoutSheet.h"
#include "model/KindKeys.h"
#include "platform/TextMetrics.h"
#include "platform/qt/InstalledFonts.h"
#include "platform/qt/QtTextMetrics.h"
#include "support/GlobalRandomScope.h"
#include "support/qt/PagePng.h"

namespace {
int DarkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += qGray(image.pixel(x, y)) < 100;
    return count;
}
}  // namespace

// One A4 page as the printer gets it: the content layer at the printable
// area's offset, drawn with the installed fonts.
TEST(LaidOutPage, AnA4PageOfEveryLayoutItemAndAdditionsPaintsAsItIsLaidOut)
{
    InstalledFonts::InstallSubstitutions();
    TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
    GlobalRandomScope random(std::make_unique<Random>(2026));

    LayoutSheet sheet;
    ListBox& list = sheet.window.LB_WorksheetItems;
    const std::string_view kinds[] = {KindKeys::Group,          KindKeys::AdditionsN, KindKeys::Text,
                                      KindKeys::HorizontalLine, KindKeys::AdditionsN, KindKeys::EmptyRow,
                                      KindKeys::AdditionsN,     KindKeys::PageBreak,  KindKeys::AdditionsN};
    for (auto kind : kinds) {
        list.AddRow("");
        const auto row = list.LastIndex();
        SetRowRecord(list, row, std::make_shared<LB_WorksheetItems_Row>());
        ItemKinds::AddSettings(list, row, kind);
        if (kind == KindKeys::Text) ItemKinds::Text_Add(list, row);
        if (kind == KindKeys::Group) ItemKinds::Group_Add(list, row);
        ItemKinds::GenerateTasks(list, row, kind);
        RowRecordAt(list, row)->Nr = row + 1;
    }
    sheet.layout.UpdateWorksheet();
    ASSERT_EQ(sheet.window.PagesArray.size(), 2u);

    const QImage image = PaintPage(*sheet.PageAt(0).PageContentVectorGraphics);
    ASSERT_TRUE(SaveTestImage(image, "laid-out-page.png"));
    TextMetrics::SetCurrent(nullptr);

    // Ink at the top (group title and first additions), none near the foot:
    // the rows after the page break went to page 2.
    EXPECT_GT(DarkPixels(image, QRect(27, 27, 840, 150)), 200);
    EXPECT_EQ(DarkPixels(image, QRect(0, 0, 26, 1263)), 0);  // nothing left of the printable area
    EXPECT_EQ(DarkPixels(image, QRect(27, 1000, 840, 200)), 0);
    const auto texts = Texts(*sheet.PageAt(0).PageContentVectorGraphics);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Enter text here"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "8[PB]"), texts.end());  // row numbers are not printed
}
