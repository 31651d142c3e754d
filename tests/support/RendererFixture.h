#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "platform/Color.h"
#include "platform/Group2D.h"
#include "platform/StringShape.h"

// What the tests of the renderers share: a worksheet with one page as the
// layout leaves it, a task drawn onto it where the layout would put it, task
// texts written as the generators write them, and the drawn cells read back.

// An A4 worksheet with one page: portrait "normal", content width 559, unless
// a test asks for other page values.
struct Worksheet {
    MainWindowModel window;

    explicit Worksheet(double contentWidth = 559, bool landscape = false, const std::string& layoutMode = "normal")
    {
        window.SetDefaultPageValues();
        window.realContentWidth = contentWidth;
        window.wsPagesetupLandscape = landscape;
        window.LayoutMode = layoutMode;
        window.PagesArray.push_back(std::make_shared<Page>());
    }

    Page& LastPage() { return *window.PagesArray.back(); }
    // The last page's items, where the renderers draw.
    Group2D& Content() { return *LastPage().PageContentVectorGraphics; }
    // The task group the last drawing attached.
    const Group2D& Task() { return dynamic_cast<const Group2D&>(*Content().Items().back()); }
};

// Where the layout puts a task and the row settings it hands the renderer.
struct Placement {
    double x = 10;
    double y = 100;
    std::string label = "2.3";
    std::string font = "Palatino";
    std::string type = {};
    std::int64_t mode = 0;
};

// Draws one task as the layout does, onto the worksheet's last page (nowhere
// without a worksheet), and hands back the renderer for its cells.
template <class Renderer>
std::unique_ptr<Renderer> Draw(MainWindowModel* window, const std::string& content, const std::string& visibility,
                               const Placement& at = {})
{
    auto renderer = std::make_unique<Renderer>();
    renderer->Constructor(window);
    renderer->ContainerXPos = at.x;
    renderer->ContainerYPos = at.y;
    renderer->ItemNumber = at.label;
    renderer->Font = at.font;
    renderer->Type = at.type;
    renderer->Mode = at.mode;
    renderer->DrawItem(content, visibility);
    return renderer;
}

// "<field_KEY_SUFFIX>VALUE</field_KEY_SUFFIX>" for each key that has a value,
// in order.
inline std::string TaskElements(const std::vector<std::string>& keys, const std::vector<std::string>& values,
                                const std::string& suffix)
{
    std::string text;
    for (std::size_t i = 0; i < std::min(keys.size(), values.size()); ++i) {
        const std::string tag = "field_" + keys[i] + suffix;
        text += "<" + tag + ">" + values[i] + "</" + tag + ">";
    }
    return text;
}
inline std::string ContentText(const std::vector<std::string>& keys, const std::vector<std::string>& values)
{
    return TaskElements(keys, values, "_content");
}
inline std::string VisibilityText(const std::vector<std::string>& keys, const std::vector<std::string>& values)
{
    return TaskElements(keys, values, "_contentvisible");
}

// Visibility values a task text may hold, and whether each shows its cell:
// "TRUE" without regard to case does, anything else does not.
struct VisibilityWord {
    const char* value;
    bool shown;
};
inline constexpr VisibilityWord VisibilityWords[] = {
    {"TRUE", true}, {"True", true}, {"true", true}, {"tRuE", true},   {"False", false}, {"FALSE", false},
    {"", false},    {"1", false},   {"yes", false}, {" True", false}, {"TRUE ", false}, {" TRUE ", false},
};

// A drawn cell: the group at `child` of the task, its box first and its text,
// when it shows one, second.
inline const Group2D& CellAt(const Group2D& task, std::size_t child)
{
    return dynamic_cast<const Group2D&>(*task.Item(child));
}
// The cell's text, or "(none)" when it shows none.
inline std::string CellText(const Group2D& task, std::size_t child)
{
    const Group2D& cell = CellAt(task, child);
    if (cell.Count() < 2) return "(none)";
    return dynamic_cast<const StringShape&>(*cell.Item(1)).Text;
}
inline Color CellTextColor(const Group2D& task, std::size_t child)
{
    return dynamic_cast<const StringShape&>(*CellAt(task, child).Item(1)).FillColor;
}
