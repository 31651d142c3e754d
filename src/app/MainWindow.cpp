/*
 * Builds the document window of one worksheet and keeps a global registry of the open windows. The
 * constructor registers the window, hosts its model, builds the layout and the controls, puts the
 * menus into the window's bar, sizes the window and only then creates the item operations and runs
 * the open handlers. CreateControls places every control at fixed offsets from the form's edges
 * and wires each signal to the named handler for it. The destructor runs the closing steps if they
 * have not run, leaves the registry and takes apart the operations, the library listener, the
 * views and the layout in that order.
 */
#include "app/MainWindow.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <string_view>
#include <vector>

#include "app/ListBoxModel.h"
#include "app/ListBoxView.h"
#include "app/MainMenuBar.h"
#include "app/MainToolbar.h"
#include "app/MainWindowDetail.h"
#include "document/DocumentFields.h"
#include "kinds/KindTable.h"
#include "layout/WorksheetLayout.h"
#include "layout/qt/PreviewCanvasWidget.h"
#include "layout/qt/PreviewScrollBar.h"
#include "layout/qt/PrinterSetup.h"
#include "model/Debug.h"
#include "model/ItemOperations.h"
#include "model/String_Constants.h"

using MainWindowDetail::Qs;
using MainWindowDetail::Registry;
using MainWindowDetail::Unregister;

// The constructor appends each new window, so the list is in opening order.
const std::vector<MainWindow*>& MainWindow::OpenWindows()
{
    return Registry();
}

// Compares model addresses one window at a time; a null model or one no open window holds gives
// null.
MainWindow* MainWindow::FromModel(const MainWindowModel* model)
{
    if (!model) return nullptr;
    for (MainWindow* window : Registry())
        if (&window->Model() == model) return window;
    return nullptr;
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    // Registered first, so OpenWindows and FromModel list the window during the rest of its
    // construction.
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
    // After this, OpenWindows and FromModel no longer return the window as it is taken apart.
    Unregister(this);
    operations_.reset();
    // The listener's lambda captures this; removing it keeps a later change to availableItems_
    // from calling a handler on a destroyed window.
    availableItems_.RemoveSelectionListener(libraryListener_);
    // The views let go of the lists while these still exist.
    delete form_;
    form_ = nullptr;
    layout_.reset();
}

void MainWindow::CreateControls()
{
    // Every control except the toolbar is a child of form_, the central widget, whose size stays
    // within the content-area limits.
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
    // The scroll bar starts at 0 of 0 to 1000; the layout can reset the maximum through
    // SetScrollMaximum.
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
    // Single shot: it fires once, 250 ms after each start.
    Timer1_->setSingleShot(true);
    Timer1_->setInterval(250);

    // Live resizing is off: while the edge is dragged the controls follow at
    // once, and the layout waits until the size has settled.
    resizeSettled_ = new QTimer(this);
    resizeSettled_->setSingleShot(true);
    resizeSettled_->setInterval(ResizeSettleMilliseconds);

    // The id is kept so the destructor can remove this listener again.
    libraryListener_ = availableItems_.AddSelectionListener([this] { LB_AvailableItems_Change(); });
    connect(LB_AvailableItems_, &ListBoxView::RowDoubleClicked, this,
            [this](qint64 row) { LB_AvailableItems_DoubleClick(row); });
    connect(LB_AvailableItems_, &ListBoxView::RowChosen, this, [this](qint64 row) { LB_AvailableItems_Return(row); });
    connect(MainWindowToolbar_, &QToolBar::actionTriggered, this, &MainWindow::MainWindowToolbar_Action);
    connect(LB_WorksheetItems_, &ListBoxView::RowDoubleClicked, this,
            [this](qint64 row) { LB_WorksheetItems_DoubleClick(row); });
    LB_WorksheetItems_->Model().OnDragReorderRows = [this](std::int64_t before) {
        return LB_WorksheetItems_DragReorderRows(before);
    };
    // The canvas asks the window for the scroll position instead of holding the scroll bar itself.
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
    // Each pair links a control to the next one: with nine controls, eight calls, from the library
    // to Save, from Save to Print, and on to Renew.
    for (std::size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // The first placement uses the design size of 900 by 750.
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

// At 900 by 750 the worksheet list is 286 high from y 412, the preview is 590 by 698 from x 292,
// the scroll bar sits at x 884, the buttons sit at y 710 and Renew at x 780.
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
        // The kind's key goes into the cell tag of column 0, so a row's kind can be found without
        // going by its shown name.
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
    // Nr keeps a fixed width of 32 px while Item takes the rest of the row.
    header->resizeSection(MainWindowModel::ColumnNr, 32);
    header->setSectionResizeMode(MainWindowModel::ColumnItem, QHeaderView::Stretch);
    for (int column = 3; column < MainWindowModel::WorksheetColumns; ++column)
        LB_WorksheetItems_->setColumnHidden(column, true);

    // Reordering is switched on in the model and in the view; InternalMove with MoveAction and no
    // overwrite moves a dropped row between rows instead of copying it or replacing one.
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
    // Handed on to the layout, which holds the page settings.
    layout_->InitializeDefaultPageSettings();
}
