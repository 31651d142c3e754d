/*
 * Implements what the item operations, the inspector palette and the layout ask of the window.
 * Each request is forwarded to the operations, the layout, the palette, or the preview's canvas
 * and scroll bar. The Inspector_ calls do nothing while no palette is open. The layout's 64-bit
 * scroll values are clamped to the scroll bar's int range.
 */
#include "app/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "app/ActionGuard.h"
#include "app/ModalMessage.h"
#include "inspector/InspectorPalette.h"
#include "layout/WorksheetLayout.h"
#include "layout/qt/PreviewCanvasWidget.h"
#include "layout/qt/PreviewScrollBar.h"
#include "model/ItemOperations.h"

namespace {

// Saturates instead of wrapping: 3000000000 becomes 2147483647, and -3000000000 becomes
// -2147483648.
int ToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

// Item operations' needs.

void MainWindow::UpdateWorksheet()
{
    layout_->UpdateWorksheet();
}

void MainWindow::StartReorderTimer()
{
    // When the timer fires, Timer1_Action hands it to the operations' TimerAction.
    Timer1_->start();
}

void MainWindow::ShowMessage(const std::string& text)
{
    ModalMessage::Show(this, text);
}

bool MainWindow::ShowSolutionChecked() const
{
    return CheckBox_ShowSolution_->isChecked();
}

void MainWindow::Beep()
{
    QApplication::beep();
}

bool MainWindow::InspectorOpen() const
{
    // True whenever a palette exists at all, whichever window it currently serves.
    return InspectorPalette::Current() != nullptr;
}

void MainWindow::Inspector_GetCurrentVariables()
{
    if (InspectorPalette* inspector = InspectorPalette::Current()) inspector->GetCurrentVariables();
}

void MainWindow::Inspector_ResetControls()
{
    if (InspectorPalette* inspector = InspectorPalette::Current()) inspector->ResetControls();
}

void MainWindow::Inspector_PrepareStaticControls()
{
    if (InspectorPalette* inspector = InspectorPalette::Current()) inspector->PrepareStaticControls();
}

void MainWindow::Inspector_PrepareDynamicControls()
{
    if (InspectorPalette* inspector = InspectorPalette::Current()) inspector->PrepareDynamicControls();
}

void MainWindow::Inspector_RememberCurrentVariables()
{
    if (InspectorPalette* inspector = InspectorPalette::Current()) inspector->RememberCurrentVariables();
}

// The inspector's needs.

QWidget* MainWindow::Widget()
{
    return this;
}

void MainWindow::GetCurrentVariables()
{
    operations_->GetCurrentVariables();
}

void MainWindow::RenewTask(std::int64_t row)
{
    // Runs under ActionGuard, as the Renew button does.
    ActionGuard::Run(this, [this, row] { operations_->RenewTask(row); });
}

void MainWindow::RedrawKeepingScrollPosition()
{
    // The scroll position is restored between the two updates, so the second runs with it in
    // place.
    layout_->PreviewCanvas_RebuildGraphics();
    layout_->UpdateWorksheet();
    layout_->RestoreScrollPosition();
    // Nothing changed since the first redraw: the second keeps its pages.
    layout_->UpdateWorksheetAgain();
}

// The preview, as the layout sees it.

int MainWindow::CanvasWidth() const
{
    return PreviewCanvas_->width();
}

int MainWindow::CanvasHeight() const
{
    return PreviewCanvas_->height();
}

void MainWindow::SetCanvasVisible(bool visible)
{
    // Kept in place so its size stays readable; it only stops painting.
    PreviewCanvas_->setUpdatesEnabled(visible);
}

void MainWindow::InvalidateCanvas()
{
    PreviewCanvas_->update();
}

std::int64_t MainWindow::ScrollMinimum() const
{
    return ScrollBar_PreviewCanvas_->minimum();
}

std::int64_t MainWindow::ScrollMaximum() const
{
    return ScrollBar_PreviewCanvas_->maximum();
}

void MainWindow::SetScrollMaximum(std::int64_t maximum)
{
    // The minimum stays 0: a maximum below it is an empty range, not a new minimum.
    const int minimum = ScrollBar_PreviewCanvas_->minimum();
    // Example: a maximum of -40 with a minimum of 0 sets a maximum of 0, giving the range 0 to 0.
    // Without the max, QScrollBar would lower the minimum to -40 as well.
    ScrollBar_PreviewCanvas_->setMaximum(std::max(minimum, ToInt(maximum)));
}

std::int64_t MainWindow::ScrollValue() const
{
    return ScrollBar_PreviewCanvas_->value();
}

void MainWindow::SetScrollValue(std::int64_t value)
{
    // QScrollBar clamps the value into its range, so a value past the maximum lands on it.
    ScrollBar_PreviewCanvas_->setValue(ToInt(value));
}
