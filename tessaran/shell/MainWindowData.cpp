#include "shell/MainWindow.h"
#include "ui_MainWindow.h"

#include "archive/DataOperate.h"
#include "data/DataBaseOperation.h"

#include <QDebug>
#include <QFile>
#include <QMutexLocker>
#include <QRegularExpression>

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
            qDebug() << "连接失败";
            return;
        }
    }
    // A stored id is lower-case hex; anything else would name another file.
    const QString userId = m_pDataOperate->User().user_id;
    static const QRegularExpression storedId(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]+")));
    if (!storedId.match(userId).hasMatch()) {
        ShowRunInfo(tr("<font color=#ff0000>下载数据失败:用户标识无效</font>"));
        return;
    }
    const QString brannockFile = BrannockDataFolder + QStringLiteral("lc") + userId + QStringLiteral(".db");
    if (!QFile::exists(brannockFile)) {
        qDebug() << "Not Find";
    } else if (!QFile::remove(brannockFile)) {
        qDebug() << "Clear Fault!!";
        return;
    }
    {
        QMutexLocker locker(m_pDataOperate->LocalDataMutex());
        m_pDataOperate->LocalDevices().clear();
        m_pDataOperate->LocalConnections().clear();
        m_pDataOperate->SaveLocalData();
    }
    qDebug() << "Clear Sucessfully";
    m_pDataOperate->NotifyReload();
}
