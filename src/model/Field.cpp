#include "model/Field.h"

#include <utility>

#include "model/MainWindowModel.h"
#include "platform/OvalShape.h"
#include "platform/RectShape.h"
#include "platform/ScenePool.h"
#include "platform/StringShape.h"
#include "platform/Text.h"
#include "platform/TextMetrics.h"

void Field::Constructor(const MainWindowModel* window)
{
    if (!window) return;
    realContentWidth = window->realContentWidth;
    realContentHeight = window->realContentHeight;
    SolutionTextColor = window->SolutionTextColor;
}

std::shared_ptr<Group2D> Field::drawField() const
{
    auto group = ScenePool::Make<Group2D>();
    group->Reserve(2);
    const bool rect = Text::EqualsIgnoreCase(Shape, "Rect");
    const bool oval = Text::EqualsIgnoreCase(Shape, "Oval");
    const bool circle = Text::EqualsIgnoreCase(Shape, "Circle");
    if (!rect && !oval && !circle) return group;

    const double w = ContainerWidth;
    const double h = ContainerHeight;
    const double size = circle ? h * FieldContentScalingFactor * 0.5 : h * FieldContentScalingFactor;

    // The baseline offset comes from the standard font, whatever Font says,
    // so that cells of different fonts share their baseline.
    const FontSpec standard{"", size, false, false};
    const int ascent = TextMetrics::Current().Ascent(standard);
    const int lineHeight = TextMetrics::Current().LineHeight(standard);
    const double offset = ascent - (lineHeight - ascent) * 0.5;

    std::shared_ptr<Object2D> outline;
    if (rect) {
        auto shape = ScenePool::Make<RectShape>();
        shape->Width = w;
        shape->Height = h;
        outline = shape;
    } else {
        auto shape = ScenePool::Make<OvalShape>();
        shape->Width = w;
        shape->Height = oval ? 1.2 * h : h;
        outline = shape;
    }
    outline->X = w / 2;
    outline->Y = h / 2;
    outline->BorderColor = BorderColor;
    outline->BorderOpacity = 100;
    outline->BorderWidth = BorderWidth;
    outline->FillColor = FillColor;
    outline->FillOpacity = static_cast<double>(Opacity);
    group->Append(std::move(outline));

    if (Text.empty()) return group;
    auto text = ScenePool::Make<StringShape>();
    text->Text = Text;
    text->TextFont = Font;
    text->TextSize = size;
    text->Bold = TextBold;
    text->Italic = TextItalic;
    text->Underline = TextUnderline;
    text->FillColor = TextColor;
    text->HorizontalAlignment = StringShape::Alignment::Center;
    text->X = w / 2;
    text->Y = (oval ? h / 2.4 : h / 2) + offset / 2;
    group->Append(std::move(text));
    return group;
}
