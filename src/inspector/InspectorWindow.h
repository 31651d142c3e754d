#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "inspector/InspectorPalette.h"
#include "inspector/TextArea.h"
#include "inspector/TextAreaState.h"
#include "model/InspectorRules.h"
#include "model/RowTag.h"
#include "platform/Color.h"

class InspectorHost;
class InspectorSettingsClass;
class MainWindowModel;
class PopupMenu;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class TextAreaSpelling;

// The floating inspector: edits the settings and the look of the one
// selected row of the current worksheet (tabs Item and Style) and the
// worksheet's layout options (tab Document). It is bound afresh to the
// current main window and its selected row at every refresh and every edit,
// and writes into that row's own record. What it needs of the bound window
// beyond the worksheet goes through that window's InspectorHost.
class InspectorWindow : public QWidget, public InspectorPalette {
    Q_OBJECT
public:
    explicit InspectorWindow(QWidget* parent = nullptr);
    ~InspectorWindow() override;

    static constexpr int DesignWidth = 320;
    static constexpr int DesignHeight = 640;
    static constexpr Color TextAreaOff = 0xE7E7E7;
    static constexpr Color TextAreaOn = 0xFFFFFF;
    static constexpr Color SwatchFrame = 0x767676;

    // The binding and what the inspector remembers of it.
    MainWindowModel* theInspectorsCurrentMainWindow = nullptr;
    std::shared_ptr<InspectorSettingsClass> theInspectorSettings;
    std::int32_t theRowindex = 0;
    std::string theInspectorsCurrentTask;
    bool BlockUpdateTask = false;
    std::string theInspectorsRecentTask;
    MainWindowModel* theInspectorsRecentMainWindow = nullptr;
    std::int32_t theRecentRowindex = 0;
    std::string textBuffer;
    std::int64_t theTextAreasRecentScrollPosition = 0;
    RowRecordPtr tempRow;
    Color theTextColor = 0x000000;
    Color theSolutionTextColor = 0x000000;
    // The item whose text textBuffer holds: typed text goes back to its own
    // item only, wherever that item stands in the list now.
    std::weak_ptr<LB_WorksheetItems_Row> theInspectorsRecentRow;

    // Controls.
    QTabWidget* TabPanel_Preferences() const { return TabPanel_Preferences_; }
    QFrame* Separator3() const { return Separator3_; }
    QFrame* Separator2() const { return Separator2_; }
    QFrame* Separator1() const { return Separator1_; }
    PopupMenu* PopupMenu_MaxFactor() const { return PopupMenu_MaxFactor_; }
    QLabel* Label_MaxFactor() const { return Label_MaxFactor_; }
    PopupMenu* PopupMenu_MinFactor() const { return PopupMenu_MinFactor_; }
    QLabel* Label_MinFactor() const { return Label_MinFactor_; }
    PopupMenu* PopupMenu_MaxNumber() const { return PopupMenu_MaxNumber_; }
    QLabel* Label_MaxNumber() const { return Label_MaxNumber_; }
    PopupMenu* PopupMenu_MinNumber() const { return PopupMenu_MinNumber_; }
    QLabel* Label_MinNumber() const { return Label_MinNumber_; }
    QCheckBox* CheckBox_RemoveTen() const { return CheckBox_RemoveTen_; }
    QCheckBox* CheckBox_RemoveOne() const { return CheckBox_RemoveOne_; }
    QCheckBox* CheckBox_RemoveZero() const { return CheckBox_RemoveZero_; }
    QLabel* Label_Text() const { return Label_Text_; }
    PopupMenu* PopupMenu_Operation() const { return PopupMenu_Operation_; }
    QLabel* Label_Operation() const { return Label_Operation_; }
    PopupMenu* PopupMenu_Mode() const { return PopupMenu_Mode_; }
    QLabel* Label_Mode() const { return Label_Mode_; }
    QLabel* Label_Type() const { return Label_Type_; }
    PopupMenu* PopupMenu_Type() const { return PopupMenu_Type_; }
    QLabel* Label_LayoutMode() const { return Label_LayoutMode_; }
    PopupMenu* PopupMenu_LayoutMode() const { return PopupMenu_LayoutMode_; }
    PopupMenu* PopupMenu_Font() const { return PopupMenu_Font_; }
    PopupMenu* PopupMenu_FontSize() const { return PopupMenu_FontSize_; }
    PopupMenu* PopupMenu_TextAlignment() const { return PopupMenu_TextAlignment_; }
    QPushButton* BB_TextColor() const { return BB_TextColor_; }
    QLabel* Label_Font() const { return Label_Font_; }
    QLabel* Label_FontSize() const { return Label_FontSize_; }
    QLabel* Label_TextAlignment() const { return Label_TextAlignment_; }
    QLabel* Label_TextColor() const { return Label_TextColor_; }
    QCheckBox* CheckBox_TextBold() const { return CheckBox_TextBold_; }
    QCheckBox* CheckBox_TextItalic() const { return CheckBox_TextItalic_; }
    QCheckBox* CheckBox_TextUnderline() const { return CheckBox_TextUnderline_; }
    QLabel* Label_SolutionTextColor() const { return Label_SolutionTextColor_; }
    QPushButton* BB_SolutionTextColor() const { return BB_SolutionTextColor_; }
    QPlainTextEdit* TextArea_Text() const { return TextArea_Text_; }
    QPushButton* PB_UpdateText() const { return PB_UpdateText_; }

    // The tab page a control lies on (0 Item, 1 Style, 2 Document), -1 for
    // the tab panel and for widgets that are not controls of the window.
    int PageOf(const QWidget* control) const;
    // A label's text colour.
    static Color LabelColor(const QLabel* label);

    // Control handlers.
    void PopupMenu_MaxFactor_Change(PopupMenu* control);
    void PopupMenu_MinFactor_Change(PopupMenu* control);
    void PopupMenu_MaxNumber_Change(PopupMenu* control);
    void PopupMenu_MinNumber_Change(PopupMenu* control);
    void CheckBox_RemoveTen_Action(QCheckBox* control);
    void CheckBox_RemoveOne_Action(QCheckBox* control);
    void CheckBox_RemoveZero_Action(QCheckBox* control);
    void PopupMenu_Operation_Change(PopupMenu* control);
    void PopupMenu_Mode_Change(PopupMenu* control);
    void PopupMenu_Type_Change(PopupMenu* control);
    void PopupMenu_LayoutMode_Change(PopupMenu* control);
    void PopupMenu_Font_Change(PopupMenu* control);
    void PopupMenu_FontSize_Change(PopupMenu* control);
    void PopupMenu_TextAlignment_Change(PopupMenu* control);
    void BB_TextColor_Action(QPushButton* control);
    void CheckBox_TextBold_Action(QCheckBox* control);
    void CheckBox_TextItalic_Action(QCheckBox* control);
    void CheckBox_TextUnderline_Action(QCheckBox* control);
    void BB_SolutionTextColor_Action(QPushButton* control);
    void PB_UpdateText_Action(QPushButton* control);

    // Window handlers.
    void Event_Close();
    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();

    void InspectorWindow_Open();
    void InspectorWindow_Close();
    void PrepareDynamicControls() override;
    void ResetControls() override;
    void GetCurrentVariables() override;
    void UpdateTask(bool regenerate);
    void Control_ChangeEvent(const std::string& name);
    void InspectorWindow_Activate();
    void RememberCurrentVariables() override;
    void InspectorWindow_Deactivate();
    void BB_TextColor_Pushed();
    void ShowTextColor();
    void BB_SolutionTextColor_Pushed();
    void ShowSolutionTextColor();
    void PrepareStaticControls() override;

    // Every showing tells the window manager that the palette floats over
    // all of the program's windows.
    void setVisible(bool visible) override;

    void ForgetMainWindow(const MainWindowModel* window) override;
    void FloatAbove(QWidget* window) override;
    bool HasPendingText(const MainWindowModel& worksheet) const override;
    bool StorePendingText(MainWindowModel& worksheet) override;
    void HoldPendingText(MainWindowModel& worksheet) override;
    void LetGoOfPendingText(const MainWindowModel& worksheet) override;
    // Brings the shown palette above the program's windows, unless it is
    // minimised or a modal window is up.
    void Raise();

    // Where the palette opens when no place is remembered: beside the right
    // edge of the worksheet window, level with its top, kept on its screen.
    QPoint DesignPlace(const QWidget* worksheet) const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A palette restored from its minimise floats above the worksheet again.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The state of a selection of several rows: no row is bound.
    void LetGoOfRow();
    void Layout();
    void CreateControls();
    QLabel* AddLabel(const char* name, const std::string& caption, int page, QRect place, int tabIndex);
    PopupMenu* AddPopup(const char* name, int page, QRect place, int tabIndex);
    QCheckBox* AddCheckBox(const char* name, const std::string& caption, int page, QRect place, int tabIndex);
    QPushButton* AddButton(const char* name, const std::string& caption, int page, QRect place, int tabIndex);
    QFrame* AddSeparator(const char* name, QRect place);
    void Place(QWidget* control, int page, QRect place, int tabIndex);
    void ShowPage(int page);

    // Label colour and enabled state; a popup's rows from a settings list.
    static void SetLabel(QLabel* label, Color color, bool enabled);
    static void ClearPopup(PopupMenu* popup, QLabel* label);
    void PreparePopup(QLabel* label, PopupMenu* popup, Color labelColor, bool labelEnabled, bool popupEnabled,
                      const InspectorRules::Texts& captions, const InspectorRules::Texts* tags, bool byTag,
                      const std::string& value);
    void PrepareTextAndStyle();
    void SelectRow(PopupMenu* popup, bool byTag, const std::string& value);
    InspectorRules::ControlValues ReadControls() const;
    // The window that shows the bound worksheet, if it is still open.
    InspectorHost* BoundWindow() const;
    // What a colour dialog's answer is for: the bound worksheet window and
    // its item selected when the dialog opened.
    struct AnswerTarget {
        QPointer<QWidget> window;
        const MainWindowModel* worksheet = nullptr;
        bool item = false;
        std::weak_ptr<LB_WorksheetItems_Row> record;
    };
    AnswerTarget BoundTarget() const;
    // The edit that stores the answer would bind to that window and item
    // again: the window is still open and current, and the item still the
    // one selected (or, without an item, none is).
    static bool StillBinds(const AnswerTarget& target);
    void SetSwatch(QPushButton* button, Color color);

    // The palette is bound to the item of the kept text, in its worksheet.
    bool BoundToKeptItem() const;
    // A question about the kept text is up: the text stays kept, whatever
    // the palette is taken up for meanwhile.
    bool KeptTextHeld() const;
    // The bound item is the one the kept text belongs to, so a refresh
    // shows that text again (the remembered text rule).
    bool BoundToKeptText() const;
    // The text area shows exactly the kept text of the bound item.
    bool ShowsKeptText() const;
    // The text area shows the bound item's stored text, given to it for
    // that item, as it shows it.
    bool ShowsStoredText() const;
    // Puts a text of the program's own into the text area, in place of the
    // user's: the word being typed goes with the text it was typed in.
    void ShowText(const QString& text);
    // Gives the keyboard focus back to the control that had it before the
    // refresh's reset, once a refresh has enabled it again.
    void GiveFocusBack();
    // Binds to the current main window and its one selected row, or to no
    // row.
    void BindToCurrentItem();
    // The palette holds one text, for the item it was typed for. Taken up
    // for another item, or for none, whatever the road (a row selected, an
    // item added, a worksheet window or the palette brought forward, an
    // edit), it drops that text, and the mark the text gave its worksheet
    // goes with it. Every binding runs this, and nothing else drops a text.
    // While a question about the text is up, it drops nothing of it.
    void DropTextOfAnotherItem();
    // Tells that a text is too long for a document; the keyboard goes to
    // the text area, where it is to be shortened.
    void RefuseLongText(InspectorHost& window);
    // Keeps the text being edited before a refresh replaces it while the
    // palette is still active, as happens when the window system activates a
    // worksheet window before it deactivates the palette.
    void KeepTextBeforeRefresh();

    // The text area shows a text for the bound item of this worksheet that
    // differs from the stored one.
    bool AreaPendingFor(const MainWindowModel& worksheet) const;
    // The kept text would come back for an item of this worksheet, not shown
    // now, and differs from its stored one.
    bool KeptTextPendingFor(const MainWindowModel& worksheet) const;
    // Stores a typed text into the item as Update text does, for an item the
    // palette's controls do not stand for at the moment.
    // Returns the text the item shows now; nothing when it was refused.
    std::optional<std::string> StoreTextInto(MainWindowModel& worksheet, LB_WorksheetItems_Row& record,
                                             const std::string& typed);
    // Tells the worksheet windows whose pending text came or went, once the
    // running event is done: a refresh changes the text area several times.
    void CheckPendingText();
    void TellPendingText();

    struct Placed {
        QWidget* control;
        int page;
        int tabIndex;
    };
    std::vector<Placed> placed_;
    bool closed_ = false;
    // textBuffer holds a text kept for theInspectorsRecentRow, an empty one
    // too.
    bool textKept_ = false;
    // The worksheets whose text a question holds, once for each question.
    std::vector<MainWindowModel*> heldFor_;
    // When the text being typed is kept, pending, stored or dropped.
    TextAreaState textArea_;
    // The item whose text a refresh last gave the text area.
    std::weak_ptr<LB_WorksheetItems_Row> textShownFor_;
    QTimer* pendingCheck_ = nullptr;
    // The control that had the palette's keyboard focus when a reset
    // disabled the controls, until a refresh enables it again; and where
    // that reset left the focus.
    QPointer<QWidget> refreshFocus_;
    QPointer<QWidget> resetFocus_;
    TextAreaSpelling* spelling_ = nullptr;

    QTabWidget* TabPanel_Preferences_ = nullptr;
    QFrame* Separator3_ = nullptr;
    QFrame* Separator2_ = nullptr;
    QFrame* Separator1_ = nullptr;
    PopupMenu* PopupMenu_MaxFactor_ = nullptr;
    QLabel* Label_MaxFactor_ = nullptr;
    PopupMenu* PopupMenu_MinFactor_ = nullptr;
    QLabel* Label_MinFactor_ = nullptr;
    PopupMenu* PopupMenu_MaxNumber_ = nullptr;
    QLabel* Label_MaxNumber_ = nullptr;
    PopupMenu* PopupMenu_MinNumber_ = nullptr;
    QLabel* Label_MinNumber_ = nullptr;
    QCheckBox* CheckBox_RemoveTen_ = nullptr;
    QCheckBox* CheckBox_RemoveOne_ = nullptr;
    QCheckBox* CheckBox_RemoveZero_ = nullptr;
    QLabel* Label_Text_ = nullptr;
    PopupMenu* PopupMenu_Operation_ = nullptr;
    QLabel* Label_Operation_ = nullptr;
    PopupMenu* PopupMenu_Mode_ = nullptr;
    QLabel* Label_Mode_ = nullptr;
    QLabel* Label_Type_ = nullptr;
    PopupMenu* PopupMenu_Type_ = nullptr;
    QLabel* Label_LayoutMode_ = nullptr;
    PopupMenu* PopupMenu_LayoutMode_ = nullptr;
    PopupMenu* PopupMenu_Font_ = nullptr;
    PopupMenu* PopupMenu_FontSize_ = nullptr;
    PopupMenu* PopupMenu_TextAlignment_ = nullptr;
    QPushButton* BB_TextColor_ = nullptr;
    QLabel* Label_Font_ = nullptr;
    QLabel* Label_FontSize_ = nullptr;
    QLabel* Label_TextAlignment_ = nullptr;
    QLabel* Label_TextColor_ = nullptr;
    QCheckBox* CheckBox_TextBold_ = nullptr;
    QCheckBox* CheckBox_TextItalic_ = nullptr;
    QCheckBox* CheckBox_TextUnderline_ = nullptr;
    QLabel* Label_SolutionTextColor_ = nullptr;
    QPushButton* BB_SolutionTextColor_ = nullptr;
    TextArea* TextArea_Text_ = nullptr;
    QPushButton* PB_UpdateText_ = nullptr;
};

namespace Globals {
// The open palette, none while it is closed; where it stood and which tab
// it showed when it last closed, for the next one.
extern InspectorWindow* theInspectorWindow;
extern std::int64_t theInspectorWindowX;
extern std::int64_t theInspectorWindowY;
extern std::int64_t theInspectorWindowActiveTab;
}  // namespace Globals
