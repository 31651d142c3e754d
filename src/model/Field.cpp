#include "model/Field.h"

#include <cstdint>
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

namespace {

enum class Outline { None, Rect, Oval, Circle };

Outline OutlineOf(const std::string& shape)
{
    switch (shape.size()) {
    case 4:
        if (Text::EqualsIgnoreCase(shape, "Rect")) return Outline::Rect;
        if (Text::EqualsIgnoreCase(shape, "Oval")) return Outline::Oval;
        return Outline::None;
    case 6: return Text::EqualsIgnoreCase(shape, "Circle") ? Outline::Circle : Outline::None;
    default: return Outline::None;
    }
}

// The ascent and line height of the standard font at a size. Cells of a task
// share their size, so the last answer is kept while the metrics stay.
struct StandardFont {
    std::uint64_t revision = 0;
    double size = 0;
    int ascent = 0;
    int lineHeight = 0;
    bool known = false;
};

const StandardFont& StandardFontAt(double size)
{
    static thread_local StandardFont last;
    const std::uint64_t revision = TextMetrics::Revision();
    if (!last.known || last.revision != revision || !(last.size == size)) {
        const FontSpec standard{"", size, false, false};
        const TextMetrics& metrics = TextMetrics::Current();
        last.ascent = metrics.Ascent(standard);
        last.lineHeight = metrics.LineHeight(standard);
        last.revision = revision;
        last.size = size;
        last.known = true;
    }
    return last;
}

// The outline of the last cell drawn, for the cells after it of the same
// size and look to share: a cell's outline stands at the same place in its
// cell's group, and drawn shapes are not changed afterwards.
struct SharedOutline {
    Outline kind = Outline::None;
    double width = 0;
    double height = 0;
    Color border = 0;
    double borderWidth = 0;
    Color fill = 0;
    std::int64_t opacity = 0;
    std::shared_ptr<Object2D> shape;
};

}  // namespace

std::shared_ptr<Group2D> Field::drawField() const
{
    auto group = ScenePool::Make<Group2D>();
    const Outline kind = OutlineOf(Shape);
    if (kind == Outline::None) return group;
    const bool rect = kind == Outline::Rect;
    const bool oval = kind == Outline::Oval;
    const bool circle = kind == Outline::Circle;

    const double w = ContainerWidth;
    const double h = ContainerHeight;

    static thread_local SharedOutline last;
    if (!(last.shape && last.kind == kind && last.width == w && last.height == h && last.border == BorderColor &&
          last.borderWidth == BorderWidth && last.fill == FillColor && last.opacity == Opacity)) {
        std::shared_ptr<Object2D> outline;
        if (rect) {
            auto shape = ScenePool::Make<RectShape>();
            shape->Width = w;
            shape->Height = h;
            outline = std::move(shape);
        } else {
            auto shape = ScenePool::Make<OvalShape>();
            shape->Width = w;
            shape->Height = oval ? 1.2 * h : h;
            outline = std::move(shape);
        }
        outline->X = w / 2;
        outline->Y = h / 2;
        outline->BorderColor = BorderColor;
        outline->BorderOpacity = 100;
        outline->BorderWidth = BorderWidth;
        outline->FillColor = FillColor;
        outline->FillOpacity = static_cast<double>(Opacity);
        last = {kind, w, h, BorderColor, BorderWidth, FillColor, Opacity, std::move(outline)};
    }
    group->Append(last.shape);

    if (Text.empty()) return group;
    const double size = circle ? h * FieldContentScalingFactor * 0.5 : h * FieldContentScalingFactor;
    // The baseline offset comes from the standard font, whatever Font says,
    // so that cells of different fonts share their baseline.
    const StandardFont& standard = StandardFontAt(size);
    const int ascent = standard.ascent;
    const int lineHeight = standard.lineHeight;
    const double offset = ascent - (lineHeight - ascent) * 0.5;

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
