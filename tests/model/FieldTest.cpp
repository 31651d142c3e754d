#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>

#include "layout/ItemTextMetrics.h"
#include "model/Field.h"
#include "model/MainWindowModel.h"
#include "platform/FixedTextMetrics.h"
#include "platform/SceneWriter.h"

namespace {
Field MakeField(const char* shape, double w, double h, const char* text)
{
    Field field;
    field.Shape = shape;
    field.ContainerWidth = w;
    field.ContainerHeight = h;
    field.Text = text;
    field.Font = "Palatino";
    return field;
}
}  // namespace

// Fixed metrics: at size 14 ascent 11 and line height 17, so the baseline
// offset is 11 - 3 = 8; at size 10.5 ascent 8, line height 13, offset 5.5.
TEST(Field, ThreeShapesWithTheirOutlinesAndBaselines)
{
    struct Case {
        const char* shape;
        double w, h;
        const char* expected;
    };
    const Case cases[] = {
        {"Rect", 40, 20,
         "group at(0.00,0.00)\n"
         "  rect c(20.00,10.00) size(40.00x20.00) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
         "  text \"12\" at(20.00,14.00) center font(\"Palatino\",14.00) color(#000000,100.00%)\n"},
        {"oval", 40, 20,
         "group at(0.00,0.00)\n"
         "  oval c(20.00,10.00) size(40.00x24.00) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
         "  text \"12\" at(20.00,12.33) center font(\"Palatino\",14.00) color(#000000,100.00%)\n"},
        {"CIRCLE", 30, 30,
         "group at(0.00,0.00)\n"
         "  oval c(15.00,15.00) size(30.00x30.00) border(#000000,100.00%,1.00) fill(#000000,0.00%)\n"
         "  text \"12\" at(15.00,17.75) center font(\"Palatino\",10.50) color(#000000,100.00%)\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SceneWriter::Dump(*MakeField(c.shape, c.w, c.h, "12").drawField()), c.expected) << c.shape;
}

TEST(Field, UnknownShapeDrawsNothingAndEmptyTextOnlyTheOutline)
{
    EXPECT_EQ(MakeField("", 40, 20, "1").drawField()->Count(), 0u);
    EXPECT_EQ(MakeField("Triangle", 40, 20, "1").drawField()->Count(), 0u);
    EXPECT_EQ(MakeField("Rect", 40, 20, "").drawField()->Count(), 1u);
    EXPECT_EQ(MakeField("Rect", 40, 20, " ").drawField()->Count(), 2u);
}

TEST(Field, DrawsItsTextWhateverTheVisibilityAndFillsOnlyWithOpacity)
{
    Field field = MakeField("Rect", 40, 20, "7");
    field.ContentVisible = false;
    field.FillColor = 0x00FF00;
    field.Opacity = 100;
    field.TextColor = 0xFF0000;
    const std::string dump = SceneWriter::Dump(*field.drawField());
    EXPECT_NE(dump.find("fill(#00FF00,100.00%)"), std::string::npos);
    EXPECT_NE(dump.find("\"7\""), std::string::npos);
    EXPECT_NE(dump.find("color(#FF0000"), std::string::npos);
}

TEST(Field, BaselineDoesNotDependOnTheFont)
{
    // Metrics in which a named family and bold are taller, so that a
    // baseline taken from the cell's own font moves.
    class FontDependentMetrics : public FixedTextMetrics {
    public:
        int Ascent(const FontSpec& font) const override
        {
            return FixedTextMetrics::Ascent(font) + (font.Family.empty() ? 0 : 6) + (font.Bold ? 4 : 0);
        }
        int LineHeight(const FontSpec& font) const override
        {
            return FixedTextMetrics::LineHeight(font) + (font.Family.empty() ? 0 : 2) + (font.Bold ? 8 : 0);
        }
    };
    MetricsScope metrics(std::make_shared<FontDependentMetrics>());

    Field a = MakeField("Rect", 40, 20, "3");
    Field b = a;
    b.Font = "Comic Sans MS";
    b.TextBold = true;
    const std::shared_ptr<Group2D> drawnA = a.drawField();
    const std::shared_ptr<Group2D> drawnB = b.drawField();
    ASSERT_EQ(drawnA->Count(), 2u);
    ASSERT_EQ(drawnB->Count(), 2u);
    // The standard font at size 14: ascent 11, line height 17, offset 8.
    EXPECT_EQ(drawnA->Item(1)->Y, 14);
    EXPECT_EQ(drawnB->Item(1)->Y, 14);
}

TEST(Field, ConstructorCopiesThePageValuesOfItsWorksheet)
{
    MainWindowModel window;
    window.SetDefaultPageValues();
    window.SolutionTextColor = 0x0000FF;
    Field field;
    field.Constructor(&window);
    EXPECT_EQ(field.realContentWidth, 559);
    EXPECT_EQ(field.SolutionTextColor, 0x0000FFu);
    Field orphan;
    orphan.Constructor(nullptr);
    EXPECT_EQ(orphan.realContentWidth, 0);
}

// Cells without a text share their group and its outline, so a caller gets
// them only to read: none can change the cells drawn by the others.
static_assert(std::is_same_v<decltype(std::declval<const Field&>().drawFieldAt(0, 0)), std::shared_ptr<const Group2D>>);

// A cell drawn at a place is the cell's group moved there, with or without a
// text; cells without a text may share their group, so a cell of another
// size or look drawn later must leave the groups drawn before as they were.
TEST(Field, DrawnAtAPlaceIsTheCellMovedThereAndStaysAsDrawn)
{
    const auto moved = [](const Field& cell, double x, double y) {
        auto group = cell.drawField();
        group->X = x;
        group->Y = y;
        return SceneWriter::Dump(*group);
    };
    const Field box = MakeField("Rect", 40, 20, "");
    const Field digit = MakeField("oval", 40, 20, "3");
    const auto first = box.drawFieldAt(10, 5);
    const std::string drawn = SceneWriter::Dump(*first);
    EXPECT_EQ(drawn, moved(box, 10, 5));
    EXPECT_EQ(SceneWriter::Dump(*box.drawFieldAt(10, 5)), drawn);
    EXPECT_EQ(SceneWriter::Dump(*digit.drawFieldAt(-3, 7.5)), moved(digit, -3, 7.5));
    for (int i = 0; i < 600; ++i) {
        Field other = box;
        other.ContainerWidth = 40 + i % 7;
        other.BorderColor = i % 3 == 0 ? 0xFFFFFFFF : 0x000000;
        other.FillColor = static_cast<Color>(i % 5);
        const double x = 10 + i % 11;
        EXPECT_EQ(SceneWriter::Dump(*other.drawFieldAt(x, 5)), moved(other, x, 5)) << i;
    }
    EXPECT_EQ(SceneWriter::Dump(*first), drawn);
    EXPECT_EQ(SceneWriter::Dump(*box.drawFieldAt(10, 5)), drawn);
}
