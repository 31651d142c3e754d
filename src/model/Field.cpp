#include "model/Field.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "model/MainWindowModel.h"
#include "model/StyledText.h"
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
    if (shape.size() == 4 && std::memcmp(shape.data(), "Rect", 4) == 0) return Outline::Rect;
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

// What the outline of a cell depends on: two cells alike in it share it.
struct OutlineLook {
    Outline kind = Outline::None;
    double width = 0;
    double height = 0;
    Color border = 0;
    double borderWidth = 0;
    Color fill = 0;
    std::int64_t opacity = 0;

    bool operator==(const OutlineLook&) const = default;
};

OutlineLook LookOf(const Field& cell, Outline kind)
{
    return {.kind = kind,
            .width = cell.ContainerWidth,
            .height = cell.ContainerHeight,
            .border = cell.BorderColor,
            .borderWidth = cell.BorderWidth,
            .fill = cell.FillColor,
            .opacity = cell.Opacity};
}

// The outlines of the last cells drawn, for the cells after them of the
// same size and look to share: a cell's outline stands at the same place in
// its cell's group, and is kept as const, so that no cell can change it for
// the others. Shared shapes live on past the scene they were made for, so
// they come from the general heap rather than from a chunk of the scene's
// pool, which they would keep.
struct SharedOutline {
    OutlineLook look;
    std::shared_ptr<const Object2D> shape;
};

// A task's cells take a few looks (boxed, bare, filled), used in turn.
constexpr std::size_t SharedOutlines = 8;

// Cells without a text that stand at the same place of their tasks with the
// same outline are drawn alike: the group of one serves them all, kept as
// const like the outline. The group is found by the cell's place and the
// look of its outline.
struct EmptyCell {
    double x = 0;
    double y = 0;
    OutlineLook look;
    std::shared_ptr<const Group2D> group;
};

// Room for the places and looks of a few kinds of tasks, at most half full
// so that a search ends soon; once full the table starts afresh.
constexpr std::size_t EmptyCellSlots = 1024;
constexpr std::size_t EmptyCellsKept = EmptyCellSlots / 2;

std::size_t EmptyCellSlot(double x, double y, double width)
{
    std::uint64_t bitsX = 0;
    std::uint64_t bitsY = 0;
    std::uint64_t bitsWidth = 0;
    std::memcpy(&bitsX, &x, sizeof x);
    std::memcpy(&bitsY, &y, sizeof y);
    std::memcpy(&bitsWidth, &width, sizeof width);
    std::uint64_t h = bitsX * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) ^ bitsY * 0xC2B2AE3D27D4EB4Full;
    h ^= (h >> 31) ^ bitsWidth * 0x165667B19E3779F9ull;
    return static_cast<std::size_t>(h >> 40) % EmptyCellSlots;
}

// The outline of a cell of a known kind of outline.
const std::shared_ptr<const Object2D>& OutlineOfCell(const Field& cell, Outline kind)
{
    const OutlineLook look = LookOf(cell, kind);
    static thread_local std::array<SharedOutline, SharedOutlines> kept;
    static thread_local std::size_t oldest = 0;
    for (const SharedOutline& k : kept)
        if (k.shape && k.look == look) return k.shape;
    const double w = look.width;
    const double h = look.height;
    std::shared_ptr<Object2D> outline;
    if (kind == Outline::Rect) {
        auto shape = std::make_shared<RectShape>();
        shape->Width = w;
        shape->Height = h;
        outline = std::move(shape);
    } else {
        auto shape = std::make_shared<OvalShape>();
        shape->Width = w;
        shape->Height = kind == Outline::Oval ? 1.2 * h : h;
        outline = std::move(shape);
    }
    outline->X = w / 2;
    outline->Y = h / 2;
    outline->BorderColor = cell.BorderColor;
    outline->BorderOpacity = 100;
    outline->BorderWidth = cell.BorderWidth;
    outline->FillColor = cell.FillColor;
    outline->FillOpacity = static_cast<double>(cell.Opacity);
    SharedOutline& slot = kept[oldest];
    oldest = (oldest + 1) % SharedOutlines;
    slot = {look, std::move(outline)};
    return slot.shape;
}

}  // namespace

std::shared_ptr<Group2D> Field::drawField() const
{
    auto group = ScenePool::Make<Group2D>();
    const auto kind = OutlineOf(Shape);
    if (kind == Outline::None) return group;
    group->Append(OutlineOfCell(*this, kind));
    if (Text.empty()) return group;

    const double w = ContainerWidth;
    const double h = ContainerHeight;
    const double size = kind == Outline::Circle ? h * FieldContentScalingFactor * 0.5 : h * FieldContentScalingFactor;
    // The baseline offset comes from the standard font, whatever Font says,
    // so that cells of different fonts share their baseline.
    const StandardFont& standard = StandardFontAt(size);
    const int ascent = standard.ascent;
    const int lineHeight = standard.lineHeight;
    const double offset = ascent - (lineHeight - ascent) * 0.5;

    const double y = (kind == Outline::Oval ? h / 2.4 : h / 2) + offset / 2;
    group->Append(StyledText(*this, Text, size, w / 2, y, StringShape::Alignment::Center));
    return group;
}

std::shared_ptr<const Group2D> Field::drawFieldAt(double x, double y) const
{
    const auto kind = OutlineOf(Shape);
    if (!Text.empty() || kind == Outline::None) {
        auto group = drawField();
        group->X = x;
        group->Y = y;
        return group;
    }
    struct Table {
        std::vector<EmptyCell> slots = std::vector<EmptyCell>(EmptyCellSlots);
        std::size_t used = 0;
    };
    static thread_local Table table;
    const OutlineLook look = LookOf(*this, kind);
    std::size_t at = EmptyCellSlot(x, y, look.width);
    for (;; at = (at + 1) % EmptyCellSlots) {
        const EmptyCell& cell = table.slots[at];
        if (!cell.group) break;
        if (cell.x == x && cell.y == y && cell.look == look) return cell.group;
    }
    if (table.used == EmptyCellsKept) {
        for (EmptyCell& cell : table.slots) cell = {};
        table.used = 0;
        at = EmptyCellSlot(x, y, look.width);
    }
    auto group = std::make_shared<Group2D>();
    group->X = x;
    group->Y = y;
    group->Append(OutlineOfCell(*this, kind));
    table.slots[at] = {x, y, look, group};
    table.used += 1;
    return group;
}
