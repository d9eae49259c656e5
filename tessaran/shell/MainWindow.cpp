#include "shell/MainWindow.h"
#include "ui_MainWindow.h"

#include "shell/AppTranslator.h"
#include "common/CUdpSocket.h"
#include "shell/Clock.h"
#include "common/CtrlFrameHeader.h"
#include "common/CtrlFrameType.h"
#include "common/CtrlRecvThread.h"
#include "data/DataBaseManager.h"
#include "data/DataBaseOperation.h"
#include "archive/DataOperate.h"
#include "common/platform/DbSettings.h"
#include "data/DeviceTypeTable.h"
#include "scene/GraphicsItemDevice.h"
#include "scene/GraphicsScene.h"
#include "common/InstallInfoRecvThread.h"
#include "shell/IntValueFile.h"
#include "common/MessageBoxSeam.h"
#include "shell/StyleSheetCycle.h"
#include "params/WarningInformationWidget.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGraphicsView>
#include <QHostAddress>
#include <QJsonDocument>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSequentialAnimationGroup>
#include <QSettings>
#include <QTextBrowser>
#include <QTimer>
#include <QtMath>

namespace {

const QString LocalHost = QStringLiteral("127.0.0.1");
const QString ModConfig = QStringLiteral("InitParam/modConfig.ini");
const QString ThemeDataFile = QStringLiteral("./Resource/themeSave/themeData.txt");
const QString TransparencyFile = QStringLiteral("Resource/transBkCount.dat");
const QString ScenePictureFolder = QStringLiteral("Resource/scenePicture/");
const QString RouteMarkerFile = QStringLiteral("Resource/progIcon/circleIcon/dynamic_small_red.png");
const QString TimeBackground = QStringLiteral("border-image: url(:/png/Resource/progIcon/timeBackground.png);");

const QString HorizontalScrollBarStyle = QStringLiteral(
    "QScrollBar{background:transparent; height:10px;}QScrollBar::handle{background:lightgray; border:2px "
    "solid transparent; border-radius:5px;}QScrollBar::handle:hover{background:gray;}QScrollBar::sub-line{"
    "background:transparent;}QScrollBar::add-line{background:transparent;}");

QString VerticalScrollBarStyle()
{
    QString style = HorizontalScrollBarStyle;
    return style.replace(QStringLiteral("height:10px;"), QStringLiteral("width: 10px;"));
}

// Text of a datagram: the bytes up to the first zero byte, decoded as UTF-8.
QByteArray TextBytes(const QByteArray &data, int count)
{
    const QByteArray bytes = data.left(qMax(0, count));
    const int zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The dotted IPv4 form of a sender address text (also of an IPv4-mapped IPv6 text); empty
// when it has none.
QString Ipv4Text(const QString &sender)
{
    bool isIPv4 = false;
    const quint32 address = QHostAddress(sender).toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(address).toString() : QString();
}

} // namespace

// Outside the anonymous namespace: the macro declares the resource's global init function.
static void InitResources()
{
    Q_INIT_RESOURCE(tessaran_shell);
}

MainWindow::MainWindow(const QString &userId, QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
    , m_deviceBatch(QStringLiteral("deviceInfo"))
    , m_lineBatch(QStringLiteral("lineInfo"))
    , m_pDataOperate(DataOperate::GetInstance())
{
    InitResources();
    ui->setupUi(this);
    m_userId = userId;
    setWindowTitle(QStringLiteral("Q_V"));
    MsgboxExitOnTimer(1000, tr("温馨提示"), tr("加载云数据，请耐心等待..."));
    IninAllInfo();
}

MainWindow::~MainWindow()
{
    if (m_pRouteAnimation)
        delete m_pRouteAnimation.data();
    m_checkNet.wait();
}

// Start-up ----------------------------------------------------------------------------

void MainWindow::IninAllInfo()
{
    LoadUserInfo();
    InitTheme();
    InitChannels();
    InitStatusDock();
    InitScene();
    InitActions();
    StyleViewScrollBars();
    InitStatusBar();
    StartTimeCounters();
    ui->m_exportScoreAction->setVisible(m_userInfo.user_type != 2);
    const QSettings settings(ModConfig, QSettings::IniFormat);
    if (!settings.value(QStringLiteral("ReportShow/Flag"), false).toBool()) {
        ui->m_pReportAction->setEnabled(false);
        ui->m_pReportAction->setVisible(false);
    }
    InitLocalData();
    connect(m_pDataOperate, &DataOperate::SendUDP, this, &MainWindow::SendUDPInfo);
    connect(m_pDataOperate, &DataOperate::ClearCache, m_pScene, &GraphicsScene::ClearAllDevice);
    StartUpFinished();
}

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

void MainWindow::InitTheme()
{
    ui->m_pCenterMasterAction->setEnabled(false);
    ui->m_pSystemCheckAction->setEnabled(false);
    m_initDone = false;
    EnableTools(false);

    m_styleIndex = IntValueFile(ThemeDataFile, true, 0);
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
    if (transparency < 0 || transparency > 30) {
        ui->horizontalSlider->setValue(30);
    } else {
        ui->horizontalSlider->setValue(transparency);
        setWindowOpacity(OpacityOf(transparency));
    }

    ui->m_pSceneNext->setStyleSheet(QStringLiteral("border:none;"));
    ui->m_pSceneLast->setStyleSheet(QStringLiteral("border:none;"));
    ui->m_pMainStackedWidget->setCurrentIndex(1);
    ui->selectProjectPage->show();
    StyleViewScrollBars();
    ui->mainToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    m_selfCheckDone = false;
    m_totalSeconds = 0;
    m_deviceBatch.ResetId();
    m_lineBatch.ResetId();
    ShowRunInfo(tr("小主人,系统全力加载云数据中,请稍后丫[%1]...").arg(Escaped(m_userInfo.user_id))
                + QStringLiteral("\n\n"));
}

void MainWindow::InitChannels()
{
    m_pChatSender = std::make_unique<CUdpSocket>();
    m_pChatSender->Init(ChatPort, ControlPort);
    m_pCtrlSender = std::make_unique<CUdpSocket>();
    m_pCtrlSender->Init(HarlowenPort, ControlPort);
    m_pBrannockSender = std::make_unique<CUdpSocket>();
    m_pBrannockSender->Init(BrannockPort, ControlPort);

    auto *chatThread = new InstallInfoRecvThread(ChatPort, this);
    auto *ctrlThread = new CtrlRecvThread(this);
    ctrlThread->SetPort(ControlPort);
    auto *installThread = new InstallInfoRecvThread(InstallPort, this);
    connect(chatThread, &InstallInfoRecvThread::SendRecvInfo, this, &MainWindow::OnChatReceiveSignal);
    connect(ctrlThread, &CtrlRecvThread::SendRecvInfo, this, &MainWindow::OnMainReceiveSignal);
    connect(installThread, &InstallInfoRecvThread::SendRecvInfo, this, &MainWindow::OnInstallReceiveSignal);
    // Brannock answers "qtOpenCmd" with its batches at once: announce only once port 8791 listens.
    connect(installThread, &InstallInfoRecvThread::Bound, this,
            [this]() { SendToBrannock(LocalHost, QStringLiteral("qtOpenCmd")); }, Qt::QueuedConnection);
    chatThread->start();
    ctrlThread->start();
    installThread->start();
}

void MainWindow::InitStatusDock()
{
    ui->m_pStatusDockWidget->show();
    m_dockVisible = true;
    ui->m_pStatusDockWidget->setFixedWidth(450);
    ui->recTextEdit->hide();
    ui->sendTextEdit->hide();
    ui->sendMessageButton->hide();
    ui->groupBox->hide();
    ui->textBrowser->document()->setMaximumBlockCount(RunInfoLineLimit);
}

void MainWindow::InitScene()
{
    m_pScene = new GraphicsScene(m_userInfo, m_themeName, m_colorIndex);
    m_pScene->setParent(this);
    m_pScene->SetStarted(false);
    connect(m_pScene, &GraphicsScene::SendStateMessage, this, &MainWindow::ShowRunInfo);
    ui->m_pCenterMasterGraphView->setDragMode(QGraphicsView::ScrollHandDrag);
    ui->m_pCenterMasterGraphView->setScene(m_pScene);
}

void MainWindow::InitActions()
{
    connect(ui->m_pZoomSlider, &QSlider::valueChanged, this, &MainWindow::SetupMatrix);
    connect(ui->zoomInIcon, &QToolButton::clicked, this, QOverload<>::of(&MainWindow::ZoomIn));
    connect(ui->m_pZoomOutIcon, &QToolButton::clicked, this, QOverload<>::of(&MainWindow::ZoomOut));
    connect(ui->m_pPositionResetAction, &QAction::triggered, this, &MainWindow::PositionReset);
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
    // The language actions sit in no menu; adding them to the window makes their shortcuts work.
    addAction(ui->ShowChinese);
    addAction(ui->ShowEnglish);
}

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
    m_pStatusLabel = new QLabel(line, ui->statusBar);
    ui->statusBar->addPermanentWidget(m_pStatusLabel, 0);
}

void MainWindow::StartTimeCounters()
{
    if (m_pLcdTimer)
        return;
    m_pLcdTimer = new QTimer(this);
    m_pLcdTimer->start(1000);
    m_totalSeconds = DataBaseOperation::GetInstance()->GetTotalLoginSeconds();
    connect(m_pLcdTimer, &QTimer::timeout, this, &MainWindow::RefeshTotalTimeLcd);
    InitClock();
    auto *statusTimer = new QTimer(this);
    connect(statusTimer, &QTimer::timeout, this, &MainWindow::TimerUpDate);
    statusTimer->start(1000);
}

void MainWindow::InitClock()
{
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
    m_pDataOperate->SetUser(m_userInfo);
    qDebug() << "Init DataOperate User";
    QString errorText;
    if (!m_pDataOperate->LoadLocalData(&errorText))
        ShowRunInfo(QStringLiteral("<font color=#ff0000>%1</font>").arg(Escaped(errorText)));
}

void MainWindow::StartUpFinished()
{
    CheckConnect();
    m_initDone = true;
    EnableTools(true);
}

QString MainWindow::UserLine() const
{
    const QString plainId = DataBaseOperation::GetInstance()->CipherText(false, m_userId);
    return QStringLiteral("[User Id: %1 / User Name: %2]").arg(plainId, m_userInfo.user_name);
}

// Run information and boxes -----------------------------------------------------------

QString MainWindow::CurrentTimeStamp() const
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh:mm:ss"));
}

void MainWindow::ShowRunInfo(const QString &text)
{
    QString body = text;
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    const QString color = ThemeColor(m_colorIndex).name();
    const QString line = QStringLiteral("<span style=\"color:%1\">[%2]: %3</span>").arg(color, CurrentTimeStamp(), body);
    ui->textBrowser->append(line);
    ui->textBrowser->moveCursor(QTextCursor::End);
}

void MainWindow::MsgboxExitOnTimer(int ms, const QString &title, const QString &text)
{
    MessageBoxRequest request;
    request.icon = QMessageBox::Information;
    request.title = title;
    request.text = text;
    request.buttons = QMessageBox::NoButton;
    request.styleSheet = QStringLiteral("background-color: #222222;color: #BBBBBB;font-family: \"Segoe UI\"");
    request.autoCloseMs = ms;
    MessageBoxSeam::Show(request);
}

MessageBoxButtonTexts MainWindow::OkText() const
{
    return {{QMessageBox::Ok, tr("确定")}};
}

void MainWindow::ShowWarningInformation()
{
    ui->m_pMainStackedWidget->setCurrentIndex(1);
    WarningInformationWidget *alarms = WarningInformationWidget::GetInstance();
    alarms->UpdateTable();
    alarms->show();
    connect(alarms, &WarningInformationWidget::UpdateWarning, this, &MainWindow::UpdateWarningMsg,
            Qt::UniqueConnection);
}

void MainWindow::UpdateWarningMsg()
{
    WarningInformationWidget *alarms = WarningInformationWidget::GetInstance();
    alarms->UpdateTable();
    alarms->repaint();
}

// Messages from Harlowen and Brannock -------------------------------------------------

void MainWindow::OnMainReceiveSignal(QByteArray data, int count)
{
    CtrlFrameHeader header;
    if (!CtrlFrameHeader::ParseFrame(data.left(qMax(0, count)), &header))
        return;
    if (header.type == CTRL_FRAME_USER) {
        const QByteArray payload = CtrlFrameHeader::IntPayload(1);
        m_pCtrlSender->SendFrame(LocalHost, CTRL_FRAME_ACK, 2, 3, payload.constData(), payload.size());
        return;
    }
    if (header.type == CTRL_FRAME_QUIT) {
        MessageBoxRequest request;
        request.icon = QMessageBox::Information;
        request.title = tr("Quillmarsh-系统调试");
        request.text = tr("Quillmarsh-调试程序接收指令,即将退出");
        request.buttons = QMessageBox::NoButton;
        request.autoCloseMs = 3000;
        MessageBoxSeam::Show(request);
        QCoreApplication::exit(0);
    }
}

void MainWindow::OnInstallReceiveSignal(QByteArray data, int count, QString sender)
{
    if (count <= 0)
        return;
    const QByteArray bytes = TextBytes(data, count);
    const QString text = QString::fromUtf8(bytes);
    ShowRunInfo(tr("系统接收[%1]信息长度:%2,内容：%3\n")
                    .arg(Escaped(sender), QString::number(bytes.size()), Escaped(text)));
    HandleInstallInfo(text);
    HandleConnectionQuery(text, sender);
}

void MainWindow::OnChatReceiveSignal(QByteArray data, int count, QString sender)
{
    if (count <= 0)
        return;
    const QString text = QString::fromUtf8(TextBytes(data, count));
    ShowRunInfo(tr("来自：") + Escaped(Ipv4Text(sender)) + QStringLiteral("\n") + Escaped(text) + QStringLiteral("\n\n"));
}

void MainWindow::SendUDPInfo(const QString &text)
{
    SendToBrannock(LocalHost, text);
    qDebug() << text;
}

int MainWindow::SendToBrannock(const QString &host, const QString &text)
{
    return m_pBrannockSender->SendData(host, text.toUtf8());
}

void MainWindow::HandleInstallInfo(const QString &text)
{
    CheckResetCountId(text);
    ReceiveDeviceInfo(text);
    ReceiveLineInfo(text);
}

void MainWindow::CheckResetCountId(const QString &text)
{
    if (!text.contains(QLatin1String("resetCountId")))
        return;
    m_deviceBatch.ResetId();
    m_lineBatch.ResetId();
}

void MainWindow::ReceiveDeviceInfo(const QString &text)
{
    ReceiveBatch(m_deviceBatch, text, tr("<font color=#ff0000>请注意，接收U3D仿真程序发送的安装信息有误==%1==</font>"),
                 tr("<font color=#ff00ff>接收到设备数目:%1 [currId:%2-LastId:%3]</font>"));
}

void MainWindow::ReceiveLineInfo(const QString &text)
{
    ReceiveBatch(m_lineBatch, text, tr("<font color=#ff0000>请注意，接收U3D仿真程序发送的连线信息有误==%1==</font>"),
                 tr("<font color=#ff00ff>接收到连线数目:%1 [currId:%2-lastId:%3] </font>"));
}

void MainWindow::ReceiveBatch(InstallBatch &batch, const QString &text, const QString &errorLine,
                              const QString &countLine)
{
    int id = 0;
    int previousId = 0;
    switch (batch.Receive(text, &id, &previousId)) {
    case InstallBatch::Outcome::WrongType:
        ShowRunInfo(errorLine.arg(Escaped(text)));
        break;
    case InstallBatch::Outcome::Collected:
        ShowRunInfo(countLine.arg(QString::number(batch.Texts().size()), QString::number(id),
                                  QString::number(previousId)));
        break;
    default:
        break;
    }
}

void MainWindow::HandleConnectionQuery(const QString &text, const QString &sender)
{
    if (!text.contains(QLatin1String("connection_type")) || !text.contains(QLatin1String("time")))
        return;
    const QString reply = m_pScene->ConnectionQuery(text);
    if (m_pScene->pathShown) {
        ui->m_pStopBlinkAction->setText(tr("停止动态"));
        m_pathBlinking = true;
    }
    WatchAlarms();
    if (reply.isNull())
        return;
    const QString host = Ipv4Text(sender);
    if (host.isEmpty())
        return;
    const QByteArray bytes = reply.toUtf8();
    m_pBrannockSender->SendData(host, bytes);
    ShowRunInfo(tr("系统发送信息[长度:%1]: ").arg(bytes.size()) + Escaped(reply) + tr(" 对方IP :")
                + Escaped(sender) + QStringLiteral("\n"));
}

void MainWindow::WatchAlarms()
{
    WarningInformationWidget *alarms = WarningInformationWidget::GetInstance();
    alarms->UpdateTable();
    if (alarms->WarningCount() == 0)
        return;
    alarms->show();
    connect(alarms, &WarningInformationWidget::UpdateWarning, this, &MainWindow::UpdateWarningMsg,
            Qt::UniqueConnection);
}

// System control ----------------------------------------------------------------------

void MainWindow::EnableTools(bool enable)
{
    ui->m_pSystemCheckAction->setEnabled(enable);
    ui->m_pCenterMasterAction->setEnabled(enable);
    ui->m_pPositionResetAction->setEnabled(enable);
    ui->mainToolBar->setEnabled(enable);
    ui->menuBar->setEnabled(enable);
}

void MainWindow::SetToolEnabled()
{
    EnableTools(true);
    if (!m_selfCheckRunning)
        return;
    m_selfCheckRunning = false;
    ShowRunInfo(tr("系统自检已完成,自检结果请关注系统告警!"));
}

void MainWindow::CenterMaster()
{
    if (m_deviceBatch.Texts().isEmpty()) {
        ShowRunInfo(tr("<font color=#ff0000>请确认U3D仿真程序已安装更新设备并保存!devSize：%1</font>").arg(0));
        return;
    }
    ShowRunInfo(tr("<font color=#0000ff>务必确保系统安装软件发送数据完成(右边信息栏不再闪烁更新)(建议>5s)！")
                + QStringLiteral("\n</font>"));
    EnableTools(false);
    m_pScene->pathShown = false;
    m_pScene->SetPathBlink(false);
    StopDynamicShow();
    ui->m_pMainStackedWidget->setCurrentIndex(1);
    ui->m_pSystemCheckAction->setEnabled(false);
    ui->m_pCenterMasterAction->setEnabled(false);
    ui->m_pPositionResetAction->setEnabled(false);
    m_pScene->CenterMaster(m_deviceBatch.Texts(), m_lineBatch.Texts());
    repaint();
    m_selfCheckDone = false;
    if (m_pScene->started)
        SysClose();
}

void MainWindow::SysInspect()
{
    StopDynamicShow();
    EnableTools(false);
    m_selfCheckRunning = true;
    m_pScene->StartSelfCheck();
    ui->m_pMainStackedWidget->setCurrentIndex(1);
    m_selfCheckDone = true;
}

void MainWindow::SysStart()
{
    if (!m_selfCheckDone) {
        const QString text = tr("系统启动运行失败!请先运行系统自检!");
        ShowRunInfo(text);
        MessageBoxRequest request;
        request.icon = QMessageBox::Information;
        request.title = tr("提示");
        request.text = text;
        request.buttons = QMessageBox::NoButton;
        request.autoCloseMs = 1000;
        MessageBoxSeam::Show(request);
        return;
    }
    m_pScene->SetStarted(true);
    ui->deviceGroupBox->setStyleSheet(QStringLiteral("QGroupBox{border:4px solid rgb(0,213,0);}"));
    const QString command = QStringLiteral("cmd:start");
    const int written = SendToBrannock(LocalHost, command);
    ShowRunInfo(tr("系统已开启！发送命令-") + command + tr(" len:%1").arg(written));
    if (m_pScene->cameraStates.isEmpty()) {
        ShowRunInfo(tr("OK,无摄像头终端自检信息~"));
        return;
    }
    const QString json = QString::fromUtf8(QJsonDocument(m_pScene->cameraStates).toJson(QJsonDocument::Compact));
    SendToBrannock(LocalHost, json);
    ShowRunInfo(tr("系统发送信息[Length:%1]: ").arg(json.toUtf8().size()) + Escaped(json));
}

void MainWindow::SysClose()
{
    m_pScene->SetStarted(false);
    ui->m_pCenterMasterGraphView->setStyleSheet(QStringLiteral("background:transparent;"));
    ui->deviceGroupBox->setStyleSheet(QStringLiteral(
        "QGroupBox{border:1px solid rgb(255,255,255);border-radius:0px;margin-top:0px;}QGroupBox::title{"
        "position:relative;top:0px;left:0px;}"));
    const QString command = QStringLiteral("cmd:stop");
    const int written = SendToBrannock(LocalHost, command);
    ShowRunInfo(tr("系统已停止！发送命令-") + command + tr(" len:%1").arg(written));
}

void MainWindow::SetConnectionMode()
{
    m_pScene->SetCheckMode(false);
    MessageBoxSeam::Information(this, tr("提示"), tr("已切换到拓扑模式，此模式仅供测试所用!"), QMessageBox::Ok,
                                QMessageBox::NoButton, OkText());
    ShowRunInfo(tr("系统已切换成拓扑模式!"));
}

void MainWindow::SetNetMode()
{
    m_pScene->SetCheckMode(true);
    MessageBoxSeam::Information(this, tr("提示"), tr("已切换到全网模式!"), QMessageBox::Ok, QMessageBox::NoButton,
                                OkText());
    ShowRunInfo(tr("系统已切换成全网模式!"));
}

void MainWindow::TransferBrannock()
{
    StopDynamicShow();
    ui->m_pMainStackedWidget->setCurrentIndex(1);
    ShowRunInfo(tr("系统已切换到调试界面!"));
}

void MainWindow::TogglePointerMode()
{
    ui->m_pCenterMasterGraphView->setDragMode(QGraphicsView::ScrollHandDrag);
    ui->m_pCenterMasterGraphView->viewport()->update();
    ShowRunInfo(tr("已切换成拖拽模式!具备拖拽图元功能!"));
}

void MainWindow::PointSelectMode()
{
    ui->m_pCenterMasterGraphView->setDragMode(QGraphicsView::RubberBandDrag);
    ui->m_pCenterMasterGraphView->viewport()->update();
    ShowRunInfo(tr("已切换成选择模式!具备多选图元功能!"));
}

void MainWindow::ParamDlgClose()
{
    m_paramDialogsShown = !m_paramDialogsShown;
    if (!m_pScene)
        return;
    m_pScene->ShowParamDialogs(m_paramDialogsShown);
    ShowRunInfo(m_paramDialogsShown ? tr("所选设备配置窗口已打开!") : tr("所选设备配置窗口关闭完成!"));
}

void MainWindow::SysQuit()
{
    m_paramDialogsShown = true;
    ParamDlgClose();
    MessageBoxButtonTexts texts = OkText();
    texts.insert(QMessageBox::Cancel, tr("取消"));
    const QMessageBox::StandardButton answer = MessageBoxSeam::Question(
        this, tr("提示"), tr("你确定退出该软件？"), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, texts);
    if (answer == QMessageBox::Ok)
        QCoreApplication::exit(0);
}

// Network and database watch ----------------------------------------------------------

void MainWindow::CheckConnect()
{
    m_pCheckTimer = new QTimer(this);
    m_pCheckTimer->setInterval(CheckNetIntervalMs);
    DbSettings settings;
    m_pingHost = settings.Load() && !settings.IsSqlite() ? settings.Host() : QString();
    m_dbAlive = true;
    m_checkNet.SetParam(m_pingHost);
    connect(m_pCheckTimer, &QTimer::timeout, this, &MainWindow::CheckNetThread);
    connect(&m_checkNet, &CheckNet::ShowRunInfo, this, &MainWindow::ShowRunInfo, Qt::QueuedConnection);
    connect(&m_checkNet, &CheckNet::Finish, this, &MainWindow::CheckNetResult, Qt::QueuedConnection);
    connect(&m_checkNet, &CheckNet::ReconnectDataBase, this, &MainWindow::ReconnectDataBase, Qt::QueuedConnection);
    m_pCheckTimer->start();
    m_checkNet.start();
}

void MainWindow::CheckNetThread()
{
    if (!m_checkNet.isRunning())
        m_checkNet.start();
}

void MainWindow::CheckNetResult(bool databaseAlive)
{
    m_dbAlive = databaseAlive;
}

void MainWindow::ReconnectDataBase()
{
    if (DataBaseManager::Connect())
        ShowRunInfo(tr("<font color= #00cc00>网络存在中断状况，数据库重连成功,请注意保存各设备数据！\n</font>"));
    else
        ShowRunInfo(tr("<font color= #ff0000>网络存在中断状况，数据库重连失败，请恢复网络并重启软件！\n</font>"));
}

// Timers, clock and status ------------------------------------------------------------

QString MainWindow::RunTimeSuffix(int seconds)
{
    return QStringLiteral(" / %1:%2:%3]").arg(seconds / 3600).arg((seconds / 60) % 60).arg(seconds % 60);
}

QString MainWindow::TimeOfDayText(int seconds)
{
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
}

void MainWindow::TimerUpDate()
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("[yyyy-MM-dd hh:mm:ss"));
    m_pStatusLabel->setText(now + RunTimeSuffix(m_runSeconds));
    ui->m_pLabelCurrTime->setText(TimeOfDayText(m_runSeconds));
    ++m_runSeconds;
    ui->statusBar->showMessage(UserLine());
}

void MainWindow::UpdateCurrentTime()
{
    ui->lcdNumber->display(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
}

void MainWindow::RefeshTotalTimeLcd()
{
    ui->m_pLabelTotalSecond->setText(TimeOfDayText(m_totalSeconds));
    ++m_totalSeconds;
}

void MainWindow::on_m_pStatusShow_triggered()
{
    m_statusBarVisible = !m_statusBarVisible;
    ui->statusBar->setVisible(m_statusBarVisible);
}

// Scene view, preview and route show --------------------------------------------------

void MainWindow::SetupMatrix()
{
    const double scale = qPow(2.0, (ui->m_pZoomSlider->value() - 50) / 100.0);
    QTransform transform;
    transform.scale(scale, scale);
    ui->m_pCenterMasterGraphView->setTransform(transform);
}

void MainWindow::ZoomIn(int step)
{
    ui->m_pZoomSlider->setValue(ui->m_pZoomSlider->value() + step);
}

void MainWindow::ZoomIn()
{
    ZoomIn(1);
}

void MainWindow::ZoomOut(int step)
{
    ui->m_pZoomSlider->setValue(ui->m_pZoomSlider->value() - step);
}

void MainWindow::ZoomOut()
{
    ZoomOut(1);
}

void MainWindow::PositionReset()
{
    StopDynamicShow();
    EnableTools(false);
    m_pScene->SetPathBlink(false);
    ui->m_pMainStackedWidget->setCurrentIndex(1);
    ui->m_pSystemCheckAction->setEnabled(false);
    ui->m_pCenterMasterAction->setEnabled(false);
    ui->m_pPositionResetAction->setEnabled(false);
    m_pScene->ResetPosition();
    ui->m_pCenterMasterGraphView->setTransform(QTransform());
    ui->m_pZoomSlider->setValue(50);
    EnableTools(true);
    ShowRunInfo(tr("设备位置已重置!"));
}

void MainWindow::Blowup()
{
    for (GraphicsItemDevice *item : qAsConst(m_pScene->deviceItems))
        m_pScene->BlowupItem(item);
}

void MainWindow::Shrink()
{
    for (GraphicsItemDevice *item : qAsConst(m_pScene->deviceItems))
        m_pScene->ShrinkItem(item);
}

void MainWindow::SceneFullCotrol()
{
    if (m_fullScreenNext) {
        setWindowFlags(Qt::Window);
        showFullScreen();
    } else {
        showMaximized();
    }
    m_fullScreenNext = !m_fullScreenNext;
}

void MainWindow::ChangeDock()
{
    StopDynamicShow();
    ui->m_pStatusDockWidget->setVisible(!m_dockVisible);
    m_dockVisible = !m_dockVisible;
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    StopDynamicShow();
    QMainWindow::resizeEvent(event);
}

void MainWindow::DevicePreview()
{
    ui->m_pMainStackedWidget->setCurrentIndex(4);
}

void MainWindow::ScenePreview()
{
    ui->m_pMainStackedWidget->setCurrentIndex(3);
    if (!QDir(ScenePictureFolder).exists())
        return;
    m_scenePictures = QDir(ScenePictureFolder).entryList({QStringLiteral("*.png")}, QDir::Files | QDir::NoSymLinks,
                                                         QDir::Name | QDir::IgnoreCase);
    if (m_scenePictures.isEmpty())
        return;
    m_scenePictureIndex = (m_scenePictureIndex + 1) % m_scenePictures.size();
    ShowScenePicture();
}

void MainWindow::ShowScenePicture()
{
    if (m_scenePictureIndex < 0 || m_scenePictureIndex >= m_scenePictures.size())
        return;
    ui->m_pLabelScenePicture->setPixmap(QPixmap(ScenePictureFolder + m_scenePictures.at(m_scenePictureIndex)));
}

void MainWindow::on_m_pSceneNext_clicked()
{
    ui->m_pMainStackedWidget->setCurrentIndex(3);
    const int count = m_scenePictures.size();
    if (count == 0)
        return;
    if (m_scenePictureIndex < count - 1)
        ++m_scenePictureIndex;
    ShowScenePicture();
    if (m_scenePictureIndex > 0)
        ui->m_pSceneLast->setEnabled(true);
    if (m_scenePictureIndex == count - 1)
        ui->m_pSceneNext->setEnabled(false);
}

void MainWindow::on_m_pSceneLast_clicked()
{
    ui->m_pMainStackedWidget->setCurrentIndex(3);
    const int count = m_scenePictures.size();
    if (count == 0)
        return;
    if (m_scenePictureIndex > 0)
        --m_scenePictureIndex;
    else
        m_scenePictureIndex = 0;
    ShowScenePicture();
    if (m_scenePictureIndex == 0)
        ui->m_pSceneLast->setEnabled(false);
    if (m_scenePictureIndex != count - 1)
        ui->m_pSceneNext->setEnabled(true);
}

void MainWindow::StopBlink()
{
    if (!m_pScene->pathShown) {
        ShowRunInfo(tr("请确认系统已经开启!"));
        return;
    }
    m_pathBlinking = !m_pathBlinking;
    m_pScene->SetPathBlink(m_pathBlinking);
    ui->m_pStopBlinkAction->setText(m_pathBlinking ? tr("停止动态") : tr("动态路由"));
}

void MainWindow::DynamicOnceShow()
{
    RouteShow(false);
}

void MainWindow::DynamicCirculation()
{
    RouteShow(true);
}

void MainWindow::RouteShow(bool looping)
{
    QAction *action = looping ? ui->m_pDynamicRouteAction_2 : ui->m_pDynamicRouteAction_1;
    if (!m_pScene->started) {
        ShowRunInfo(tr("请确认系统已经开启!"));
        return;
    }
    m_pScene->SetPathBlink(false);
    ui->m_pCenterMasterGraphView->setStyleSheet(QStringLiteral("background:transparent;"));
    ui->m_pSysCloseAction->setEnabled(false);
    ui->m_pMainStackedWidget->setCurrentIndex(0);
    ui->page->show();
    ui->m_pMainStackedWidget->setCurrentIndex(1);
    ui->selectProjectPage->show();
    if (m_routeShowing) {
        StopDynamicShow();
        action->setText(looping ? tr("循环仿真") : tr("单次仿真"));
        return;
    }
    m_routeShowing = true;
    m_routeMode = looping ? 2 : 1;
    StartRouteAnimation(looping);
    if (m_routeShowing) {
        ShowRunInfo(looping ? tr("正在进行动态路由循环仿真...") : tr("正在进行动态路由仿真..."));
        action->setText(tr("停止仿真"));
        return;
    }
    ui->m_pSysCloseAction->setEnabled(true);
    if (looping) {
        ShowRunInfo(tr("请确认系统已经运行!"));
        action->setText(tr("循环仿真"));
    } else {
        action->setText(tr("单次仿真"));
    }
}

void MainWindow::StartRouteAnimation(bool looping)
{
    m_pRouteAnimation = new QSequentialAnimationGroup(ui->page);
    m_routeMarkers.clear();
    m_routePoints.clear();
    const QPixmap marker = QPixmap(RouteMarkerFile).scaled(40, 40, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QPoint offset(marker.width() / 3, marker.height() / 3);
    const QList<QPointF> &points = m_pScene->pathPoints;
    if (points.size() < 4) {
        m_routeShowing = false;
        delete m_pRouteAnimation.data();
        return;
    }
    QGraphicsView *view = ui->m_pCenterMasterGraphView;
    for (int segment = 0; segment + 3 < points.size(); segment += 4) {
        auto *label = new QLabel(ui->page);
        label->setPixmap(marker);
        label->resize(marker.size());
        m_routeMarkers.append(label);
        QList<QPoint> onPage;
        for (int i = 0; i < 4; ++i) {
            const QPoint inViewport = view->mapFromScene(points.at(segment + i));
            onPage.append(ui->page->mapFromGlobal(view->viewport()->mapToGlobal(inViewport)));
        }
        m_routePoints.append(onPage);
    }
    const QPoint hidden(-4000, -4000);
    for (int k = 0; k < m_routeMarkers.size(); ++k) {
        QLabel *label = m_routeMarkers.at(k);
        label->move(hidden);
        auto *animation = new QPropertyAnimation(label, "pos");
        animation->setDuration(2000);
        const QList<QPoint> &segment = m_routePoints.at(k);
        animation->setKeyValueAt(0.0, segment.at(0) - offset);
        animation->setKeyValueAt(0.33, segment.at(1) - offset);
        animation->setKeyValueAt(0.66, segment.at(2) - offset);
        animation->setKeyValueAt(0.9999, segment.at(3) - offset);
        animation->setKeyValueAt(1.0, hidden);
        m_pRouteAnimation->addAnimation(animation);
        label->show();
    }
    if (looping)
        m_pRouteAnimation->setLoopCount(-1);
    else
        connect(m_pRouteAnimation.data(), &QAbstractAnimation::finished, this, &MainWindow::StopDynamicShow,
                Qt::QueuedConnection);
    m_pRouteAnimation->start(QAbstractAnimation::DeleteWhenStopped);
    ui->page->show();
    ui->page->raise();
}

void MainWindow::StopDynamicShow()
{
    if (!m_routeShowing)
        return;
    if (m_routeMode == 1 || m_routeMode == 2) {
        if (m_pRouteAnimation) {
            m_pRouteAnimation->stop();
            m_pRouteAnimation->deleteLater();
        }
        qDeleteAll(m_routeMarkers);
        m_routeMarkers.clear();
        ui->m_pMainStackedWidget->setCurrentIndex(0);
        ui->page->show();
        ui->m_pMainStackedWidget->setCurrentIndex(1);
        ui->selectProjectPage->show();
        ui->m_pDynamicRouteAction_1->setText(tr("路由仿真"));
        ui->m_pDynamicRouteAction_2->setText(tr("循环仿真"));
        ShowRunInfo(tr("通讯效果仿真成功停止!"));
    }
    m_routeMode = 0;
    m_routeShowing = false;
    ui->m_pCenterMasterGraphView->setStyleSheet(QStringLiteral("background:rgb(130,213,218);"));
    ui->m_pSysCloseAction->setEnabled(true);
}

// Looks and language ------------------------------------------------------------------

double MainWindow::OpacityOf(int transparency)
{
    return 0.7 + 0.01 * transparency;
}

void MainWindow::ChangeTheme(bool atStart)
{
    if (!QDir(StyleSheetCycle::Folder()).exists())
        return;
    const QStringList sheets = StyleSheetCycle::List(StyleSheetCycle::Folder());
    if (sheets.isEmpty()) {
        qDebug() << "qss文件为空";
        return;
    }
    const StyleSheetCycle::Choice choice = StyleSheetCycle::Choose(m_styleIndex, sheets, atStart);
    m_styleIndex = choice.styleIndex;
    const QString &name = choice.name;
    const int colorIndex = StyleSheetCycle::ColorIndexFor(name, -1);
    if (colorIndex >= 0) {
        m_colorIndex = colorIndex;
        ApplyTextColors(colorIndex == 0 ? QStringLiteral("black") : QStringLiteral("white"));
    }
    if (name.contains(QLatin1String("styleSheet_dark_2")))
        ui->mainToolBar->setStyleSheet(QStringLiteral("color:black"));
    m_themeName = name;
    if (!atStart) {
        ShowRunInfo(tr("主题切换成功:[") + Escaped(name) + QStringLiteral("]"));
        if (m_pScene)
            m_pScene->SetTheme(m_colorIndex, m_themeName);
        QDir().mkpath(QFileInfo(ThemeDataFile).absolutePath());
        IntValueFile(ThemeDataFile, false, m_styleIndex);
    }
    QFile file(StyleSheetCycle::Folder() + name);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    const int zero = content.indexOf('\0');
    qApp->setStyleSheet(QString::fromUtf8(zero < 0 ? content : content.left(zero)));
}

void MainWindow::ApplyTextColors(const QString &color)
{
    const QString plain = QStringLiteral("color:%1").arg(color);
    ui->mainToolBar->setStyleSheet(plain);
    ui->label_4->setStyleSheet(plain);
    ui->label_3->setStyleSheet(plain);
    ui->label->setStyleSheet(plain);
    ui->m_pLabelCurrTime->setStyleSheet(TimeBackground + plain);
    ui->m_pLabelTotalSecond->setStyleSheet(TimeBackground + plain);
}

void MainWindow::on_m_pThemeChangeAction_triggered()
{
    ChangeTheme(false);
}

void MainWindow::on_horizontalSlider_valueChanged(int value)
{
    setWindowOpacity(OpacityOf(value));
    IntValueFile(TransparencyFile, false, value);
}

void MainWindow::ChangeLanguage(const QString &code)
{
    QSettings settings(ModConfig, QSettings::IniFormat);
    const QString stored = settings.value(QStringLiteral("Language/Current")).toString();
    const QString shown = AppTranslator::CurrentCode().isEmpty() ? QStringLiteral("ZH_CN") : AppTranslator::CurrentCode();
    if (stored == code && shown == code)
        return;
    settings.setValue(QStringLiteral("Language/Current"), code);
    if (!AppTranslator::Load(code))
        qDebug() << "NotLoad";
    settings.sync();
}

void MainWindow::ChineseChange()
{
    ChangeLanguage(QStringLiteral("ZH_CN"));
}

void MainWindow::EnglishChange()
{
    ChangeLanguage(QStringLiteral("EN_US"));
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setWindowTitle(QStringLiteral("Q_V"));
        RestoreCodeTexts();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::RestoreCodeTexts()
{
    if (m_pathBlinking)
        ui->m_pStopBlinkAction->setText(tr("停止动态"));
    if (m_routeShowing && m_routeMode == 1)
        ui->m_pDynamicRouteAction_1->setText(tr("停止仿真"));
    if (m_routeShowing && m_routeMode == 2)
        ui->m_pDynamicRouteAction_2->setText(tr("停止仿真"));
}
