#pragma once

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/WorksheetDocument.h"
#include "inspector/InspectorHost.h"
#include "layout/PreviewPort.h"
#include "model/MainWindowHooks.h"
#include "model/MainWindowModel.h"
#include "platform/ListBox.h"

class ItemOperations;
class ListBoxView;
class MainToolbar;
class PreviewCanvasWidget;
class PreviewScrollBar;
class PrinterSetup;
class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTimer;
class WorksheetLayout;

// The document window of one worksheet: the item library, the worksheet
// list, the preview with its scroll bar, the buttons below them and the
// toolbar. Its handlers hand every event on to the named operations of the
// worksheet it owns.
class MainWindow : public QMainWindow, public MainWindowHooks, public PreviewPort, public InspectorHost {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The main windows that are open, in the order they opened.
    static const std::vector<MainWindow*>& OpenWindows();
    // The open main window that shows this worksheet; none when closed.
    static MainWindow* FromModel(const MainWindowModel* model);

    MainWindowModel& Model() { return model_; }
    const MainWindowModel& Model() const { return model_; }
    ItemOperations& Operations() { return *operations_; }
    WorksheetLayout& PageLayout() { return *layout_; }
    WorksheetDocument& Document() { return document_; }
    // The worksheet's file, renamed or moved while open, was opened by path:
    // from now on it is saved there, and the title and the window-menu entry
    // name it (WorksheetDocument::FollowRenamedFile).
    void FollowRenamedFile(const std::string& path);
    // The item library's rows: the kinds' shown names, the kind keys as cell tags.
    const ListBox& AvailableItems() const { return availableItems_; }

    // Controls.
    ListBoxView* LB_AvailableItems() const { return LB_AvailableItems_; }
    MainToolbar* MainWindowToolbar() const { return MainWindowToolbar_; }
    ListBoxView* LB_WorksheetItems() const { return LB_WorksheetItems_; }
    PreviewCanvasWidget* PreviewCanvas() const { return PreviewCanvas_; }
    PreviewScrollBar* ScrollBar_PreviewCanvas() const { return ScrollBar_PreviewCanvas_; }
    QPushButton* PB_Duplicate() const { return PB_Duplicate_; }
    QPushButton* PB_Delete() const { return PB_Delete_; }
    QCheckBox* CheckBox_ShowSolution() const { return CheckBox_ShowSolution_; }
    QPushButton* PB_Renew() const { return PB_Renew_; }
    QTimer* Timer1() const { return Timer1_; }
    // Restarted by every resize event; when it fires the size has settled
    // and the worksheet is laid out anew.
    QTimer* ResizeSettledTimer() const { return resizeSettled_; }

    // Shows the window in front of the others and makes it the active one,
    // restored first when it is minimised.
    void BringToFront();

    // The worksheet's title ("Untitled 1", the file's name), shown with a
    // mark while ContentsChanged is set or the palette holds a text typed for
    // one of its items and not yet stored.
    QString Title() const;
    void SetTitle(const QString& title);
    // Whether the palette holds a text typed for one of the worksheet's items
    // and not yet stored.
    bool HasPendingText() const;

    // Shown text of the item library's selected row.
    std::string SelectedAvailableItem;

    // Size of the content area when the window is built, and its limits.
    static constexpr int DesignWidth = 900;
    static constexpr int DesignHeight = 750;
    static constexpr int MinimumWidth = 900;
    static constexpr int MinimumHeight = 620;
    static constexpr int MaximumWidth = 1200;
    static constexpr int MaximumHeight = 1200;
    // How long the size must stay the same before the layout follows it.
    static constexpr int ResizeSettleMilliseconds = 150;

    // The page of a new worksheet, then the first redraw.
    void InitializeDefaultPageSettings();

    // Reads the document at path into this new window and lays it out; on
    // failure leaves the window as it was and adds why to failures, for the
    // caller to show with the document's name. The caller shows the window,
    // then runs CheckDocumentVersion.
    bool WorksheetFile_Open(const std::string& path, std::vector<std::string>& failures);
    // Writes the worksheet into its document, first asking for a place when
    // it has none. Only a completed save clears ContentsChanged. A text
    // pending in the palette is stored first; when it is refused nothing is
    // saved.
    void Save_WorksheetToFile();
    // Asks for a place and writes the worksheet there as its new document;
    // a cancelled or refused choice writes nothing. A pending text is stored
    // first, as for Save.
    void SaveAs_WorksheetToFile();
    // Asks for the place of a new document in the save dialog and returns
    // it; empty when the user cancelled or the file is open in another
    // window, which is refused with a message. The save builds the file.
    std::string CreateNewDocument();
    // Whether another main window holds the file at path.
    bool CheckIfFileAlreadyOpenOnSave(const std::string& path) const;
    // Warns in a message box over this window when the opened document
    // comes from a newer version.
    void CheckDocumentVersion();

    // The paper through the page setup dialog, then a new layout.
    void PageSetup();
    // The content of the chosen pages through the print dialog.
    void Print();
    // The worksheet's title: its document's file name, or "Untitled" and
    // its number while it has no document.
    QString WorksheetTitle() const;
    // The setup text of the last confirmed page setup; empty before one.
    std::string thePrinterSettings;
    // The last confirmed page setup, which Print prints through.
    std::unique_ptr<PrinterSetup> thePageSetup;
    // The page range of the last confirmed print dialog, from 1.
    std::int64_t firstPrintPage = 0;
    std::int64_t lastPrintPage = 0;

    // Opens the inspector palette, or closes it when open.
    static void ToggleInspector();
    // Offers nothing: the toolbar stays shown.
    QMenu* createPopupMenu() override;

    // Control handlers.
    void LB_AvailableItems_Change();
    void LB_AvailableItems_DoubleClick(std::int64_t row);
    // Return or Enter on a row of the item library.
    void LB_AvailableItems_Return(std::int64_t row);
    void MainWindowToolbar_Action(QAction* item);
    void LB_WorksheetItems_DoubleClick(std::int64_t row);
    bool LB_WorksheetItems_DragReorderRows(std::int64_t newPosition);
    void PreviewCanvas_MouseWheel(std::int64_t delta);
    void PreviewCanvas_Open();
    void ScrollBar_PreviewCanvas_ValueChanged();
    void ScrollBar_PreviewCanvas_MouseWheel(std::int64_t delta);
    void PB_Duplicate_Action();
    void PB_Delete_Action();
    void CheckBox_ShowSolution_Action();
    void PB_Renew_Action();
    void Timer1_Action();

    // Window handlers.
    void Event_Open();
    void Event_Close();
    void Event_Activate();
    void Event_Resizing();
    bool Event_CancelClose();
    void Event_Resized();

    void MainWindow_Open();
    void MainWindow_Close();
    // True keeps the window open: a changed worksheet asks whether to save.
    bool MainWindow_CancelClose();
    void MainWindow_Activate();
    void MainWindow_ResizedEvent();
    void ToolBar_Action(QAction* item);
    void LB_AvailableItems_ChangeEvent();
    void UI_Prepare();

    // Item operations' needs.
    void UpdateWorksheet() override;
    void StartReorderTimer() override;
    void ShowMessage(const std::string& text) override;
    void PendingTextChanged() override;
    bool ShowSolutionChecked() const override;
    void Beep() override;
    bool StorePendingText() override;
    bool InspectorOpen() const override;
    void Inspector_GetCurrentVariables() override;
    void Inspector_ResetControls() override;
    void Inspector_PrepareStaticControls() override;
    void Inspector_PrepareDynamicControls() override;
    void Inspector_RememberCurrentVariables() override;

    // The inspector's needs.
    QWidget* Widget() override;
    void GetCurrentVariables() override;
    void RenewTask(std::int64_t row) override;
    void RedrawKeepingScrollPosition() override;

    // The preview, as the layout sees it.
    int CanvasWidth() const override;
    int CanvasHeight() const override;
    void SetCanvasVisible(bool visible) override;
    void InvalidateCanvas() override;
    std::int64_t ScrollMinimum() const override;
    std::int64_t ScrollMaximum() const override;
    void SetScrollMaximum(std::int64_t maximum) override;
    std::int64_t ScrollValue() const override;
    void SetScrollValue(std::int64_t value) override;

signals:
    // After the window's own closing steps.
    void Closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's own title, size and limits.
    void Layout();
    void CreateControls();
    void PlaceControls(int width, int height);
    // Runs save, which writes the worksheet into the file at path, told to
    // keep another program's change to the window's own file; where there
    // is one, asks, and runs save again told to replace it only on Replace.
    // Then SaveFinished.
    void SaveAsking(const std::function<DocumentResult(WorksheetDocument::ChangedElsewhere)>& save,
                    const std::string& path, bool newFile);
    // Whether the user chose to replace the file at path, which another
    // program changed since the window opened or last saved it.
    bool ReplaceChangedFile(const std::string& path);
    // Shows the outcome's messages; after a save into a new file, titles the
    // window and its window-menu entry after the file.
    void SaveFinished(const DocumentResult& result, bool newFile);
    // Titles the window and its window-menu entry after the document's file.
    void ShowFileName();
    // The title's change mark.
    void ShowChangeMark();
    // The steps of WorksheetFile_Open and Print inside their action guard.
    bool OpenAndShow(const std::string& path, std::vector<std::string>& failures);
    void PrintPages();

    MainWindowModel model_;
    WorksheetDocument document_;
    ListBox availableItems_{1};
    ListBox::ListenerId libraryListener_ = 0;
    std::unique_ptr<WorksheetLayout> layout_;
    std::unique_ptr<ItemOperations> operations_;

    QWidget* form_ = nullptr;
    ListBoxView* LB_AvailableItems_ = nullptr;
    MainToolbar* MainWindowToolbar_ = nullptr;
    ListBoxView* LB_WorksheetItems_ = nullptr;
    PreviewCanvasWidget* PreviewCanvas_ = nullptr;
    PreviewScrollBar* ScrollBar_PreviewCanvas_ = nullptr;
    QPushButton* PB_Duplicate_ = nullptr;
    QPushButton* PB_Delete_ = nullptr;
    QCheckBox* CheckBox_ShowSolution_ = nullptr;
    QPushButton* PB_Renew_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QTimer* resizeSettled_ = nullptr;

    bool closed_ = false;
};
