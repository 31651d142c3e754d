/*
 * Checks that nothing a laid-out row draws reaches above its top or below the height the layout
 * reports for it. Each kind is tried with each of its variants plus one unknown variant, alone on
 * a fresh sheet, in four page setups. The drawing on the first page is walked recursively to
 * collect the vertical span of every shape and text. That span is compared with DetermineItemSize
 * for row 0, with a tolerance of 0.01 points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "LayoutSheet.h"
#include "kinds/GenerateTasks.h"
#include "kinds/InspectorSettingsForKind.h"
#include "kinds/ItemDefaults.h"
#include "kinds/KindTable.h"
#include "model/InspectorSettingsClass.h"
#include "model/KindKeys.h"
#include "platform/CurveShape.h"
#include "platform/FigureShape.h"
#include "platform/OvalShape.h"
#include "platform/RectShape.h"
#include "platform/TextMetrics.h"
#include "support/GlobalRandomScope.h"

namespace {

// Starts inverted, with top at +infinity and bottom at -infinity, so Empty is true until the first
// Add. Add takes both ends in either order, so a segment drawn upwards still widens the extent.
struct Extent {
    double top = std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    bool Empty() const { return top > bottom; }
    void Add(double a, double b)
    {
        top = std::min({top, a, b});
        bottom = std::max({bottom, a, b});
    }
};

// The vertical extent of everything an object draws, in the coordinates of
// its parent: shapes by their outline, texts from their ascent to the foot
// of their line.
void Measure(const Object2D& object, double originY, double scale, Extent& extent)
{
    // Y is the object's own position, scaled into the parent. A group passes this y down as its
    // children's origin and multiplies in its own Scale, so nested groups compound. For example, a
    // group at Y 10 with Scale 0.5 on the page puts a child at Y 20 at 10 + 20 * 0.5 = 20.
    const double y = originY + object.Y * scale;
    if (auto group = dynamic_cast<const Group2D*>(&object)) {
        for (const auto& item : group->Items())
            if (item) Measure(*item, y, scale * object.Scale, extent);
    } else if (auto rect = dynamic_cast<const RectShape*>(&object)) {
        // Rectangles and ovals are centred on their position, so half their height lies on each
        // side of y.
        extent.Add(y - rect->Height / 2 * scale, y + rect->Height / 2 * scale);
    } else if (auto oval = dynamic_cast<const OvalShape*>(&object)) {
        extent.Add(y - oval->Height / 2 * scale, y + oval->Height / 2 * scale);
    } else if (auto text = dynamic_cast<const StringShape*>(&object)) {
        if (text->Text.empty()) return;
        const FontSpec font{text->TextFont, text->TextSize, text->Bold, text->Italic};
        const TextMetrics& metrics = TextMetrics::Current();
        // A text's y is its baseline: it reaches up by the ascent and down by the rest of the line
        // height.
        extent.Add(y - metrics.Ascent(font) * scale, y + (metrics.LineHeight(font) - metrics.Ascent(font)) * scale);
    } else if (auto curve = dynamic_cast<const CurveShape*>(&object)) {
        // The curve's end Y2 is offset from the parent's origin, not from the curve's own Y, so it
        // is added to originY.
        extent.Add(y, originY + curve->Y2 * scale);
    } else if (auto figure = dynamic_cast<const FigureShape*>(&object)) {
        // Figure segment ends are relative to the figure's own position.
        for (const auto& s : figure->Segments()) extent.Add(y + s.Y1 * scale, y + s.Y2 * scale);
    }
}

Extent DrawnExtent(const Page& page)
{
    Extent extent;
    for (const auto& item : page.PageContentVectorGraphics->Items())
        if (item) Measure(*item, 0, 1, extent);
    return extent;
}

// Each stored variant of the kind, then one this program does not know.
std::vector<std::string> TypesOf(std::string_view kind)
{
    std::vector<std::string> types;
    // A kind without inspector settings yields only the unknown variant.
    if (const auto settings = ItemKinds::InspectorSettingsForKind(kind))
        types.assign(settings->Array_Type.begin(), settings->Array_Type.end());
    // A type string that no kind lists, standing for a variant stored by a later version.
    types.push_back("9 x 9 from a later version");
    return types;
}

}  // namespace

// What a row draws stays within the height measured for it, for every kind
// and variant, and for a variant the program does not know, whose tasks a
// known variant made.
TEST(DrawnHeight, EveryRowDrawsWithinItsMeasuredHeight)
{
    // A fixed seed makes the generated tasks, and so the drawn sizes, the same on every run.
    GlobalRandomScope random(std::make_unique<Random>(7));
    for (std::string_view kind : ItemKinds::Keys()) {
        // Page breaks are left out; they measure -1 rather than a height.
        if (kind == KindKeys::PageBreak) continue;
        for (const std::string& type : TypesOf(kind)) {
            for (int page = 0; page < 4; ++page) {
                // The four passes cover portrait normal, portrait compact, landscape normal and
                // landscape compact, in that order.
                const bool compact = page % 2 == 1, landscape = page >= 2;
                LayoutSheet sheet;
                sheet.window.LayoutMode = compact ? "compact" : "normal";
                // Landscape A4 in points, with the content 36 points smaller each way. The
                // graphics are rebuilt so the layout takes up the new page size.
                if (landscape) {
                    sheet.window.realPageWidth = 842;
                    sheet.window.realPageHeight = 595;
                    sheet.window.realContentWidth = 806;
                    sheet.window.realContentHeight = 559;
                    sheet.window.wsPagesetupLandscape = true;
                    sheet.layout.PreviewCanvas_RebuildGraphics();
                }
                ListBox& list = sheet.window.LB_WorksheetItems;
                // The row is built by hand: its record first, then the kind's settings, then its
                // generated tasks. Text and group rows also get their initial content.
                list.AddRow("");
                SetRowRecord(list, 0, std::make_shared<LB_WorksheetItems_Row>());
                ItemKinds::AddSettings(list, 0, kind);
                ItemKinds::GenerateTasks(list, 0, kind);
                if (kind == KindKeys::Text) ItemKinds::Text_Add(list, 0);
                if (kind == KindKeys::Group) ItemKinds::Group_Add(list, 0);
                // The type is set only after the tasks exist, so the unknown variant is drawn from
                // tasks generated before it was set.
                RowRecordAt(list, 0)->Type = type;

                sheet.layout.UpdateWorksheet();
                const double h = sheet.Height(0);
                const Extent drawn = DrawnExtent(sheet.PageAt(0));
                const std::string what = std::string(kind) + " / " + type + (compact ? " / compact" : "") +
                                         (landscape ? " / landscape" : "");
                // A row that draws nothing has nothing to check.
                if (drawn.Empty()) continue;
                // The row is alone, so it starts at the top of the page content, which is y 0.
                EXPECT_GE(drawn.top, -0.01) << what;
                EXPECT_LE(drawn.bottom, h + 0.01) << what << " measured " << h;
            }
        }
    }
}
