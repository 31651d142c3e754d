#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QHeaderView>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ActionGuard.h"
#include "app/ListBoxModel.h"
#include "app/ListBoxView.h"
#include "app/M_WindowMenu.h"
#include "app/MainMenuBar.h"
#include "app/MainToolbar.h"
#include "app/MessageDialog.h"
#include "app/ModalMessage.h"
#include "app/WindowTitle.h"
#include "document/AppFileTypes.h"
#include "document/ClosePrompt.h"
#include "document/DocumentFields.h"
#include "inspector/InspectorPalette.h"
#include "kinds/KindTable.h"
#include "layout/PagePrinting.h"
#include "layout/PreviewScrolling.h"
#include "layout/WorksheetLayout.h"
#include "layout/qt/PainterPrintGraphics.h"
#include "layout/qt/PreviewCanvasWidget.h"
#include "layout/qt/PreviewScrollBar.h"
#include "layout/qt/PrinterSetup.h"
#include "model/Debug.h"
#include "model/Globals.h"
#include "model/ItemOperations.h"
#include "model/String_Constants.h"
#include "platform/qt/InstalledFonts.h"
#include "platform/qt/ModalDialogs.h"

namespace {

int ToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

QString Qs(const std::string& text)
{
    return QString::fromStdString(text);
}

std::vector<MainWindow*>& Registry()
{
    static std::vector<MainWindow*> windows;
    return windows;
}

void Unregister(MainWindow* window)
{
    auto& windows = Registry();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

}  // namespace

const std::vector<MainWindow*>& MainWindow::OpenWindows()
{
    return Registry();
}

MainWindow* MainWindow::FromModel(const MainWindowModel* model)
{
    if (!model) return nullptr;
    for (MainWindow* window : Registry())
        if (&window->Model() == model) return window;
    return nullptr;
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    Registry().push_back(this);
    StartHosting(model_);
    layout_ = std::make_unique<WorksheetLayout>(model_, *this, ItemKinds::Rendering);
    CreateControls();
    MainMenuBar::ShowIn(*this);
    // After the menu bar and the toolbar, which take their share of the window.
    Layout();
    // The title shows whether the worksheet has unsaved changes.
    model_.ContentsChanged.OnChange = [this](bool) { ShowChangeMark(); };
    operations_ = std::make_unique<ItemOperations>(model_, *this, ItemKinds::Operations);
    PreviewCanvas_Open();
    Event_Open();
}

MainWindow::~MainWindow()
{
    // A window destroyed without closing leaves no trace in the globals either.
    if (!closed_) MainWindow_Close();
    Unregister(this);
    operations_.reset();
    availableItems_.RemoveSelectionListener(libraryListener_);
    // The views let go of the lists while these still exist.
    delete form_;
    form_ = nullptr;
    layout_.reset();
}

void MainWindow::CreateControls()
{
    form_ = new QWidget(this);
    form_->setMinimumSize(MinimumWidth, MinimumHeight);
    form_->setMaximumSize(MaximumWidth, MaximumHeight);
    setCentralWidget(form_);

    LB_AvailableItems_ = new ListBoxView(availableItems_, form_);
    LB_AvailableItems_->setObjectName(QStringLiteral("LB_AvailableItems"));
    LB_AvailableItems_->setSelectionMode(QAbstractItemView::SingleSelection);
    LB_AvailableItems_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LB_AvailableItems_->horizontalHeader()->setStretchLastSection(true);

    MainWindowToolbar_ = new MainToolbar(this);
    addToolBar(Qt::TopToolBarArea, MainWindowToolbar_);

    LB_WorksheetItems_ = new ListBoxView(model_.LB_WorksheetItems, form_);
    LB_WorksheetItems_->setObjectName(QStringLiteral("LB_WorksheetItems"));
    LB_WorksheetItems_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    PreviewCanvas_ = new PreviewCanvasWidget(model_, form_);
    PreviewCanvas_->setObjectName(QStringLiteral("PreviewCanvas"));

    ScrollBar_PreviewCanvas_ = new PreviewScrollBar(form_);
    ScrollBar_PreviewCanvas_->setObjectName(QStringLiteral("ScrollBar_PreviewCanvas"));
    ScrollBar_PreviewCanvas_->setRange(0, 1000);
    ScrollBar_PreviewCanvas_->setValue(0);
    ScrollBar_PreviewCanvas_->setSingleStep(1);
    ScrollBar_PreviewCanvas_->setPageStep(20);
    ScrollBar_PreviewCanvas_->setTracking(true);

    PB_Duplicate_ = new QPushButton(Qs(String_Constants::LclString_Duplicate()), form_);
    PB_Duplicate_->setObjectName(QStringLiteral("PB_Duplicate"));
    PB_Delete_ = new QPushButton(Qs(String_Constants::LclString_Delete()), form_);
    PB_Delete_->setObjectName(QStringLiteral("PB_Delete"));
    CheckBox_ShowSolution_ = new QCheckBox(Qs(String_Constants::LclString_ShowSolution()), form_);
    CheckBox_ShowSolution_->setObjectName(QStringLiteral("CheckBox_ShowSolution"));
    PB_Renew_ = new QPushButton(Qs(String_Constants::LclString_Refresh()), form_);
    PB_Renew_->setObjectName(QStringLiteral("PB_Renew"));
    for (QPushButton* button : {PB_Duplicate_, PB_Delete_, PB_Renew_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setSingleShot(true);
    Timer1_->setInterval(250);

    // Live resizing is off: while the edge is dragged the controls follow at
    // once, and the layout waits until the size has settled.
    resizeSettled_ = new QTimer(this);
    resizeSettled_->setSingleShot(true);
    resizeSettled_->setInterval(ResizeSettleMilliseconds);

    libraryListener_ = availableItems_.AddSelectionListener([this] { LB_AvailableItems_Change(); });
    connect(LB_AvailableItems_, &ListBoxView::RowDoubleClicked, this,
            [this](qint64 row) { LB_AvailableItems_DoubleClick(row); });
    connect(MainWindowToolbar_, &QToolBar::actionTriggered, this, &MainWindow::MainWindowToolbar_Action);
    connect(LB_WorksheetItems_, &ListBoxView::RowDoubleClicked, this,
            [this](qint64 row) { LB_WorksheetItems_DoubleClick(row); });
    LB_WorksheetItems_->Model().OnDragReorderRows = [this](std::int64_t before) {
        return LB_WorksheetItems_DragReorderRows(before);
    };
    PreviewCanvas_->ScrollValue = [this] { return ScrollValue(); };
    connect(PreviewCanvas_, &PreviewCanvasWidget::WheelMoved, this,
            [this](qint64 units) { PreviewCanvas_MouseWheel(units); });
    connect(ScrollBar_PreviewCanvas_, &QScrollBar::valueChanged, this,
            [this] { ScrollBar_PreviewCanvas_ValueChanged(); });
    connect(ScrollBar_PreviewCanvas_, &PreviewScrollBar::WheelMoved, this,
            [this](qint64 units) { ScrollBar_PreviewCanvas_MouseWheel(units); });
    connect(PB_Duplicate_, &QPushButton::clicked, this, [this] { PB_Duplicate_Action(); });
    connect(PB_Delete_, &QPushButton::clicked, this, [this] { PB_Delete_Action(); });
    connect(CheckBox_ShowSolution_, &QCheckBox::toggled, this, [this] { CheckBox_ShowSolution_Action(); });
    connect(PB_Renew_, &QPushButton::clicked, this, [this] { PB_Renew_Action(); });
    connect(Timer1_, &QTimer::timeout, this, [this] { Timer1_Action(); });
    connect(resizeSettled_, &QTimer::timeout, this, [this] { Event_Resized(); });

    // Tab goes through the controls in the order of the form; the preview and
    // its scroll bar take no focus.
    const std::vector<QWidget*> tabOrder = {LB_AvailableItems_,
                                            MainWindowToolbar_->widgetForAction(MainWindowToolbar_->ToolItem_Save),
                                            MainWindowToolbar_->widgetForAction(MainWindowToolbar_->ToolItem_Print),
                                            MainWindowToolbar_->widgetForAction(MainWindowToolbar_->ToolItem_Inspector),
                                            LB_WorksheetItems_,
                                            PB_Duplicate_,
                                            PB_Delete_,
                                            CheckBox_ShowSolution_,
                                            PB_Renew_};
    for (std::size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    PlaceControls(DesignWidth, DesignHeight);
    form_->installEventFilter(this);
}

void MainWindow::Layout()
{
    SetTitle(QStringLiteral("Kalvon"));
    // The stored sizes are those of the content area; the menu bar and the
    // toolbar above it come on top, so the window's own limits leave no
    // dead band beside the form.
    const int bars = layout()->totalMinimumSize().height() - MinimumHeight;
    setMinimumSize(MinimumWidth, MinimumHeight + bars);
    setMaximumSize(MaximumWidth, MaximumHeight + bars);
    resize(DesignWidth, DesignHeight + bars);
}

void MainWindow::PlaceControls(int width, int height)
{
    // Each control keeps its distance to the edges it is anchored to.
    LB_AvailableItems_->setGeometry(0, 0, 280, 400);
    LB_WorksheetItems_->setGeometry(0, 412, 280, height - 464);
    PreviewCanvas_->setGeometry(292, 0, width - 310, height - 52);
    ScrollBar_PreviewCanvas_->setGeometry(width - 16, 0, 15, height - 52);
    PB_Duplicate_->setGeometry(20, height - 40, 100, 20);
    PB_Delete_->setGeometry(132, height - 40, 100, 20);
    CheckBox_ShowSolution_->setGeometry(292, height - 40, 300, 20);
    PB_Renew_->setGeometry(width - 120, height - 40, 100, 20);
}

void MainWindow::UI_Prepare()
{
    Debug::Log("MainWindow.UI_Prepare");
    ListBoxModel& library = LB_AvailableItems_->Model();
    library.SetHeading(0, Qs(String_Constants::LclString_ItemLibrary()));
    // Every kind in the table's order, whatever the language.
    for (const ItemKinds::Kind& kind : ItemKinds::All()) {
        availableItems_.AddRow(kind.ShownName(""));
        availableItems_.SetCellTag(availableItems_.LastIndex(), 0, std::string(kind.Key));
    }

    ListBoxModel& worksheet = LB_WorksheetItems_->Model();
    // Fixed headings, the same in every language; only "Nr." and "Item" show.
    constexpr auto headings = DocumentFields::WorksheetHeadings();
    for (int column = 0; column < MainWindowModel::WorksheetColumns; ++column) {
        const std::string_view heading = headings[static_cast<std::size_t>(column)];
        worksheet.SetHeading(column, QString::fromLatin1(heading.data(), static_cast<qsizetype>(heading.size())));
    }
    QHeaderView* header = LB_WorksheetItems_->horizontalHeader();
    header->setStretchLastSection(false);
    LB_WorksheetItems_->setColumnHidden(MainWindowModel::ColumnID, true);
    header->setSectionResizeMode(MainWindowModel::ColumnNr, QHeaderView::Fixed);
    header->resizeSection(MainWindowModel::ColumnNr, 32);
    header->setSectionResizeMode(MainWindowModel::ColumnItem, QHeaderView::Stretch);
    for (int column = 3; column < MainWindowModel::WorksheetColumns; ++column)
        LB_WorksheetItems_->setColumnHidden(column, true);

    worksheet.SetDragReorder(true);
    LB_WorksheetItems_->setDragEnabled(true);
    LB_WorksheetItems_->setAcceptDrops(true);
    LB_WorksheetItems_->setDropIndicatorShown(true);
    LB_WorksheetItems_->setDragDropOverwriteMode(false);
    LB_WorksheetItems_->setDragDropMode(QAbstractItemView::InternalMove);
    LB_WorksheetItems_->setDefaultDropAction(Qt::MoveAction);
}

void MainWindow::InitializeDefaultPageSettings()
{
    layout_->InitializeDefaultPageSettings();
}

// Control handlers.

void MainWindow::LB_AvailableItems_Change()
{
    LB_AvailableItems_ChangeEvent();
}

void MainWindow::LB_AvailableItems_ChangeEvent()
{
    SelectedAvailableItem = availableItems_.Cell(availableItems_.ListIndex(), 0);
}

void MainWindow::LB_AvailableItems_DoubleClick(std::int64_t row)
{
    operations_->LB_AvailableItems_DoubleClickEvent(availableItems_, row);
}

void MainWindow::MainWindowToolbar_Action(QAction* item)
{
    ToolBar_Action(item);
}

void MainWindow::LB_WorksheetItems_DoubleClick(std::int64_t row)
{
    operations_->LB_WorksheetItems_DoubleClickEvent(row);
}

bool MainWindow::LB_WorksheetItems_DragReorderRows(std::int64_t)
{
    operations_->LB_WorksheetItems_DragReorderRowsEvent();
    // The list moves the rows itself.
    return false;
}

void MainWindow::PreviewCanvas_MouseWheel(std::int64_t delta)
{
    PreviewScrolling::PreviewCanvas_MouseWheel(model_, *this, layout_->ScrollingFactor, delta);
}

void MainWindow::PreviewCanvas_Open()
{
    PreviewScrolling::PreviewCanvas_Open(*this, DesignHeight, layout_->CurrentYScrollPosition);
}

void MainWindow::ScrollBar_PreviewCanvas_ValueChanged()
{
    layout_->ScrollBar_PreviewCanvas_ValueChanged();
}

void MainWindow::ScrollBar_PreviewCanvas_MouseWheel(std::int64_t delta)
{
    PreviewScrolling::ScrollBar_PreviewCanvas_MouseWheel(model_, *this, layout_->ScrollingFactor, delta);
}

void MainWindow::PB_Duplicate_Action()
{
    operations_->Duplicate_SelectedItem();
}

void MainWindow::PB_Delete_Action()
{
    operations_->Delete_SelectedItems();
}

void MainWindow::CheckBox_ShowSolution_Action()
{
    operations_->ShowSolution();
}

void MainWindow::PB_Renew_Action()
{
    ActionGuard::Run(this, [this] { operations_->PB_Renew_Pushed(); });
}

void MainWindow::Timer1_Action()
{
    operations_->TimerAction();
}

// Window handlers.

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) Event_Activate();
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (closed_) {
        event->accept();
        return;
    }
    if (Event_CancelClose()) {
        event->ignore();
        return;
    }
    Event_Close();
    event->accept();
}

QMenu* MainWindow::createPopupMenu()
{
    return nullptr;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == form_ && event->type() == QEvent::Resize) {
        Event_Resizing();
        PlaceControls(form_->width(), form_->height());
        resizeSettled_->start();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::Event_Open()
{
    MainWindow_Open();
}

void MainWindow::Event_Close()
{
    MainWindow_Close();
}

void MainWindow::Event_Activate()
{
    MainWindow_Activate();
}

void MainWindow::Event_Resizing()
{
    model_.PauseRedrawing = true;
}

bool MainWindow::Event_CancelClose()
{
    return MainWindow_CancelClose();
}

void MainWindow::Event_Resized()
{
    MainWindow_ResizedEvent();
}

void MainWindow::MainWindow_Open()
{
    Debug::Log("MainWindow.MainWindow_Open");
    Globals::theCurrentMainWindow = &model_;
    Globals::theCurrentMainWindowCount += 1;
    SetTitle(Qs(String_Constants::LclString_Untitled()) + QLatin1Char(' ') +
             QString::number(Globals::theCurrentMainWindowCount));

    model_.FontList_Generate(InstalledFonts::Families());
    document_.InitializeArrays();
    UI_Prepare();
}

void MainWindow::MainWindow_Close()
{
    Debug::Log("MainWindow.MainWindow_Close");
    M_WindowMenu::RemoveWindowFromMenu(MainMenuBar::Instance(), QStringLiteral("WindowMenu"), this);
    Globals::theCurrentMainWindowCount -= 1;
    resizeSettled_->stop();
    // Another window in front stays the current one.
    Globals::ForgetMainWindow(&model_);
    if (InspectorPalette* inspector = InspectorPalette::Current()) inspector->ForgetMainWindow(&model_);
    closed_ = true;
    Unregister(this);
    StopHosting();
    emit Closed();
}

void MainWindow::MainWindow_Activate()
{
    Debug::Log("MainWindow.MainWindow_Activate");
    Globals::theCurrentMainWindow = &model_;
    InspectorPalette* inspector = InspectorPalette::Current();
    if (!inspector) return;
    inspector->FloatAbove(this);
    const ListBox& list = model_.LB_WorksheetItems;
    Inspector_GetCurrentVariables();
    Inspector_ResetControls();
    if (list.ListIndex() >= 0 && list.SelCount() == 1) {
        Inspector_PrepareStaticControls();
        Inspector_PrepareDynamicControls();
    }
}

void MainWindow::MainWindow_ResizedEvent()
{
    if (!layout_->CheckVariables()) return;
    SetCanvasVisible(false);
    layout_->UpdateWorksheet();
    SetCanvasVisible(true);
}

void MainWindow::ToolBar_Action(QAction* item)
{
    if (!item) return;
    const QString name = item->objectName();
    if (name == QLatin1String("ToolItem_Save")) Save_WorksheetToFile();
    if (name == QLatin1String("ToolItem_Print")) Print();
    if (name == QLatin1String("ToolItem_Inspector")) ToggleInspector();
}

bool MainWindow::MainWindow_CancelClose()
{
    const auto ask = [this] {
        // The user sees which worksheet the question is about, also when
        // quitting with it minimised or behind others.
        BringToFront();
        MessageDialog prompt;
        prompt.Title = Title().toStdString();
        prompt.Icon = 1;
        prompt.ActionButtonCaption = String_Constants::LclString_Save();
        prompt.AlternateActionButtonVisible = true;
        prompt.AlternateActionButtonCaption = String_Constants::LclString_DoNotSave();
        prompt.CancelButtonVisible = true;
        prompt.Message = String_Constants::LclString_DoYouWantToSave();
        prompt.Explanation = String_Constants::LclString_YourChangesWillBeLost();
        switch (prompt.ShowModalWithin(this)) {
        case MessageDialog::Button::Action: return ClosePrompt::Answer::Save;
        case MessageDialog::Button::AlternateAction: return ClosePrompt::Answer::DontSave;
        case MessageDialog::Button::Cancel: break;
        }
        return ClosePrompt::Answer::Cancel;
    };
    return ClosePrompt::MainWindow_CancelClose(
        model_, [this] { return HasPendingText(); }, ask, [this] { Save_WorksheetToFile(); });
}

bool MainWindow::HasPendingText() const
{
    const InspectorPalette* inspector = InspectorPalette::Current();
    return inspector && inspector->HasPendingText(model_);
}

bool MainWindow::StorePendingText()
{
    InspectorPalette* inspector = InspectorPalette::Current();
    return !inspector || inspector->StorePendingText(model_);
}

void MainWindow::ShowChangeMark()
{
    setWindowModified(model_.ContentsChanged || HasPendingText());
}

void MainWindow::PendingTextChanged()
{
    ShowChangeMark();
}

void MainWindow::Save_WorksheetToFile()
{
    if (!StorePendingText()) return;
    if (document_.HasFile()) {
        ActionGuard::Run(this, [this] { SaveFinished(document_.Save_WorksheetToFile(model_), false); });
        return;
    }
    Debug::Log("MainWindow.Save_WorksheetToFile: theWorksheetDB = nil");
    const std::string path = CreateNewDocument();
    if (path.empty()) {
        Debug::Log("MainWindow.Save_WorksheetToFile: theWorksheetDB = nil");
        return;
    }
    ActionGuard::Run(this, [this, &path] { SaveFinished(document_.SaveAs_WorksheetToFile(model_, path), true); });
}

void MainWindow::SaveAs_WorksheetToFile()
{
    if (!StorePendingText()) return;
    const std::string path = CreateNewDocument();
    if (path.empty()) {
        Debug::Log("MainWindow.SaveAs_WorksheetToFile: theWorksheetDB = nil");
        return;
    }
    ActionGuard::Run(this, [this, &path] { SaveFinished(document_.SaveAs_WorksheetToFile(model_, path), true); });
}

std::string MainWindow::CreateNewDocument()
{
    Debug::Log("MainWindow.CreateNewDocument");
    const QString title = Qs(String_Constants::LclString_SaveAs());
    const QString filter = QString::fromStdString(AppFileTypes::KalvonFileKLVN().Filter());
    const QString chosen = ModalDialogs::GetSaveFileName(
        this, title, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), Title(), filter);
    if (chosen.isEmpty()) return {};
    std::string path = QFile::encodeName(chosen).toStdString();
    if (CheckIfFileAlreadyOpenOnSave(path)) {
        MessageDialog refusal;
        refusal.Icon = 1;
        refusal.ActionButtonCaption = String_Constants::OK;
        refusal.Message = String_Constants::LclString_UnableToSaveFile();
        refusal.Explanation = String_Constants::LclString_ItSeemTheFileIsAlreadOpen();
        refusal.ShowModalWithin(this);
        return {};
    }
    return path;
}

void MainWindow::BringToFront()
{
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

QString MainWindow::Title() const
{
    return WindowTitle::WithoutModifiedMark(windowTitle());
}

void MainWindow::SetTitle(const QString& title)
{
    setWindowTitle(WindowTitle::WithModifiedMark(title));
}

bool MainWindow::CheckIfFileAlreadyOpenOnSave(const std::string& path) const
{
    std::vector<const WorksheetDocument*> documents;
    for (const MainWindow* window : OpenWindows()) documents.push_back(&window->document_);
    return document_.CheckIfFileAlreadyOpenOnSave(path, documents);
}

void MainWindow::SaveFinished(const DocumentResult& result, bool newFile)
{
    for (const std::string& message : result.messages) ShowMessage(message);
    if (!result.ok || !newFile) return;
    SetTitle(Qs(document_.theWorksheetDBFileName));
    MainMenuBar& bar = MainMenuBar::Instance();
    M_WindowMenu::UpdateMenuItemTextInMenu(bar, QStringLiteral("WindowMenu"), this);
    M_WindowMenu::CheckActiveWindowInMenu(bar, QStringLiteral("WindowMenu"), this);
}

void MainWindow::ToggleInspector()
{
    InspectorPalette::Toggle();
    // The palette has no menu bar; the menus' keys work there all the same.
    if (auto* palette = dynamic_cast<QWidget*>(InspectorPalette::Current())) MainMenuBar::CommandsIn(*palette);
}

bool MainWindow::WorksheetFile_Open(const std::string& path, std::vector<std::string>* failures)
{
    bool opened = false;
    const auto open = [&] { opened = OpenAndShow(path, failures); };
    if (!failures) {
        ActionGuard::Run(this, open);
        return opened;
    }
    std::string failure;
    if (!ActionGuard::Run(open, failure)) failures->push_back(failure);
    return opened;
}

bool MainWindow::OpenAndShow(const std::string& path, std::vector<std::string>* failures)
{
    const DocumentResult result = document_.WorksheetFile_Open(path, model_);
    if (!result.ok && failures) {
        failures->insert(failures->end(), result.messages.begin(), result.messages.end());
        return false;
    }
    if (result.ok) {
        SetTitle(Qs(document_.theWorksheetDBFileName));
        // The stored display, without marking the worksheet changed.
        const QSignalBlocker blocker(CheckBox_ShowSolution_);
        CheckBox_ShowSolution_->setChecked(model_.ShowTaskSolution);
    }
    for (const std::string& message : result.messages) ShowMessage(message);
    if (!result.ok) return false;
    layout_->UpdateWorksheet();
    if (model_.LB_WorksheetItems.ListCount() > 0) model_.LB_WorksheetItems.SetListIndex(0);
    CheckDocumentVersion();
    return true;
}

void MainWindow::CheckDocumentVersion()
{
    Debug::Log("MainWindow.CheckDocumentVersion");
    if (document_.CheckDocumentVersion()) ShowMessage(String_Constants::LclString_NewerDocumentVersionWarning());
}

void MainWindow::PageSetup()
{
    auto setup = std::make_unique<PrinterSetup>();
    model_.PauseRedrawing = false;
    if (!thePrinterSettings.empty()) setup->SetSetupString(thePrinterSettings);
    else setup->SetLandscape(model_.wsPagesetupLandscape);
    // A cancel keeps the last confirmed setup, so that Print still has one.
    if (!ModalDialogs::PageSetup(this, setup->Printer())) return;

    thePrinterSettings = setup->SetupString();
    model_.AspectRatio = static_cast<double>(setup->PageWidth()) / setup->PageHeight();
    model_.realContentWidth = setup->Width();
    model_.realContentHeight = setup->Height();
    model_.realContentMarginLeft = setup->PageLeft();
    model_.realContentMarginTop = setup->PageTop();
    model_.realPageWidth = setup->PageWidth();
    model_.realPageHeight = setup->PageHeight();
    model_.wsPagesetupLandscape = model_.AspectRatio >= 1;
    thePageSetup = std::move(setup);
    layout_->UpdateWorksheet();
    model_.ContentsChanged = true;
}

void MainWindow::Print()
{
    ActionGuard::Run(this, [this] { PrintPages(); });
}

void MainWindow::PrintPages()
{
    Debug::Log("MainWindow.Print");
    if (thePrinterSettings.empty()) PageSetup();
    if (!thePageSetup) return;

    // The job and a PDF printed to a file carry the worksheet's name.
    const QString title = WorksheetTitle();
    thePageSetup->NameJob(title, PrinterSetup::DefaultOutputFile(Qs(document_.theWorksheetDBFilePath), title));
    QPrinter& printer = thePageSetup->Printer();
    const auto pageCount = static_cast<std::int64_t>(model_.PagesArray.size());
    if (!ModalDialogs::Print(this, printer, pageCount)) {
        Debug::Log("MainWindow.Print: PrintGraphics = nil.");
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        Debug::Log("MainWindow.Print: the printer did not open.");
        return;
    }
    const QPageRanges ranges = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
    PainterPrintGraphics graphics(painter, printer.resolution() / 72.0, ranges, std::max<std::int64_t>(pageCount, 1),
                                  [&printer] { printer.newPage(); });
    firstPrintPage = graphics.FirstPage();
    lastPrintPage = graphics.LastPage();
    PagePrinting::PrintPages(model_.PagesArray, graphics);
    painter.end();
}

QString MainWindow::WorksheetTitle() const
{
    if (document_.HasFile()) return Qs(document_.theWorksheetDBFileName);
    return Title();
}

// Item operations' needs.

void MainWindow::UpdateWorksheet()
{
    layout_->UpdateWorksheet();
}

void MainWindow::StartReorderTimer()
{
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
    ActionGuard::Run(this, [this, row] { operations_->RenewTask(row); });
}

void MainWindow::RedrawKeepingScrollPosition()
{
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
    ScrollBar_PreviewCanvas_->setMaximum(std::max(minimum, ToInt(maximum)));
}

std::int64_t MainWindow::ScrollValue() const
{
    return ScrollBar_PreviewCanvas_->value();
}

void MainWindow::SetScrollValue(std::int64_t value)
{
    ScrollBar_PreviewCanvas_->setValue(ToInt(value));
}
