/*
 * Copies a worksheet's page values into a task object, then draws for it. The container frame, the
 * row number and the task's group each go onto the last page in the worksheet's page list, so a
 * page must exist before drawing. A cell shows either its given value, its solution or nothing.
 */
#include "model/TaskClass.h"

#include "model/Field.h"
#include "model/MainWindowModel.h"
#include "model/Page.h"
#include "platform/RectShape.h"
#include "platform/ScenePool.h"
#include "platform/StringShape.h"
#include "platform/Text.h"

void TaskClass::Constructor(MainWindowModel* window)
{
    theWindow = window;
    // With no window, theWindow stays null, so the drawing calls below return without drawing and
    // ShowTaskSolution is false.
    if (!window) return;
    ScalingFactor = window->ScalingFactor;
    wsPagesetupLandscape = window->wsPagesetupLandscape;
    realContentWidth = window->realContentWidth;
    realContentHeight = window->realContentHeight;
    LineNumberingSpaceConstant = window->LineNumberingSpaceConstant;
    ItemNumberingFontsize = window->ItemNumberingFontsize;
    Layoutmode = window->LayoutMode;
    SolutionTextColor = window->SolutionTextColor;
    TaskFont = window->TaskFont;
}

bool TaskClass::ShowTaskSolution() const
{
    return theWindow && theWindow->ShowTaskSolution;
}

void TaskClass::ShowCellValue(Field& cell, const std::string& value) const
{
    // A given cell shows whatever the solution setting is. A hidden one shows only while solutions
    // are on, and then in the solution colour.
    if (cell.ContentVisible) {
        cell.TextColor = TextColor;
        cell.Text = value;
    } else if (ShowTaskSolution()) {
        cell.TextColor = SolutionTextColor;
        cell.Text = value;
    } else {
        cell.Text.clear();
    }
}

int TaskClass::TasksPerRowFor(bool landscape, const std::string& layoutMode)
{
    // Case is ignored, so "Compact" counts too; landscape compact gives 4.
    const bool compact = Text::EqualsIgnoreCase(layoutMode, "compact");
    if (landscape) return compact ? 4 : 3;
    return compact ? 3 : 2;
}

std::shared_ptr<RectShape> TaskClass::ContainerRect(double borderWidth) const
{
    auto rect = ScenePool::Make<RectShape>();
    // The rectangle is placed by its centre, so half its size puts its corner at the group's
    // origin.
    rect->X = ContainerWidth / 2;
    rect->Y = ContainerHeight / 2;
    rect->Width = ContainerWidth;
    rect->Height = ContainerHeight;
    rect->BorderOpacity = 100;
    rect->BorderColor = BorderColor;
    rect->BorderWidth = borderWidth;
    rect->FillColor = FillColor;
    rect->FillOpacity = static_cast<double>(Opacity);
    return rect;
}

std::shared_ptr<Group2D> TaskClass::DrawContainer() const
{
    auto group = ScenePool::Make<Group2D>();
    group->Append(ContainerRect(1));
    return group;
}

void TaskClass::DrawCurrentNumber() const
{
    // The last page is the one being filled, so the number goes there.
    if (!theWindow || theWindow->PagesArray.empty()) return;
    auto group = ScenePool::Make<Group2D>();
    auto number = ScenePool::Make<StringShape>();
    number->Text = CurrentNumber;
    number->FillColor = 0x000000;
    number->BorderColor = 0x000000;
    // Shown ItemNumberingFontsize pixels high in the preview, which draws the
    // page scaled by ScalingFactor. A zero scale has no preview to show it in.
    number->TextSize = ScalingFactor > 0 ? static_cast<double>(ItemNumberingFontsize) / ScalingFactor
                                         : static_cast<double>(ItemNumberingFontsize);
    number->HorizontalAlignment = StringShape::Alignment::Left;
    group->Append(number);
    group->X = 4;
    // The number sits 4 into the numbering pane and 12 below the container's top.
    group->Y = ContainerYPos + 12;
    const auto& page = theWindow->PagesArray.back();
    // A page without a numbering layer gets no number, and the group built above is dropped.
    if (!page || !page->ItemNumberingPaneGraphics) return;
    page->ItemNumberingPaneGraphics->Append(group);
}

void TaskClass::AttachGraphics(const std::shared_ptr<Group2D>& group) const
{
    if (!group || !theWindow || theWindow->PagesArray.empty()) return;
    const auto& page = theWindow->PagesArray.back();
    if (!page || !page->PageContentVectorGraphics) return;
    // The group's origin becomes the container's corner, so shapes drawn from (0, 0) land at the
    // task's place.
    group->X = ContainerXPos;
    group->Y = ContainerYPos;
    page->PageContentVectorGraphics->Append(group);
}
