/*
 * Runs the system from the main window: laying out the received devices, self-check, start and
 * stop, view modes, the connection watch and the clock texts. SysStart refuses until SysInspect
 * has set m_selfCheckDone, and CenterMaster clears that flag again and stops a started system.
 * CenterMaster and SysInspect lock the tools, and SetToolEnabled unlocks them. CheckConnect sets
 * up a timer and a worker thread whose results arrive as queued signals.
 */
#include "tessaran/shell/MainWindow.h"
#include "ui_MainWindow.h"

#include "common/widgets/MessageBoxSeam.h"
#include "common/widgets/TimedNotice.h"
#include "common/platform/DbSettings.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/shell/MainWindowShared.h"

#include <QDateTime>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QTimer>

namespace tessaran {

using namespace MainWindowShared;

// System control ----------------------------------------------------------------------

void MainWindow::EnableTools(bool enable)
{
    // Disabling a tool bar or menu bar does not disable the QActions in it, so these three are
    // switched on their own.
    ui->m_pSystemCheckAction->setEnabled(enable);
    ui->m_pCenterMasterAction->setEnabled(enable);
    ui->m_pPositionResetAction->setEnabled(enable);
    ui->mainToolBar->setEnabled(enable);
    ui->menuBar->setEnabled(enable);
}

// Unlocks the tools after CenterMaster or SysInspect; m_selfCheckRunning tells a self-check from a
// layout and is cleared once its end is reported.
void MainWindow::SetToolEnabled()
{
    EnableTools(true);
    if (!m_selfCheckRunning) {
        FrameDevices();
        return;
    }
    m_selfCheckRunning = false;
    ShowRunInfo(tr("系统自检已完成,自检结果请关注系统告警!"));
}

void MainWindow::CenterMaster()
{
    // Without device texts the method returns before any state changes.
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
    // The new layout has not been checked yet, so SysStart must ask for another self-check.
    m_selfCheckDone = false;
    if (m_pScene->started)
        SysClose();
}

void MainWindow::SysInspect()
{
    StopDynamicShow();
    EnableTools(false);
    // Set before the check starts, so that SetToolEnabled takes its end for that of a self-check.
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
        TimedNotice::Show(1000, tr("提示"), text);
        return;
    }
    m_pScene->SetStarted(true);
    ui->deviceGroupBox->setStyleSheet(QStringLiteral("QGroupBox{border:4px solid rgb(0,213,0);}"));
    const QString command = QStringLiteral("cmd:start");
    const int written = m_channels.SendToBrannock(command);
    ShowRunInfo(tr("系统已开启！发送命令-") + command + tr(" len:%1").arg(written));
    // Without camera states only the start command goes out; otherwise they follow it as compact
    // JSON.
    if (m_pScene->cameraStates.isEmpty()) {
        ShowRunInfo(tr("OK,无摄像头终端自检信息~"));
        return;
    }
    const QString json = QString::fromUtf8(QJsonDocument(m_pScene->cameraStates).toJson(QJsonDocument::Compact));
    m_channels.SendToBrannock(json);
    // The length is in UTF-8 bytes, not characters. The JSON is appended after arg has run, so a
    // percent sign in it is not taken for a place marker, and it is escaped so that it is not read
    // as markup.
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
    const int written = m_channels.SendToBrannock(command);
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
    // Set to true so that the toggle in ParamDlgClose can only end in closing; the windows stay
    // closed even if the user then cancels.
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
    // A second call would add another timer and connect the signals twice.
    m_pCheckTimer = new QTimer(this);
    m_pCheckTimer->setInterval(CheckNetIntervalMs);
    DbSettings settings;
    // The host stays empty when the settings cannot be loaded or name an SQLite database, which
    // has no server to ping.
    m_pingHost = settings.Load() && !settings.IsSqlite() ? settings.Host() : QString();
    m_dbAlive = true;
    m_checkNet.SetParam(m_pingHost);
    connect(m_pCheckTimer, &QTimer::timeout, this, &MainWindow::CheckNetThread);
    // Queued, so that the slots run in the window's thread although the signals come from the
    // checking thread.
    connect(&m_checkNet, &CheckNet::ShowRunInfo, this, &MainWindow::ShowRunInfo, Qt::QueuedConnection);
    connect(&m_checkNet, &CheckNet::Finish, this, &MainWindow::CheckNetResult, Qt::QueuedConnection);
    connect(&m_checkNet, &CheckNet::ReconnectDataBase, this, &MainWindow::ReconnectDataBase, Qt::QueuedConnection);
    m_pCheckTimer->start();
    m_checkNet.start();
}

void MainWindow::CheckNetThread()
{
    // A check that outlasts the interval is left to finish, and the tick is dropped.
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
    // Closes the bracket that TimerUpDate opens. The parts are not padded and the hours do not
    // wrap: 3725 seconds give 1:2:5, and 90000 give 25:0:0.
    return QStringLiteral(" / %1:%2:%3]").arg(seconds / 3600).arg((seconds / 60) % 60).arg(seconds % 60);
}

// Pads each part, so 3725 seconds become 01:02:05. QTime wraps at midnight, so 90000 seconds show
// as 01:00:00.
QString MainWindow::TimeOfDayText(int seconds)
{
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("hh:mm:ss"));
}

// Counts its own calls, so m_runSeconds is a true number of seconds only if the timer fires once a
// second. The value is shown before it is raised.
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

// Counts on from the total that UserClassInfoThreadFinish stores.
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

} // namespace tessaran
