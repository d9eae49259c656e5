/*
 * Runs one network and database check on a worker thread and reports it through signals. With a
 * host set, the ping verdict chooses the message and the database is probed at the end; without
 * one, only the database is probed. SetParam has to come before the thread starts, since m_host is
 * read in run without a lock.
 */
#include "tessaran/shell/CheckNet.h"

#include "common/platform/HostPing.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/shell/ShellLog.h"

#include <QDateTime>
#include <QRegularExpression>

namespace tessaran {

CheckNet::CheckNet(QObject *parent)
    : QThread(parent)
{
}

void CheckNet::SetParam(const QString &host)
{
    m_host = host;
}

CheckNet::PingResult CheckNet::Ping(const QString &host)
{
    const HostPing ping = HostPing::Run(host);
    return ParsePing(ping.normalExit, ping.exitCode, ping.output);
}

CheckNet::PingResult CheckNet::ParsePing(bool normalExit, int exitCode, const QString &output)
{
    PingResult result;
    result.reachable = normalExit && exitCode == 0;
    if (!result.reachable)
        return result;
    // Captures the second number after the equals sign: "= 0.041/0.052/0.063/0.009 ms" gives
    // 0.052. The fourth number is optional. Output that does not match leaves averageMs at 0.0
    // with the host still reachable.
    static const QRegularExpression rtt(QStringLiteral("=\\s*[0-9.]+/([0-9.]+)/[0-9.]+(?:/[0-9.]+)?\\s*ms"));
    const QRegularExpressionMatch match = rtt.match(output);
    if (match.hasMatch())
        result.averageMs = match.captured(1).toDouble();
    return result;
}

QString CheckNet::BrokenText()
{
    return tr("<font color= #ff0000>网络存在断开状况,请注意网络质量，如无问题可忽略\n</font>");
}

QString CheckNet::HighDelayText(double averageMs)
{
    // Milliseconds become seconds here, so 1500 is shown as 1.5.
    return tr("<font color= #ffff00>网络存在较高延迟:%1s,可能造成数据丢失，如无问题可忽略\n</font>")
        .arg(QString::number(averageMs / 1000.0, 'g', 6));
}

QString CheckNet::GoodText()
{
    return tr("<font color= #00aa00>当前时刻网络状况较好，云服务器连接正常!\n</font>");
}

QString CheckNet::DatabaseLostText()
{
    return tr("<font color= #ff0000>数据库连接中断，正在尝试重新连接...\n</font>");
}

bool CheckNet::ProbeDatabase()
{
    m_databaseAlive = DataBaseOperation::GetInstance()->IsDataBaseAlive();
    return m_databaseAlive;
}

void CheckNet::run()
{
    qCDebug(lcShell) << "Strart" << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (m_host.isEmpty()) {
        if (!ProbeDatabase()) {
            emit ShowRunInfo(DatabaseLostText());
            emit ReconnectDataBase();
        }
        emit Finish(m_databaseAlive);
        return;
    }
    const PingResult ping = Ping(m_host);
    if (!ping.reachable) {
        emit ShowRunInfo(BrokenText());
        m_databaseAlive = false;
    } else if (ping.averageMs > 1000.0) {
        // Good pings are reported only in minutes divisible by five, such as 10:05 and 10:10; in
        // other minutes the check adds no line.
        emit ShowRunInfo(HighDelayText(ping.averageMs));
    } else if (QTime::currentTime().minute() % 5 == 0) {
        if (!ProbeDatabase()) {
            qCDebug(lcShell) << "ReconnectDataBase";
            emit ReconnectDataBase();
        }
        emit ShowRunInfo(GoodText());
    }
    // Finish carries the result of a fresh database probe, not the ping verdict.
    emit Finish(ProbeDatabase());
}

} // namespace tessaran
