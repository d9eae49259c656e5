/*
 * Builds the main window and brings the program up. The constructor sets up the form, its icons
 * and the first connections, then IninAllInfo runs the start-up steps in an order they depend on:
 * the user record, whose type decides which actions show, then theme and start values, UDP
 * channels, scene, action connections and timers, and finally the score engine and local data.
 * Later steps use what earlier ones leave in members such as m_userInfo and m_pScene. The
 * destructor waits for threads before the members are destroyed.
 */
#include "tessaran/shell/MainWindow.h"
#include "ui_DevicePreviewPage.h"
#include "ui_MainWindow.h"
#include "ui_ProtocolPage.h"
#include "ui_ScenePreviewPage.h"
#include "ui_UsersPage.h"

#include "tessaran/archive/DataOperate.h"
#include "tessaran/archive/MirrorDlg.h"
#include "common/widgets/MessageBoxSeam.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/score/ReportThread.h"
#include "tessaran/shell/ProcessThread.h"
#include "tessaran/shell/Clock.h"
#include "tessaran/shell/FormIcons.h"
#include "tessaran/shell/IntValueFile.h"
#include "tessaran/shell/MainWindowShared.h"
#include "tessaran/shell/ShellLog.h"
#include "tessaran/shell/UploadThread.h"

#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QSettings>
#include <QTableView>
#include <QTimer>

// At global scope: the macro declares the resource's global init function.
static void InitResources()
{
    // Registers the compiled-in resource explicitly, which Qt requires when the resource is linked
    // from a static library.
    Q_INIT_RESOURCE(tessaran_shell);
}

namespace tessaran {

using namespace MainWindowShared;

namespace {

// Used as it stands for horizontal bars. VerticalScrollBarStyle searches it for "height:10px;", so
// that piece has to keep its exact spelling.
const QString HorizontalScrollBarStyle = QStringLiteral(
    "QScrollBar{background:transparent; height:10px;}QScrollBar::handle{background:lightgray; border:2px "
    "solid transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}QScrollBar::sub-line{"
    "background:transparent;}QScrollBar::add-line{background:transparent;}");

// Derives the vertical sheet by exchanging the bar's height for a width; the handle and line rules
// serve both directions.
QString VerticalScrollBarStyle()
{
    QString style = HorizontalScrollBarStyle;
    return style.replace(QStringLiteral("height:10px;"), QStringLiteral("width: 10px;"));
}

} // namespace

MainWindow::MainWindow(const QString &userId, QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
    , m_deviceBatch(QStringLiteral("deviceInfo"))
    , m_lineBatch(QStringLiteral("lineInfo"))
    , m_pDataOperate(DataOperate::GetInstance())
{
    // Created before setupUi so that the pictures are decoded while the form is being built.
    FormIcons icons;
    // Comes ahead of the style sheet and the form so that the resource is registered before either
    // is loaded.
    InitResources();
    ApplyStartStyleSheet();
    ui->setupUi(this);
    // Finds the objects by name, so it works only once setupUi has created them.
    icons.Apply(this);
    // Connected before IninAllInfo, so the slider and page changes made in InitTheme already reach
    // their handlers.
    ConnectFormSlots();
    // Has to be stored before IninAllInfo, whose first step looks the user up by it.
    m_userId = userId;
    setWindowTitle(QStringLiteral("Q_V"));
    MsgboxExitOnTimer(1000, tr("温馨提示"), tr("加载云数据，请耐心等待..."));
    IninAllInfo();
}

MainWindow::~MainWindow()
{
    if (m_pRouteAnimation)
        delete m_pRouteAnimation.data();
    // Destroying a QThread that still runs ends the program, so each one is waited for. Closing
    // the window can therefore take as long as the slowest running thread; the pointers are tested
    // because those threads may not exist.
    m_checkNet.wait();
    if (m_pProcessThread)
        m_pProcessThread->wait();
    if (m_pReportThread)
        m_pReportThread->wait();
    if (m_pUploadThread)
        m_pUploadThread->wait();
}

// Start-up ----------------------------------------------------------------------------

void MainWindow::IninAllInfo()
{
    LoadUserInfo();
    InitTheme();
    // The device preview page is built at start: its fixed picture sets the window's minimum size.
    DevicePreviewUi();
    // Follows InitTheme, which resets both batch ids; the batches answering the announcement sent
    // here are then counted from a clean start.
    InitChannels();
    StartProtocolThread();
    InitStatusDock();
    InitScene();
    // Needs m_pScene from InitScene, because it connects to the scene's SwitchControl signal.
    InitActions();
    StyleViewScrollBars();
    InitStatusBar();
    StartTimeCounters();
    // Hidden first, then shown again for users of a type other than 2. The archive check below has
    // the last word: a type 0 user without access to the folder ends with the action hidden.
    ui->m_exportScoreAction->setVisible(false);
    if (m_userInfo.user_type != 2) {
        UpdateAllInfo();
        ui->m_exportScoreAction->setVisible(true);
    }
    if (!m_pDataOperate->CheckPathAccess(m_pDataOperate->ArchiveFolder())) {
        ui->m_dataOperateAction->setVisible(false);
        ui->m_exportReportAction->setVisible(false);
        ui->m_exportScoreAction->setVisible(false);
    }
    const QSettings settings(ModConfig, QSettings::IniFormat);
    // A missing file or key counts as false, so the report action appears only when the setting
    // turns it on.
    if (!settings.value(QStringLiteral("ReportShow/Flag"), false).toBool()) {
        ui->m_pReportAction->setEnabled(false);
        ui->m_pReportAction->setVisible(false);
    }
    InitScoreEngine();
    InitLocalData();
    // Connected after InitLocalData, so a SendUDP or ClearCache emitted during the loading does
    // not reach the window or the scene.
    connect(m_pDataOperate, &DataOperate::SendUDP, this, &MainWindow::SendUDPInfo);
    connect(m_pDataOperate, &DataOperate::ClearCache, m_pScene, &GraphicsScene::ClearAllDevice);
    connect(ui->m_exportReportAction, &QAction::triggered, this, &MainWindow::ExportReport);
    connect(ui->m_exportScoreAction, &QAction::triggered, this, &MainWindow::ExportScore);
}

// An unknown user or type only brings up a message; start-up continues with the record as
// returned, so later steps must cope with an empty one.
void MainWindow::LoadUserInfo()
{
    m_userInfo = DataBaseOperation::GetInstance()->GetUserInfo(m_userId);
    // Type 0 is the administrator, a valid user; a user who is not found has an empty id.
    const bool knownType = m_userInfo.user_type >= 0 && m_userInfo.user_type <= 4;
    if (m_userInfo.user_id.isEmpty() || !knownType)
        MessageBoxSeam::Information(nullptr, tr("提示"), tr("获取用户类型错误，请确认数据库状态正常"),
                                    QMessageBox::Ok, QMessageBox::NoButton, OkText());
    if (m_userInfo.user_type == 2)
        ui->m_pMirrorAction->setVisible(false);
}

// Puts the run-time flags, the page and the batch ids at their start values as well as the theme.
// It runs before the channels and the scene exist, so nothing here may use them.
void MainWindow::InitTheme()
{
    // Mouse events of a text browser arrive at its viewport, so a filter on the browser itself
    // would not see them.
    ui->textBrowser->viewport()->installEventFilter(this);
    ui->m_pCenterMasterAction->setEnabled(false);
    ui->m_pSystemCheckAction->setEnabled(false);
    m_initDone = false;
    EnableTools(false);

    m_colorIndex = 0;
    ChangeTheme(true);

    m_routeShowing = false;
    m_routeMode = 2;
    m_pathBlinking = false;
    m_scenePictureIndex = -1;
    m_fullScreenNext = true;
    m_paramDialogsShown = false;

    ui->horizontalSlider->setRange(0, 30);
    ui->horizontalSlider->setSingleStep(1);
    const int transparency = IntValueFile(TransparencyFile, true, 0);
    // A missing or empty file reads as -1 and falls in this branch, which sets the slider to 30. A
    // first line that is no number reads as 0 and is accepted as a stored value.
    if (transparency < 0 || transparency > 30) {
        ui->horizontalSlider->setValue(30);
    } else {
        ui->horizontalSlider->setValue(transparency);
        // Set directly because setValue emits no valueChanged when the slider already holds the
        // stored value, for instance 0 on a slider standing at 0.
        setWindowOpacity(OpacityOf(transparency));
    }

    // A change of index emits currentChanged, which calls BuildPage through the connection made in
    // ConnectFormSlots.
    ui->m_pMainStackedWidget->setCurrentIndex(1);
    ui->selectProjectPage->show();
    StyleViewScrollBars();
    ui->mainToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    m_selfCheckDone = false;
    m_totalSeconds = 0;
    // Puts the last id back to -1, so the next part with an id of 0 or more starts a new batch in
    // either collection.
    m_deviceBatch.ResetId();
    m_lineBatch.ResetId();
    // The run information is rich text, so the user id is escaped to keep its characters from
    // being read as tags.
    ShowRunInfo(tr("小主人,系统全力加载云数据中,请稍后丫[%1]...").arg(Escaped(m_userInfo.user_id))
                + QStringLiteral("\n\n"));
}

void MainWindow::ConnectFormSlots()
{
    connect(ui->m_pStatusShow, &QAction::triggered, this, &MainWindow::on_m_pStatusShow_triggered);
    connect(ui->m_pThemeChangeAction, &QAction::triggered, this, &MainWindow::on_m_pThemeChangeAction_triggered);
    connect(ui->m_dataOperateAction, &QAction::triggered, this, &MainWindow::on_m_dataOperateAction_triggered);
    connect(ui->m_helpAction, &QAction::triggered, this, &MainWindow::on_m_helpAction_triggered);
    connect(ui->horizontalSlider, &QSlider::valueChanged, this, &MainWindow::on_horizontalSlider_valueChanged);
    connect(ui->m_pMainStackedWidget, &QStackedWidget::currentChanged, this, &MainWindow::BuildPage);
}

// Connections come first and the channels start last, because a port that cannot be bound is
// reported from inside m_channels.InitChannels and the message would otherwise be lost.
void MainWindow::InitChannels()
{
    connect(&m_channels, &CommChannels::ChatTextReceived, this, &MainWindow::OnChatReceiveSignal);
    connect(&m_channels, &CommChannels::ControlFrameReceived, this, &MainWindow::OnMainReceiveSignal);
    connect(&m_channels, &CommChannels::InstallTextReceived, this, &MainWindow::OnInstallReceiveSignal);
    connect(&m_channels, &CommChannels::DatagramsDropped, this, [this](int port, int count) {
        // Both numbers go into one arg call, which fills %1 and %2 in a single pass.
        ShowRunInfo(tr("<font color=#ff0000>端口 %1 收到的数据过多,已丢弃 %2 个数据包</font>")
                        .arg(QString::number(port), QString::number(count)));
    });
    connect(&m_channels, &CommChannels::PortUnavailable, this, [this](int port) {
        ShowRunInfo(tr("<font color=#ff0000>无法监听 UDP 端口 %1: 另一个本程序的实例或其测试正在占用该端口,"
                       "此通道在本次运行中不可用</font>")
                        .arg(QString::number(port)));
    });
    m_channels.InitChannels();
}

void MainWindow::InitStatusDock()
{
    ui->m_pStatusDockWidget->show();
    // Kept in step with the show call above; code that shows or hides the dock has to update both.
    m_dockVisible = true;
    ui->m_pStatusDockWidget->setFixedWidth(450);
    ui->recTextEdit->hide();
    ui->sendTextEdit->hide();
    ui->sendMessageButton->hide();
    ui->groupBox->hide();
}

void MainWindow::InitScene()
{
    // Takes the user, theme name and colour index at construction, so LoadUserInfo and InitTheme
    // have to run first.
    m_pScene = new GraphicsScene(m_userInfo, m_themeName, m_colorIndex);
    // A view does not take ownership of its scene, so the window becomes the parent that deletes
    // it.
    m_pScene->setParent(this);
    m_pScene->SetStarted(false);
    connect(m_pScene, &GraphicsScene::SendStateMessage, this, &MainWindow::ShowRunInfo);
    ui->m_pCenterMasterGraphView->setDragMode(QGraphicsView::ScrollHandDrag);
    ui->m_pCenterMasterGraphView->setScene(m_pScene);
}

void MainWindow::InitActions()
{
    connect(ui->m_pZoomSlider, &QSlider::valueChanged, this, &MainWindow::SetupMatrix);
    // ZoomIn and ZoomOut are overloaded; the empty QOverload picks the version without parameters,
    // and the signal's checked flag is dropped.
    connect(ui->zoomInIcon, &QToolButton::clicked, this, QOverload<>::of(&MainWindow::ZoomIn));
    connect(ui->m_pZoomOutIcon, &QToolButton::clicked, this, QOverload<>::of(&MainWindow::ZoomOut));
    connect(ui->m_pPositionResetAction, &QAction::triggered, this, &MainWindow::PositionReset);
    connect(ui->m_ClearData, &QAction::triggered, this, &MainWindow::ClearLocal);
    connect(ui->m_SaveData, &QAction::triggered, this, &MainWindow::SaveData);
    connect(ui->m_pMirrorAction, &QAction::triggered, this, &MainWindow::MirrorDlgShow);
    // This action and the next lead to the same slot.
    connect(ui->m_pInfoAction, &QAction::triggered, this, &MainWindow::ChangeDock);
    connect(ui->m_pStateInfoAction, &QAction::triggered, this, &MainWindow::ChangeDock);
    connect(ui->m_pWarningInformationAction, &QAction::triggered, this, &MainWindow::ShowWarningInformation);
    connect(ui->m_pBrannockAction, &QAction::triggered, this, &MainWindow::TransferBrannock);
    connect(ui->m_pCenterMasterAction, &QAction::triggered, this, &MainWindow::CenterMaster);
    connect(ui->m_pSystemCheckAction, &QAction::triggered, this, &MainWindow::SysInspect);
    connect(ui->m_pConnectionModeAction, &QAction::triggered, this, &MainWindow::SetConnectionMode);
    connect(ui->m_pNetModeAction, &QAction::triggered, this, &MainWindow::SetNetMode);
    connect(ui->m_pDynamicRouteAction_1, &QAction::triggered, this, &MainWindow::DynamicOnceShow);
    connect(ui->m_pDynamicRouteAction_2, &QAction::triggered, this, &MainWindow::DynamicCirculation);
    connect(ui->m_pStopBlinkAction, &QAction::triggered, this, &MainWindow::StopBlink);
    connect(ui->m_scenePreviewAction, &QAction::triggered, this, &MainWindow::ScenePreview);
    connect(ui->m_devPreviewAction, &QAction::triggered, this, &MainWindow::DevicePreview);
    connect(ui->m_pSysSceneFullAction, &QAction::triggered, this, &MainWindow::SceneFullCotrol);
    connect(ui->m_pParamDlgCloseAction, &QAction::triggered, this, &MainWindow::ParamDlgClose);
    connect(ui->m_pDragModeAction, &QAction::triggered, this, &MainWindow::TogglePointerMode);
    connect(ui->m_pOneChoseModeAction, &QAction::triggered, this, &MainWindow::PointSelectMode);
    connect(ui->m_pBlowupAction, &QAction::triggered, this, &MainWindow::Blowup);
    connect(ui->m_pShrinkAction, &QAction::triggered, this, &MainWindow::Shrink);
    connect(ui->ShowChinese, &QAction::triggered, this, &MainWindow::ChineseChange);
    connect(ui->ShowEnglish, &QAction::triggered, this, &MainWindow::EnglishChange);
    connect(ui->m_pSysStartAction, &QAction::triggered, this, &MainWindow::SysStart);
    connect(ui->m_pSysCloseAction, &QAction::triggered, this, &MainWindow::SysClose);
    connect(m_pScene, &GraphicsScene::SwitchControl, this, &MainWindow::SetToolEnabled);
    connect(ui->m_pQuitAction, &QAction::triggered, this, &MainWindow::SysQuit);
    connect(ui->m_pProtocolAction, &QAction::triggered, this, &MainWindow::SetProtocol);
    // The language actions sit in no menu; adding them to the window makes their shortcuts work.
    addAction(ui->ShowChinese);
    addAction(ui->ShowEnglish);
}

// Gives a table the common look: read-only, selected by whole rows, without row numbers. The
// caller still has to connect customContextMenuRequested if right clicks are to do anything.
void MainWindow::StyleTableView(QTableView *view)
{
    QHeaderView *header = view->horizontalHeader();
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(35);
    header->setStyleSheet(QStringLiteral("QHeaderView::section{background:lightgray;border:1px solid #E0DDDC;"
                                         "border-bottom:1px solid #E0DDDC;padding-left:0px;}"));
    view->setFrameShape(QFrame::StyledPanel);
    view->setShowGrid(true);
    view->verticalHeader()->setVisible(false);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalScrollBar()->setStyleSheet(HorizontalScrollBarStyle);
    view->verticalScrollBar()->setStyleSheet(VerticalScrollBarStyle());
    // A sheet without a selector also applies to child widgets; the scroll bars keep their look
    // because their own sheets take precedence.
    view->setStyleSheet(QStringLiteral("background-color:rgba(0,0,0,0);"));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
}

// Runs in InitTheme and again from IninAllInfo; repeating it is harmless since it sets the same
// two sheets.
void MainWindow::StyleViewScrollBars()
{
    ui->m_pCenterMasterGraphView->horizontalScrollBar()->setStyleSheet(HorizontalScrollBarStyle);
    ui->m_pCenterMasterGraphView->verticalScrollBar()->setStyleSheet(VerticalScrollBarStyle());
}

void MainWindow::InitStatusBar()
{
    m_runSeconds = 0;
    m_statusBarVisible = true;
    const QString line = UserLine();
    ui->statusBar->showMessage(line);
    // A permanent widget is not covered by temporary messages, so the user line stays readable
    // when another message replaces the one shown above.
    m_pStatusLabel = new QLabel(line, ui->statusBar);
    ui->statusBar->addPermanentWidget(m_pStatusLabel, 0);
}

void MainWindow::StartTimeCounters()
{
    // The timer doubles as the mark that this has run, so a second call adds no further timers and
    // no second clock.
    if (m_pLcdTimer)
        return;
    m_pLcdTimer = new QTimer(this);
    m_pLcdTimer->start(1000);
    // Replaces the 0 from InitTheme, and is read before the timeout is connected so that the first
    // tick finds the stored total.
    m_totalSeconds = DataBaseOperation::GetInstance()->GetTotalLoginSeconds();
    connect(m_pLcdTimer, &QTimer::timeout, this, &MainWindow::RefeshTotalTimeLcd);
    InitClock();
    auto *statusTimer = new QTimer(this);
    connect(statusTimer, &QTimer::timeout, this, &MainWindow::TimerUpDate);
    statusTimer->start(1000);
}

void MainWindow::InitClock()
{
    // The clock repaints from a timer of its own; the one created below only drives
    // UpdateCurrentTime.
    ui->clockLayout->addWidget(new Clock(ui->groupBox_3), 0);
    ui->lcdNumber->hide();
    ui->lcdNumber->setDigitCount(10);
    ui->lcdNumber->setMode(QLCDNumber::Dec);
    ui->lcdNumber->setSegmentStyle(QLCDNumber::Flat);
    auto *clockTimer = new QTimer(this);
    connect(clockTimer, &QTimer::timeout, this, &MainWindow::UpdateCurrentTime);
    clockTimer->setInterval(1000);
    clockTimer->start();
}

void MainWindow::InitLocalData()
{
    // The user is set before the loading so that DataOperate already knows whose data it handles.
    m_pDataOperate->SetUser(m_userInfo);
    qCDebug(lcShell) << "Init DataOperate User";
    QString errorText;
    // A failed load is reported in the run information and start-up goes on; the error text is
    // escaped because it is placed inside a font tag.
    if (!m_pDataOperate->LoadLocalData(&errorText))
        ShowRunInfo(QStringLiteral("<font color=#ff0000>%1</font>").arg(Escaped(errorText)));
}

QString MainWindow::UserLine() const
{
    const QString plainId = DataBaseOperation::GetInstance()->CipherText(false, m_userId);
    // Filling both places in one call keeps a "%2" inside the id from being taken for the name's
    // place. The name comes from m_userInfo, so LoadUserInfo has to run first.
    return QStringLiteral("[User Id: %1 / User Name: %2]").arg(plainId, m_userInfo.user_name);
}

} // namespace tessaran
