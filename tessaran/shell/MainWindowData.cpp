/*
 * Carries out the data commands: clearing a user's local data, uploading device parameters,
 * exporting scores and reports, and opening the mirroring dialog. An upload spans three calls:
 * SaveData() starts a worker thread, its finished signal leads to UploadFinished(), and a timer
 * started there ends in LockSave(), which gives the button back. Apart from mirroring, the
 * commands work through m_pDataOperate, which must exist before they run.
 */
#include "tessaran/shell/MainWindow.h"
#include "ui_MainWindow.h"

#include "tessaran/archive/DataOperate.h"
#include "tessaran/archive/MirrorDlg.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/score/ReportThread.h"
#include "tessaran/shell/ProcessThread.h"
#include "tessaran/shell/ShellLog.h"
#include "tessaran/shell/UploadThread.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>

namespace tessaran {

// Data menu: the archive window and the reload from the database ---------------------

namespace {

const QString BrannockDataFolder = QStringLiteral("Brannock_Data/StreamingAssets/Data/");

} // namespace

void MainWindow::on_m_dataOperateAction_triggered()
{
    m_pDataOperate->Refresh();
    m_pDataOperate->show();
    m_pDataOperate->raise();
}

void MainWindow::ClearLocal()
{
    if (!DataBaseOperation::GetInstance()->IsDataBaseAlive()) {
        ReconnectDataBase();
        if (!DataBaseOperation::GetInstance()->IsDataBaseAlive()) {
            qCDebug(lcShell) << "连接失败";
            return;
        }
    }
    // A stored id is lower-case hex; anything else would name another file.
    const QString userId = m_pDataOperate->User().user_id;
    // The pattern must match the whole string and needs at least one character: 3fa9 passes, while
    // 3FA9, ../3fa9 and an empty id are refused before a path is built.
    static const QRegularExpression storedId(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]+")));
    if (!storedId.match(userId).hasMatch()) {
        ShowRunInfo(tr("<font color=#ff0000>下载数据失败:用户标识无效</font>"));
        return;
    }
    const QString brannockFile = BrannockDataFolder + QStringLiteral("lc") + userId + QStringLiteral(".db");
    // A missing file counts as already cleared and the cache is still emptied; a file that cannot
    // be removed ends the call before the cache is touched.
    if (!QFile::exists(brannockFile)) {
        qCDebug(lcShell) << "Not Find";
    } else if (!QFile::remove(brannockFile)) {
        qCDebug(lcShell) << "Clear Fault!!";
        return;
    }
    m_pDataOperate->ClearLocalData();
    qCDebug(lcShell) << "Clear Sucessfully";
    m_pDataOperate->NotifyReload();
}

// "上传数据": every cached device's parameters to the database (off the window thread, with
// the tools disabled as during a synchronisation), then the cache file and the backup.
void MainWindow::SaveData()
{
    m_dbAlive = DataBaseOperation::GetInstance()->IsDataBaseAlive();
    if (!m_dbAlive)
        ReconnectDataBase();
    ui->m_SaveData->setEnabled(false);
    EnableTools(false);
    // Assigning the new thread destroys the old one, and destroying a QThread that still runs
    // aborts the program, so the old one must end first.
    if (m_pUploadThread)
        m_pUploadThread->wait();
    m_pUploadThread = std::make_unique<UploadThread>(m_pDataOperate->LocalDevices());
    connect(m_pUploadThread.get(), &UploadThread::Progress, this, [this](int done, int total) {
        ShowRunInfo(tr("上传数据:已提交%1/%2台设备").arg(done).arg(total));
    });
    connect(m_pUploadThread.get(), &QThread::finished, this, &MainWindow::UploadFinished);
    ShowRunInfo(tr("上传数据:正在提交%1台设备的参数...").arg(m_pUploadThread->DeviceCount()));
    m_pUploadThread->start();
}

void MainWindow::UploadFinished()
{
    // A finished signal may still be queued from a thread SaveData() has replaced; only the
    // current thread's signal passes.
    if (!m_pUploadThread || sender() != m_pUploadThread.get())
        return;
    EnableTools(true);
    const QStringList failed = m_pUploadThread->FailedNames();
    // The cache file is written even when devices failed; the backup below needs an upload with no
    // failures.
    m_pDataOperate->SaveLocalData();
    if (!failed.isEmpty()) {
        MessageBoxSeam::Information(nullptr, tr("提示"),
                                    tr("请确认网络正常,下列设备保存失败:") + failed.join(QLatin1Char(','))
                                        + QLatin1Char('\n'),
                                    QMessageBox::Ok, QMessageBox::NoButton, OkText());
    } else {
        MessageBoxSeam::Information(nullptr, tr("提示"), tr("提交完成，请继续进行备份..."), QMessageBox::Ok,
                                    QMessageBox::NoButton, OkText());
        m_pDataOperate->BackupExamData(m_pDataOperate);
    }
    // The 15457 ms run from here, after the box and backup calls have returned, not from the
    // click.
    QTimer::singleShot(SaveLockMs, this, &MainWindow::LockSave);
}

void MainWindow::LockSave()
{
    ui->m_SaveData->setEnabled(true);
}

void MainWindow::ExportScore()
{
    QList<UserInfo_t> users;
    if (m_pProcessThread)
        users = m_pProcessThread->UserList();
    m_pDataOperate->ExportReportPdf(GetTableHTML(users), tr("成绩.pdf"));
}

void MainWindow::ExportReport()
{
    // With no report thread yet, one is started and waited for, which blocks the window until its
    // HTML is complete.
    if (!m_pReportThread) {
        StartReport();
        if (!m_pReportThread)
            return;
        m_pReportThread->wait();
    }
    qCDebug(lcShell) << "generateSucess" << m_pReportThread->Html().size();
    m_pDataOperate->ExportReportHtml(m_pReportThread->Html(), tr("报告.pdf"));
}

void MainWindow::RenewMirrorDlg()
{
    // Replacing the dialog deletes the former one with its connection, so the signal is connected
    // anew.
    m_pMirrorDlg = std::make_unique<MirrorDlg>(m_userInfo);
    connect(m_pMirrorDlg.get(), &MirrorDlg::MirrorSig, this, &MainWindow::CenterMaster);
    m_pMirrorDlg->StartLoadUsers();
}

void MainWindow::MirrorDlgShow()
{
    if (m_pMirrorDlg)
        m_pMirrorDlg->exec();
}

} // namespace tessaran
