#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "layout/LayoutSheet.h"
#include "model/DefaultFont.h"
#include "model/KindKeys.h"
#include "platform/Group2D.h"
#include "platform/RectShape.h"
#include "platform/StringShape.h"
#include "platform/TextMetrics.h"
#include "platform/qt/InstalledFonts.h"
#include "platform/qt/QtTextMetrics.h"

namespace {

// A family of the URW fonts the project installs, wider than the default's
// look-alike and with more room between its lines.
constexpr const char* WideFamily = "Nimbus Mono PS";

// The desktop's own metrics for the scope, as the program installs them.
struct DesktopMetrics {
    DesktopMetrics()
    {
        InstalledFonts::InstallSubstitutions();
        TextMetrics::SetCurrent(std::make_shared<QtTextMetrics>());
    }
    ~DesktopMetrics() { TextMetrics::SetCurrent(nullptr); }
    DesktopMetrics(const DesktopMetrics&) = delete;
    DesktopMetrics& operator=(const DesktopMetrics&) = delete;
};

// The font a line of text is drawn in, on the device the page is painted on.
QFont DrawnFont(const StringShape& line, const QPaintDevice& device)
{
    return QtTextMetrics::ToQFont({line.TextFont, line.TextSize, line.Bold, line.Italic}, &device);
}

double DrawnWidth(const std::string& family, bool bold, const QString& text, const QPaintDevice& device)
{
    StringShape line;
    line.TextFont = family;
    line.Bold = bold;
    return QFontMetricsF(DrawnFont(line, device), &device).horizontalAdvance(text);
}

// A paragraph that wraps into several lines, and short lines of its own.
std::string Content()
{
    std::string text = "<text>";
    for (int i = 0; i < 12; ++i) text += "Write the missing number in each box, then check the sum. ";
    text += "\nName:\nDate:\nClass:\nWeek 3</text>";
    return text;
}

}  // namespace

// A text row and a group row in a family wider than the default are sized
// in their own family: each line drawn, measured by the desktop's metrics of
// the family it is drawn in, lies inside the row's frame, and the next row
// starts below the last of them.
TEST(TextBlockFont, ARowInAWiderFamilyEndsWhereItsDrawnLinesEnd)
{
    const DesktopMetrics metrics;
    const QImage page(1, 1, QImage::Format_ARGB32);

    StringShape wide;
    wide.TextFont = WideFamily;
    ASSERT_TRUE(QFontInfo(DrawnFont(wide, page)).family().startsWith(QLatin1String(WideFamily)))
        << WideFamily << " is not installed";
    const QString sample = QStringLiteral("Write the missing number in each box, then check the sum.");
    ASSERT_GT(DrawnWidth(WideFamily, false, sample, page), 1.08 * DrawnWidth(DefaultFont, false, sample, page));

    struct Case {
        std::string_view kind;
        bool bold;
    };
    const Case cases[] = {
        {KindKeys::Text, false},
        {KindKeys::Text, true},
        {KindKeys::Group, false},
        {KindKeys::Group, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.bold ? ", bold" : ""));
        LayoutSheet sheet;
        // As a worksheet window does when it opens.
        sheet.window.FontList_Generate(InstalledFonts::Families());
        LB_WorksheetItems_Row& row = sheet.Add(std::string(c.kind));
        row.Font = WideFamily;
        row.TextBold = c.bold;
        row.Item_1_Content = Content();
        sheet.Add(std::string(KindKeys::Text)).Item_1_Content = "<text>Next</text>";
        sheet.layout.UpdateWorksheet();

        ASSERT_FALSE(sheet.window.PagesArray.empty());
        const auto& items = sheet.PageAt(0).PageContentVectorGraphics->Items();
        ASSERT_EQ(items.size(), 2u);
        const auto* block = dynamic_cast<const Group2D*>(items[0].get());
        const auto* next = dynamic_cast<const Group2D*>(items[1].get());
        ASSERT_TRUE(block && next);

        const RectShape* frame = nullptr;
        double lastBottom = block->Y;
        int lines = 0;
        for (const auto& item : block->Items()) {
            if (const auto* container = dynamic_cast<const Group2D*>(item.get()); container && !frame) {
                ASSERT_FALSE(container->Items().empty());
                frame = dynamic_cast<const RectShape*>(container->Items().front().get());
                ASSERT_NE(frame, nullptr);
                continue;
            }
            const auto* line = dynamic_cast<const StringShape*>(item.get());
            ASSERT_NE(line, nullptr);
            ASSERT_NE(frame, nullptr) << "the frame comes first";
            SCOPED_TRACE(line->Text);
            EXPECT_EQ(line->TextFont, WideFamily);
            ASSERT_EQ(line->HorizontalAlignment, StringShape::Alignment::Left);
            const QFontMetricsF drawn(DrawnFont(*line, page), &page);
            const double left = line->X;
            const double right = line->X + drawn.horizontalAdvance(QString::fromStdString(line->Text));
            const double top = line->Y - drawn.ascent();
            const double bottom = line->Y + drawn.descent();
            EXPECT_GE(left, frame->X - frame->Width / 2);
            EXPECT_LE(right, frame->X + frame->Width / 2);
            EXPECT_GE(top, frame->Y - frame->Height / 2);
            EXPECT_LE(bottom, frame->Y + frame->Height / 2);
            lastBottom = std::max(lastBottom, block->Y + bottom);
            ++lines;
        }
        // The paragraph took several lines, and the short lines theirs.
        EXPECT_GT(lines, 8);
        EXPECT_GE(next->Y, lastBottom);
        ASSERT_NE(frame, nullptr);
        EXPECT_GE(next->Y, block->Y + frame->Y + frame->Height / 2);
    }
}
