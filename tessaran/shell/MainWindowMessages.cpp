/*
 * Writes the run-information pane, shows the alarm window and acts on what Harlowen, Brannock and
 * chat peers send. A text from Brannock is logged, offered to the device and line batches, then
 * tested as a connection query whose answer goes back to its sender. The two batches keep their
 * state between messages. Peer text is escaped before it reaches the pane, because the pane takes
 * HTML.
 */
#include "tessaran/shell/MainWindow.h"
#include "ui_MainWindow.h"

#include "common/CtrlFrameType.h"
#include "common/widgets/MessageBoxSeam.h"
#include "common/PeerText.h"
#include "common/widgets/TimedNotice.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/params/WarningInformationWidget.h"
#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/shell/MainWindowShared.h"
#include "tessaran/shell/RunInfoPane.h"
#include "tessaran/shell/ShellLog.h"

#include <QDateTime>

namespace tessaran {

using namespace MainWindowShared;

// Run information and boxes -----------------------------------------------------------

QString MainWindow::CurrentTimeStamp() const
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh:mm:ss"));
}

// The text is inserted as HTML, so the font tags in this window's own messages take effect and
// callers must escape foreign text first.
void MainWindow::ShowRunInfo(const QString &text)
{
    QString body = text;
    // Just one trailing newline is dropped and the others become breaks: "a\nb\n\n" turns into
    // "a<br>b<br>", which leaves a blank line after the entry.
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    const QString color = ThemeColor(m_colorIndex).name();
    // One arg() call with three strings fills the places in a single pass, so a "%1" inside the
    // body stays as it is.
    const QString line = QStringLiteral("<span style=\"color:%1\">[%2]: %3</span>").arg(color, CurrentTimeStamp(), body);
    RunInfoPane::Append(ui->textBrowser, line, RunInfoLineLimit);
    ui->textBrowser->moveCursor(QTextCursor::End);
}

void MainWindow::MsgboxExitOnTimer(int ms, const QString &title, const QString &text)
{
    TimedNotice::Show(ms, title, text,
                      QStringLiteral("background-color: #222222;color: #BBBBBB;font-family: \"Segoe UI\""));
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
    // The alarm window is a shared instance and WatchAlarms() makes the same connection; without
    // UniqueConnection each showing would add another, and one signal would refresh the table
    // several times.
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

void MainWindow::OnMainReceiveSignal(int frameType)
{
    if (frameType != CTRL_FRAME_QUIT)
        return;
    TimedNotice::Show(3000, tr("Quillmarsh-系统调试"), tr("Quillmarsh-调试程序接收指令,即将退出"));
    QCoreApplication::exit(0);
}

void MainWindow::OnInstallReceiveSignal(const QString &text, int byteCount, const QString &sender)
{
    // Logged first, so this line stands above those the handlers add. The excerpt is for the pane
    // alone; the handlers get the whole text.
    ShowRunInfo(tr("系统接收[%1]信息长度:%2,内容：%3\n")
                    .arg(Escaped(sender), QString::number(byteCount), Escaped(PeerText::Excerpt(text))));
    HandleInstallInfo(text);
    HandleConnectionQuery(text, sender);
}

void MainWindow::OnChatReceiveSignal(const QString &text, const QString &sender)
{
    ShowRunInfo(tr("来自：") + Escaped(sender) + QStringLiteral("\n") + Escaped(PeerText::Excerpt(text))
                + QStringLiteral("\n\n"));
}

void MainWindow::SendUDPInfo(const QString &text)
{
    m_channels.SendToBrannock(text);
    qCDebug(lcShell) << text;
}

void MainWindow::HandleInstallInfo(const QString &text)
{
    // The reset comes first, so both batches have their ids reset before the same text is offered
    // to them.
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
        ShowRunInfo(errorLine.arg(Escaped(PeerText::Excerpt(text))));
        break;
    case InstallBatch::Outcome::OverLimit:
        ShowRunInfo(tr("<font color=#ff0000>批次 %1 的数据超过上限(%2 条或 %3 MB),其余部分不再接收</font>")
                        .arg(QString::number(id), QString::number(InstallBatch::MaxParts),
                             QString::number(InstallBatch::MaxBytes / (1024 * 1024))));
        break;
    case InstallBatch::Outcome::Collected:
        // The count is of the texts the batch now holds, not of this message: 12 texts under id 7
        // after id 6 give "12 [currId:7-LastId:6]" for devices.
        ShowRunInfo(countLine.arg(QString::number(batch.Texts().size()), QString::number(id),
                                  QString::number(previousId)));
        break;
    // Other outcomes stay silent, since every text is offered to both batches.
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
    // Alarms are checked before the reply is tested, so they appear even when the query has no
    // answer.
    WatchAlarms();
    // A null reply means nothing to send, while an empty but non-null one is still passed on. The
    // line below is written only after SendReply() reports success.
    if (reply.isNull() || !m_channels.SendReply(sender, reply))
        return;
    // The length is in UTF-8 bytes, not characters: "时间" counts as 6.
    ShowRunInfo(tr("系统发送信息[长度:%1]: ").arg(reply.toUtf8().size()) + Escaped(reply) + tr(" 对方IP :")
                + Escaped(sender) + QStringLiteral("\n"));
}

void MainWindow::WatchAlarms()
{
    WarningInformationWidget *alarms = WarningInformationWidget::GetInstance();
    alarms->UpdateTable();
    // With no warnings the window is left as it is, neither shown nor hidden.
    if (alarms->WarningCount() == 0)
        return;
    alarms->show();
    connect(alarms, &WarningInformationWidget::UpdateWarning, this, &MainWindow::UpdateWarningMsg,
            Qt::UniqueConnection);
}

} // namespace tessaran
