#include "inspector/InspectorWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>
#include <climits>
#include <utility>

#include "inspector/InspectorWindowDetail.h"
#include "inspector/PopupMenu.h"
#include "kinds/InspectorSettingsForKind.h"
#include "model/Debug.h"
#include "model/InspectorSettingsClass.h"
#include "model/M_TextProcessing.h"
#include "model/MainWindowModel.h"
#include "model/String_Constants.h"
#include "platform/Text.h"
#include "platform/qt/InstalledFonts.h"

using InspectorWindowDetail::Qs;
using InspectorWindowDetail::ToQColor;

namespace {

// Sets BlockUpdateTask for the time an operation changes controls and clears
// it on every way out of that operation.
class UpdateBlock {
public:
    explicit UpdateBlock(bool& flag) : flag_(flag) { flag_ = true; }
    ~UpdateBlock() { flag_ = false; }
    UpdateBlock(const UpdateBlock&) = delete;
    UpdateBlock& operator=(const UpdateBlock&) = delete;

private:
    bool& flag_;
};

}  // namespace

// Reset and the Document tab.

void InspectorWindow::ClearPopup(PopupMenu* popup, QLabel* label)
{
    if (popup->ListCount() > 0) popup->DeleteAllRows();
    SetLabel(label, Colors::Grey, false);
    popup->setEnabled(false);
}

void InspectorWindow::ResetControls()
{
    Debug::Log("InspectorWindow.ResetControls");
    UpdateBlock block(BlockUpdateTask);
    // Disabling the control with the keyboard focus moves the focus on to
    // another control, also while the palette is inactive (a worksheet
    // window's activation refreshes it); the refresh that enables it again
    // gives it back, a later one too (after a selection of several rows, or
    // an item without that control). Only a focus that is no longer where
    // the last reset left it was put there by the user, and is kept anew.
    if (!refreshFocus_ || focusWidget() != resetFocus_) refreshFocus_ = focusWidget();
    const auto leftFocus = qScopeGuard([this] { resetFocus_ = focusWidget(); });

    ClearPopup(PopupMenu_Type_, Label_Type_);
    ClearPopup(PopupMenu_Mode_, Label_Mode_);
    ClearPopup(PopupMenu_Operation_, Label_Operation_);
    ClearPopup(PopupMenu_MinNumber_, Label_MinNumber_);
    ClearPopup(PopupMenu_MaxNumber_, Label_MaxNumber_);
    ClearPopup(PopupMenu_MinFactor_, Label_MinFactor_);
    ClearPopup(PopupMenu_MaxFactor_, Label_MaxFactor_);
    for (QCheckBox* box : {CheckBox_RemoveZero_, CheckBox_RemoveOne_, CheckBox_RemoveTen_}) {
        box->setEnabled(false);
        box->setChecked(false);
    }

    SetLabel(Label_Text_, Colors::Grey, false);
    // A refresh that shows the same item's kept text again, or its stored
    // text it shows already, leaves the area as it is: the text keeps its
    // cursor and undo steps, the area the keyboard focus, and a long text is
    // not laid out again.
    const bool keepsText = textArea_.ResetFollowsRefresh() && TextArea_Text_->isEnabled() &&
                           (ShowsKeptText() || ShowsStoredText());
    if (!keepsText) {
        TextArea_Text_->setEnabled(false);
        ShowText(QString());
        // What the user changed has left the area (kept just before, if the
        // refresh could keep it).
        textArea_.TextKept();
    }
    QPalette area = TextArea_Text_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        area.setColor(group, QPalette::Base, ToQColor(TextAreaOff));
    TextArea_Text_->setPalette(area);
    PB_UpdateText_->setEnabled(false);

    ClearPopup(PopupMenu_Font_, Label_Font_);
    ClearPopup(PopupMenu_FontSize_, Label_FontSize_);
    ClearPopup(PopupMenu_TextAlignment_, Label_TextAlignment_);
    SetLabel(Label_TextColor_, Colors::Grey, false);
    BB_TextColor_->setEnabled(false);
    theTextColor = 0x000000;
    ShowTextColor();
    for (QCheckBox* box : {CheckBox_TextBold_, CheckBox_TextItalic_, CheckBox_TextUnderline_}) {
        box->setEnabled(false);
        box->setChecked(false);
    }

    ClearPopup(PopupMenu_LayoutMode_, Label_LayoutMode_);
    SetLabel(Label_SolutionTextColor_, Colors::Grey, false);
    BB_SolutionTextColor_->setEnabled(false);
    ShowSolutionTextColor();
}

void InspectorWindow::GiveFocusBack()
{
    if (!refreshFocus_ || !refreshFocus_->isEnabled() || !refreshFocus_->isVisible()) return;
    const QPointer<QWidget> focus = std::exchange(refreshFocus_, nullptr);
    if (focus == focusWidget()) return;
    // A worksheet window's activation refreshes the palette before the
    // application moves its focus there: it still names this control, and
    // setFocus would do nothing.
    if (!isActiveWindow() && QApplication::focusWidget() == focus) focus->clearFocus();
    focus->setFocus();
}

void InspectorWindow::PrepareStaticControls()
{
    if (!theInspectorsCurrentMainWindow) {
        Debug::Log("InspectorWindow.PrepareStaticControls: theInspectorsCurrentMainWindow = nil");
        return;
    }
    const MainWindowModel& window = *theInspectorsCurrentMainWindow;
    if (window.LB_WorksheetItems.ListCount() == 0) return;
    UpdateBlock block(BlockUpdateTask);

    SetLabel(Label_LayoutMode_, Colors::Black, true);
    PopupMenu_LayoutMode_->setEnabled(true);
    // The tags stay English whatever the captions say.
    PopupMenu_LayoutMode_->AddRow(String_Constants::LclString_Normal());
    PopupMenu_LayoutMode_->SetRowTag(PopupMenu_LayoutMode_->ListCount() - 1, "normal");
    PopupMenu_LayoutMode_->AddRow(String_Constants::LclString_Compact());
    PopupMenu_LayoutMode_->SetRowTag(PopupMenu_LayoutMode_->ListCount() - 1, "compact");
    for (int i = 0; i < PopupMenu_LayoutMode_->ListCount(); ++i) {
        const auto tag = PopupMenu_LayoutMode_->RowTag(i);
        if (tag && Text::EqualsIgnoreCase(*tag, window.LayoutMode)) {
            PopupMenu_LayoutMode_->SetListIndex(i);
            break;
        }
    }

    SetLabel(Label_SolutionTextColor_, Colors::Black, true);
    BB_SolutionTextColor_->setEnabled(true);
    theSolutionTextColor = window.SolutionTextColor;
    ShowSolutionTextColor();
}

void InspectorWindow::SetSwatch(QPushButton* button, Color color)
{
    const int width = std::max(1, button->width() - 10);
    const int height = std::max(1, button->height() - 10);
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(ToQColor(color));
    {
        QPainter painter(&picture);
        painter.setPen(QPen(ToQColor(SwatchFrame), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, width - 1, height - 1);
    }
    button->setIconSize(picture.size());
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
}

void InspectorWindow::ShowTextColor()
{
    if (!tempRow) {
        Debug::Log("InspectorWindow.ShowTextColor: tempRow = nil");
        return;
    }
    SetSwatch(BB_TextColor_, theTextColor);
}

void InspectorWindow::ShowSolutionTextColor()
{
    SetSwatch(BB_SolutionTextColor_, theSolutionTextColor);
}

// Preparing the Item and Style tabs.

void InspectorWindow::SelectRow(PopupMenu* popup, bool byTag, const std::string& value)
{
    if (popup->ListCount() < 1 || !popup->isEnabled()) return;
    InspectorRules::RowTexts rows;
    for (int i = 0; i < popup->ListCount(); ++i) rows.push_back(byTag ? popup->RowTag(i) : popup->List(i));
    const int row = InspectorRules::FindRow(rows, value);
    if (row >= 0) popup->SetListIndex(row);
}

void InspectorWindow::PreparePopup(QLabel* label, PopupMenu* popup, Color labelColor, bool labelEnabled,
                                   bool popupEnabled, const InspectorRules::Texts& captions,
                                   const InspectorRules::Texts* tags, bool byTag, const std::string& value)
{
    SetLabel(label, labelColor, labelEnabled);
    popup->setEnabled(popupEnabled);
    for (const std::string& caption : InspectorRules::ListRows(captions)) popup->AddRow(caption);
    if (tags) {
        const auto rowTags = InspectorRules::RowTags(*tags, static_cast<std::size_t>(popup->ListCount()));
        for (std::size_t i = 0; i < rowTags.size(); ++i)
            if (rowTags[i]) popup->SetRowTag(static_cast<int>(i), *rowTags[i]);
    }
    SelectRow(popup, byTag, value);
}

void InspectorWindow::PrepareDynamicControls()
{
    Debug::Log("InspectorWindow.PrepareDynamicControls");
    // On every way out, once the controls are as the bound item wants them.
    const auto focusBack = qScopeGuard([this] { GiveFocusBack(); });
    // Cleared on every way out, so that no later edit is dropped.
    UpdateBlock block(BlockUpdateTask);
    theInspectorSettings.reset();
    if (!theInspectorsCurrentMainWindow) {
        Debug::Log("InspectorWindow.PrepareDynamicControls: theInspectorsCurrentMainWindow = nil");
        return;
    }
    if (!tempRow) {
        Debug::Log("InspectorWindow.PrepareDynamicControls: tempRow = nil");
        return;
    }
    if (theInspectorsCurrentTask.empty() || theInspectorsCurrentMainWindow->LB_WorksheetItems.ListIndex() < 0) {
        ResetControls();
        return;
    }
    theInspectorSettings = ItemKinds::InspectorSettingsForKind(theInspectorsCurrentTask);
    if (!theInspectorSettings) {
        // A kind this version does not know (from another version's
        // document) shows no item controls; the Document tab stays usable.
        LetGoOfRow();
        return;
    }

    const InspectorSettingsClass& s = *theInspectorSettings;
    const LB_WorksheetItems_Row& row = *tempRow;
    PreparePopup(Label_Type_, PopupMenu_Type_, s.Label_Type_TextColor, s.Label_Type_Enabled, s.PopupMenu_Type_Enabled,
                 s.Array_Type_Localized, &s.Array_Type, true, row.Type);
    PreparePopup(Label_Mode_, PopupMenu_Mode_, s.Label_Mode_TextColor, s.Label_Mode_Enabled, s.PopupMenu_Mode_Enabled,
                 s.Array_Mode, nullptr, false, Text::FromInt(row.Mode));
    PreparePopup(Label_Operation_, PopupMenu_Operation_, s.Label_Operation_TextColor, s.Label_Operation_Enabled,
                 s.PopupMenu_Operation_Enabled, s.Array_Operation_Localized, &s.Array_Operation, true, row.Operation);
    PreparePopup(Label_MinNumber_, PopupMenu_MinNumber_, s.Label_MinNumber_TextColor, s.Label_MinNumber_Enabled,
                 s.PopupMenu_MinNumber_Enabled, s.Array_MinNumber, nullptr, false, Text::FromInt(row.MinNumber));
    PreparePopup(Label_MaxNumber_, PopupMenu_MaxNumber_, s.Label_MaxNumber_TextColor, s.Label_MaxNumber_Enabled,
                 s.PopupMenu_MaxNumber_Enabled, s.Array_MaxNumber, nullptr, false, Text::FromInt(row.MaxNumber));
    PreparePopup(Label_MinFactor_, PopupMenu_MinFactor_, s.Label_MinFactor_TextColor, s.Label_MinFactor_Enabled,
                 s.PopupMenu_MinFactor_Enabled, s.Array_MinFactor, nullptr, false, Text::FromInt(row.MinFactor));
    PreparePopup(Label_MaxFactor_, PopupMenu_MaxFactor_, s.Label_MaxFactor_TextColor, s.Label_MaxFactor_Enabled,
                 s.PopupMenu_MaxFactor_Enabled, s.Array_MaxFactor, nullptr, false, Text::FromInt(row.MaxFactor));

    CheckBox_RemoveZero_->setEnabled(s.CheckBox_RemoveZero_Enabled);
    CheckBox_RemoveZero_->setChecked(row.RemoveZero);
    CheckBox_RemoveOne_->setEnabled(s.CheckBox_RemoveOne_Enabled);
    CheckBox_RemoveOne_->setChecked(row.RemoveOne);
    CheckBox_RemoveTen_->setEnabled(s.CheckBox_RemoveTen_Enabled);
    CheckBox_RemoveTen_->setChecked(row.RemoveTen);

    PrepareTextAndStyle();
}

void InspectorWindow::PrepareTextAndStyle()
{
    const InspectorSettingsClass& s = *theInspectorSettings;
    const LB_WorksheetItems_Row& row = *tempRow;

    SetLabel(Label_Text_, s.Label_Text_TextColor, s.Label_Text_Enabled);
    TextArea_Text_->setEnabled(s.TextArea_Text_Enabled);
    if (TextArea_Text_->isEnabled()) {
        QPalette area = TextArea_Text_->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            area.setColor(group, QPalette::Base, ToQColor(TextAreaOn));
        TextArea_Text_->setPalette(area);
        // Text typed and not yet stored comes back for its own item only.
        // An area that shows it still is left where it is: scrolling lays
        // out every line above the place, all of a long text.
        if (BoundToKeptText()) {
            if (!ShowsKeptText()) {
                ShowText(TextAreaState::FromTyped(textBuffer));
                TextArea_Text_->ScrollTo(
                    static_cast<int>(std::clamp<std::int64_t>(theTextAreasRecentScrollPosition, INT_MIN, INT_MAX)));
            }
        } else if (!ShowsStoredText()) {
            ShowText(Qs(M_TextProcessing::ParseTextKey(row.Item_1_Content)));
        }
        textShownFor_ = tempRow;
    }
    PB_UpdateText_->setEnabled(s.Button_UpdateText_Enabled);

    SetLabel(Label_Font_, s.Label_Font_TextColor, s.Label_Font_Enabled);
    PopupMenu_Font_->setEnabled(s.PopupMenu_Font_Enabled);
    for (const std::string& font : InspectorRules::FontRows(theInspectorsCurrentTask, InstalledFonts::Families()))
        PopupMenu_Font_->AddRow(font);
    SelectRow(PopupMenu_Font_, false, row.Font);

    PreparePopup(Label_FontSize_, PopupMenu_FontSize_, s.Label_FontSize_TextColor, s.Label_FontSize_Enabled,
                 s.PopupMenu_FontSize_Enabled, s.Array_FontSize, nullptr, false, Text::FromInt(row.FontSize));

    SetLabel(Label_TextAlignment_, s.Label_Alignment_TextColor, s.Label_Alignment_Enabled);
    PopupMenu_TextAlignment_->setEnabled(s.PopupMenu_TextAlignment_Enabled);
    if (s.Array_Alignment.size() >= 2) {
        // A caption list shorter than the values shows the stored value.
        for (std::size_t i = 0; i < s.Array_Alignment.size(); ++i)
            PopupMenu_TextAlignment_->AddRow(i < s.Array_Alignment_Localized.size() ? s.Array_Alignment_Localized[i]
                                                                                    : s.Array_Alignment[i]);
        const auto tags = InspectorRules::RowTags(s.Array_Alignment,
                                                  static_cast<std::size_t>(PopupMenu_TextAlignment_->ListCount()));
        for (std::size_t i = 0; i < tags.size(); ++i)
            if (tags[i]) PopupMenu_TextAlignment_->SetRowTag(static_cast<int>(i), *tags[i]);
    }
    SelectRow(PopupMenu_TextAlignment_, true, row.Alignment);

    SetLabel(Label_TextColor_, s.Label_TextColor_TextColor, s.Label_TextColor_Enabled);
    if (s.BB_TextColor_Enabled) {
        BB_TextColor_->setEnabled(true);
        theTextColor = row.TextColor;
        ShowTextColor();
    }

    CheckBox_TextBold_->setEnabled(s.CheckBox_TextBold_Enabled);
    CheckBox_TextBold_->setChecked(row.TextBold);
    CheckBox_TextItalic_->setEnabled(s.CheckBox_TextItalic_Enabled);
    CheckBox_TextItalic_->setChecked(row.TextItalic);
    CheckBox_TextUnderline_->setEnabled(s.CheckBox_TextUnderline_Enabled);
    CheckBox_TextUnderline_->setChecked(row.TextUnderline);
}
