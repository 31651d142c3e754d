#include "inspector/InspectorWindow.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <string>

#include "inspector/ColorPicker.h"
#include "inspector/InspectorHost.h"
#include "inspector/InspectorWindowDetail.h"
#include "inspector/PopupMenu.h"
#include "kinds/KindTable.h"
#include "model/Debug.h"
#include "model/Globals.h"
#include "model/MainWindowModel.h"
#include "model/RowTag.h"
#include "model/String_Constants.h"

using InspectorWindowDetail::Qs;

// Control handlers: each passes its control's name on.

void InspectorWindow::PopupMenu_MaxFactor_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_MinFactor_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_MaxNumber_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_MinNumber_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::CheckBox_RemoveTen_Action(QCheckBox* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::CheckBox_RemoveOne_Action(QCheckBox* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::CheckBox_RemoveZero_Action(QCheckBox* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_Operation_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_Mode_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_Type_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_LayoutMode_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_Font_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_FontSize_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::PopupMenu_TextAlignment_Change(PopupMenu* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::BB_TextColor_Action(QPushButton*)
{
    BB_TextColor_Pushed();
}

void InspectorWindow::CheckBox_TextBold_Action(QCheckBox* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::CheckBox_TextItalic_Action(QCheckBox* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::CheckBox_TextUnderline_Action(QCheckBox* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

void InspectorWindow::BB_SolutionTextColor_Action(QPushButton*)
{
    BB_SolutionTextColor_Pushed();
}

void InspectorWindow::PB_UpdateText_Action(QPushButton* control)
{
    Control_ChangeEvent(control->objectName().toStdString());
}

// Applying edits.

void InspectorWindow::Control_ChangeEvent(const std::string& name)
{
    if (BlockUpdateTask) return;
    UpdateTask(InspectorRules::Regenerates(name));
}

InspectorRules::ControlValues InspectorWindow::ReadControls() const
{
    // A popup counts only while it is enabled, holds rows and has a selected row.
    const auto caption = [](const PopupMenu* popup) -> std::optional<std::string> {
        if (!popup->isEnabled() || popup->ListCount() == 0 || popup->ListIndex() < 0) return std::nullopt;
        return popup->List(popup->ListIndex());
    };
    const auto tag = [](const PopupMenu* popup) -> std::optional<std::string> {
        if (!popup->isEnabled() || popup->ListCount() == 0 || popup->ListIndex() < 0) return std::nullopt;
        return popup->RowTag(popup->ListIndex());
    };

    InspectorRules::ControlValues values;
    values.Type = tag(PopupMenu_Type_);
    values.Mode = caption(PopupMenu_Mode_);
    values.Operation = tag(PopupMenu_Operation_);
    values.MinNumber = caption(PopupMenu_MinNumber_);
    values.MaxNumber = caption(PopupMenu_MaxNumber_);
    values.MinFactor = caption(PopupMenu_MinFactor_);
    values.MaxFactor = caption(PopupMenu_MaxFactor_);
    values.RemoveZero = CheckBox_RemoveZero_->isChecked();
    values.RemoveOne = CheckBox_RemoveOne_->isChecked();
    values.RemoveTen = CheckBox_RemoveTen_->isChecked();
    values.Font = caption(PopupMenu_Font_);
    values.FontSize = caption(PopupMenu_FontSize_);
    values.Alignment = tag(PopupMenu_TextAlignment_);
    values.TextBold = CheckBox_TextBold_->isChecked();
    values.TextItalic = CheckBox_TextItalic_->isChecked();
    values.TextUnderline = CheckBox_TextUnderline_->isChecked();
    values.TextColor = theTextColor;
    if (TextArea_Text_->isEnabled() && tempRow)
        values.Text = InspectorRules::AreaText(textArea_.AreaTypedUtf8(*TextArea_Text_),
                                               textArea_.StoredAsShownUtf8(*tempRow));
    return values;
}

InspectorHost* InspectorWindow::BoundWindow() const
{
    return InspectorHost::Of(theInspectorsCurrentMainWindow);
}

namespace {

// The one selected item of a worksheet, which an edit binds to; none for no
// selection or several.
RowRecordPtr SelectedItem(const MainWindowModel& worksheet)
{
    const ListBox& list = worksheet.LB_WorksheetItems;
    return list.SelCount() == 1 ? RowRecordAt(list, list.ListIndex()) : RowRecordPtr();
}

}  // namespace

InspectorWindow::AnswerTarget InspectorWindow::BoundTarget() const
{
    AnswerTarget target;
    InspectorHost* window = BoundWindow();
    if (!window) return target;
    target.window = window->Widget();
    target.worksheet = theInspectorsCurrentMainWindow;
    const RowRecordPtr selected = SelectedItem(*theInspectorsCurrentMainWindow);
    target.item = selected != nullptr;
    target.record = selected;
    return target;
}

bool InspectorWindow::StillBinds(const AnswerTarget& target)
{
    const MainWindowModel* current = Globals::theCurrentMainWindow;
    InspectorHost* window = InspectorHost::Of(current);
    if (!current || current != target.worksheet || !window) return false;
    // A window closed meanwhile may have left its address to a new one.
    if (!target.window || window->Widget() != target.window) return false;
    const RowRecordPtr selected = SelectedItem(*current);
    if (!target.item) return !selected;
    return selected && selected == target.record.lock();
}

void InspectorWindow::UpdateTask(bool regenerate)
{
    Debug::Log("InspectorWindow.UpdateTask");
    GetCurrentVariables();
    textArea_.BoundForEdit();
    InspectorHost* window = BoundWindow();
    if (!theInspectorsCurrentMainWindow || !window) {
        Debug::Log("InspectorWindow.UpdateTask: theInspectorsCurrentMainWindow = nil");
        ResetControls();
        return;
    }
    MainWindowModel& model = *theInspectorsCurrentMainWindow;
    // The controls of an item of an unknown kind are reset, not its values:
    // writing them back would wipe its flags and look.
    if (theRowindex >= 0 && tempRow && !ItemKinds::Find(tempRow->Item)) LetGoOfRow();

    const PopupMenu* layoutMode = PopupMenu_LayoutMode_;
    if (layoutMode->isEnabled() && layoutMode->ListCount() > 0 && layoutMode->ListIndex() >= 0)
        if (const auto tag = layoutMode->RowTag(layoutMode->ListIndex())) model.LayoutMode = *tag;
    model.SolutionTextColor = theSolutionTextColor;

    if (!tempRow || theRowindex < 0) {
        Debug::Log("InspectorWindow.UpdateTask: tempRow = nil");
        // A layout option changed without a bound item still shows at once
        // and is saved with the worksheet.
        window->RedrawKeepingScrollPosition();
        model.ContentsChanged = true;
        return;
    }

    // tempRow is the selected row's own record (GetCurrentVariables just
    // bound it), so the edit reaches that item wherever it stands now.
    InspectorRules::ControlValues values = ReadControls();
    // A text longer than a document holds is not taken: the worksheet could
    // never be opened again once saved with it. It stays in the text area to
    // be shortened.
    if (values.Text && InspectorRules::TextRefused(*tempRow, values.Text->Typed, values.Text->Shown)) {
        RefuseLongText(*window);
        values.Text.reset();
    }
    if (const auto placeholder = InspectorRules::ApplyToRecord(*tempRow, values)) ShowText(Qs(*placeholder));
    // The stored text is the one a later refresh of this item brings back.
    if (TextArea_Text_->isEnabled()) RememberCurrentVariables();
    SetRowRecord(model.LB_WorksheetItems, theRowindex, tempRow);
    window->GetCurrentVariables();
    if (regenerate) window->RenewTask(theRowindex);
    window->RedrawKeepingScrollPosition();
    model.ContentsChanged = true;
    CheckPendingText();
}

void InspectorWindow::BB_TextColor_Pushed()
{
    Debug::Log("InspectorWindow.BB_TextColor_Pushed");
    if (!tempRow) return;
    const AnswerTarget target = BoundTarget();
    // The answer is not looked at: a cancelled choice stores the start colour.
    const Color chosen = ColorPicker::Select(this, tempRow->TextColor,
                                             QString::fromLatin1(String_Constants::SelectAColor));
    // The edit writes into the current window's selected item, which is
    // not the one the colour was picked for if another came in front.
    if (!StillBinds(target)) return;
    theTextColor = chosen;
    ShowTextColor();
    Control_ChangeEvent(BB_TextColor_->objectName().toStdString());
}

void InspectorWindow::BB_SolutionTextColor_Pushed()
{
    Debug::Log("InspectorWindow.BB_SolutionTextColor_Pushed");
    const AnswerTarget target = BoundTarget();
    const Color chosen = ColorPicker::Select(this, theSolutionTextColor,
                                             QString::fromLatin1(String_Constants::SelectAColor));
    if (!StillBinds(target)) return;
    theSolutionTextColor = chosen;
    ShowSolutionTextColor();
    Control_ChangeEvent(BB_SolutionTextColor_->objectName().toStdString());
}
