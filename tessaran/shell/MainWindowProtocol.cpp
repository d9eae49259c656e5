/*
 * Loads the protocol data in a background thread and plays the rows for the scene's last query
 * into a table, one row per timer tick. StartProtocolThread comes first; the thread's end leads to
 * ReadFinishPrint, which reports failures and starts the connection watch. SetProtocol empties the
 * table and restarts the timer, and ShowProtocolData adds rows until a list runs out. The player
 * and the click handler both get their lists from ProtocolLists, which yields none until the
 * thread has finished.
 */
#include "tessaran/shell/MainWindow.h"
#include "ui_MainWindow.h"
#include "ui_ProtocolPage.h"

#include "tessaran/scene/GraphicsScene.h"
#include "tessaran/shell/MainWindowShared.h"
#include "tessaran/shell/ProtocolThread.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

namespace tessaran {

using namespace MainWindowShared;

// Protocol data view ------------------------------------------------------------------

void MainWindow::StartProtocolThread()
{
    ui->m_pProtocolAction->setEnabled(false);
    m_pProtocolTimer = nullptr;
    m_pProtocolThread = new ProtocolThread(this);
    // The signal comes from the worker thread; the automatic connection queues the slot to the
    // window's thread, where it may touch widgets.
    connect(m_pProtocolThread, &QThread::finished, this, &MainWindow::ReadFinishPrint);
    m_pProtocolThread->start(QThread::InheritPriority);
}

void MainWindow::ReadFinishPrint()
{
    ui->m_pProtocolAction->setEnabled(true);
    const QString userId = Escaped(m_userInfo.user_id);
    for (const ProtocolThread::Failure &failure : m_pProtocolThread->failures) {
        const QString file = Escaped(QStringLiteral("ProtocalData/") + failure.fileName);
        ShowRunInfo(failure.reason.isEmpty()
                        ? tr("<font color=#ff0000>协议数据文件 %1 不存在</font>").arg(file)
                        : tr("<font color=#ff0000>协议数据文件 %1 无法加载: %2</font>")
                              .arg(file, Escaped(failure.reason)));
    }
    if (m_pProtocolThread->loaded) {
        ShowRunInfo(tr("配置信息加载成功!请愉快的开始实验吧[%1]").arg(userId));
    } else {
        ui->m_pProtocolAction->setVisible(false);
        ShowRunInfo(tr("配置信息加载完毕![%1]").arg(userId));
    }
    CheckConnect();
    // User type 2 is ready at this point; otherwise m_initDone waits for the end of the user list
    // job, in UserClassInfoThreadFinish.
    if (m_userInfo.user_type == 2) {
        m_initDone = true;
        EnableTools(true);
    }
}

void MainWindow::SetProtocol()
{
    Ui::ProtocolPage *page = ProtocolUi();
    StopDynamicShow();
    ui->m_pMainStackedWidget->setCurrentIndex(2);
    page->m_protocolWidget->clearContents();
    page->m_protocolWidget->setRowCount(0);
    // The timer is made once and reused, as a second connected one would add rows at double pace.
    if (!m_pProtocolTimer) {
        m_pProtocolTimer = new QTimer(this);
        connect(m_pProtocolTimer, &QTimer::timeout, this, &MainWindow::ShowProtocolData);
    }
    m_pProtocolTimer->stop();
    m_protocolRow = 0;
    m_pProtocolTimer->start(ProtocolRowIntervalMs);
}

void MainWindow::ShowProtocolData()
{
    Ui::ProtocolPage *page = ProtocolUi();
    const LastQueryRecord &query = m_pScene->lastQuery;
    const QList<ProtocolRow> *first = nullptr;
    const QList<ProtocolRow> *second = nullptr;
    // The shorter list sets the end: with 12 and 10 rows, the tick at m_protocolRow 10 stops the
    // timer, whichever list is on show.
    if (!ProtocolLists(query.kind, &first, &second) || m_protocolRow >= first->size()
        || m_protocolRow >= second->size()) {
        m_pProtocolTimer->stop();
        return;
    }
    const ProtocolRow row =
        (query.result ? first : second)->at(m_protocolRow).Shown(query.kind, query.firstText, query.secondText);
    page->m_protocolWidget->setRowCount(m_protocolRow + 1);
    for (int column = 0; column < 5; ++column)
        page->m_protocolWidget->setItem(m_protocolRow, column, new QTableWidgetItem(row.Column(column + 1)));
    ++m_protocolRow;
}

void MainWindow::on_m_protocolWidget_itemClicked(QTableWidgetItem *item)
{
    if (!item)
        return;
    const int row = item->row();
    const LastQueryRecord &query = m_pScene->lastQuery;
    const QList<ProtocolRow> *first = nullptr;
    const QList<ProtocolRow> *second = nullptr;
    QString detail;
    // Picks the list by the same rule as ShowProtocolData, so the clicked row number fits the row
    // shown.
    if (ProtocolLists(query.kind, &first, &second) && row >= 0 && row < first->size() && row < second->size())
        detail = (query.result ? first : second)->at(row).detail;
    // Workbook text: shown as plain text, never as markup.
    ProtocolUi()->m_protocolEdit->setPlainText(ProtocolRow::DetailText(detail));
}

// Points first and second at the two row lists for a query kind. On false they are left untouched,
// so callers must test the result before using them. The lists belong to the thread object and are
// withheld until it has finished, as it may still be filling them.
bool MainWindow::ProtocolLists(int kind, const QList<ProtocolRow> **first,
                               const QList<ProtocolRow> **second) const
{
    if (!m_pProtocolThread || !m_pProtocolThread->isFinished())
        return false;
    switch (kind) {
    case 1:
        *first = &m_pProtocolThread->h323Rows1;
        *second = &m_pProtocolThread->h323Rows2;
        return true;
    case 2:
        *first = &m_pProtocolThread->phoneRows1;
        *second = &m_pProtocolThread->phoneRows2;
        return true;
    case 3:
        *first = &m_pProtocolThread->pcTcpIpRows1;
        *second = &m_pProtocolThread->pcTcpIpRows2;
        return true;
    default:
        return false;
    }
}

} // namespace tessaran
