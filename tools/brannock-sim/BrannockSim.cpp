#include "tools/brannock-sim/BrannockSim.h"

#include "common/CUdpSocket.h"
#include "common/InstallInfoRecvThread.h"
#include "common/UdpPorts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

namespace {

const QString LocalHost = QStringLiteral("127.0.0.1");

QString TextOf(const QByteArray &data, int count)
{
    QByteArray bytes = data.left(qMax(0, count));
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

const QRegularExpression &HeartbeatText()
{
    static const QRegularExpression pattern(QStringLiteral("^userid:([^;]+);;username:"));
    return pattern;
}

} // namespace

BrannockSim::BrannockSim(const BrannockScenario &scenario, const Options &options, QTextStream &out)
    : m_scenario(scenario)
    , m_options(options)
    , m_out(out)
    , m_pSender(std::make_unique<CUdpSocket>())
{
    m_pSender->Init(UdpPorts::TessaranInstall, UdpPorts::Brannock);
}

BrannockSim::~BrannockSim()
{
    if (m_pReceiver)
        m_pReceiver->Stop();
}

bool BrannockSim::Start()
{
    m_pReceiver = new InstallInfoRecvThread(UdpPorts::Brannock, this);
    bool bound = false;
    QEventLoop wait;
    connect(m_pReceiver, &InstallInfoRecvThread::Bound, &wait, [&](bool ok) {
        bound = ok;
        wait.quit();
    }, Qt::QueuedConnection);
    connect(m_pReceiver, &InstallInfoRecvThread::SendRecvInfo, this,
            [this](QByteArray data, int count, QString sender) { OnReceived(data, count, sender, UdpPorts::Brannock); });
    m_pReceiver->start();
    wait.exec();
    if (!bound) {
        m_out << "cannot listen on port " << UdpPorts::Brannock << Qt::endl;
        return false;
    }
    m_out << "listening on " << UdpPorts::Brannock << Qt::endl;
    if (m_options.timeoutMs > 0) {
        QTimer::singleShot(m_options.timeoutMs, this, [this]() {
            m_out << "timed out" << Qt::endl;
            emit Finished(2);
        });
    }
    QStringList first;
    if (m_options.reset)
        first.append(QStringLiteral("{\"resetCountId\":true}"));
    if (m_options.sendBatches && m_options.batchesOn.isEmpty()) {
        first += m_scenario.DeviceMessages() + m_scenario.LineMessages();
        m_batchesSent = true;
    }
    if (m_options.sendQueries && m_options.queriesOn.isEmpty()) {
        first += m_scenario.QueryMessages(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        m_queriesSent = true;
    }
    Queue(first);
    if (first.isEmpty())
        ArmListenEnd();
    return true;
}

void BrannockSim::OnReceived(const QByteArray &data, int count, const QString &sender, int port)
{
    const QString text = TextOf(data, count);
    m_out << "[" << port << "] " << sender << " " << text << Qt::endl;
    const QRegularExpressionMatch heartbeat = HeartbeatText().match(text);
    if (heartbeat.hasMatch() && heartbeat.captured(1) != m_heartbeatUser) {
        m_heartbeatUser = heartbeat.captured(1);
        emit HeartbeatUser(m_heartbeatUser);
    }
    if (!m_options.exitOn.isEmpty() && text.contains(m_options.exitOn)) {
        emit Finished(0);
        return;
    }
    if (m_options.sendBatches && !m_batchesSent && !m_options.batchesOn.isEmpty()
        && text.contains(m_options.batchesOn)) {
        m_batchesSent = true;
        Queue(m_scenario.DeviceMessages() + m_scenario.LineMessages());
    }
    if (m_options.sendQueries && !m_queriesSent && !m_options.queriesOn.isEmpty()
        && text.contains(m_options.queriesOn)) {
        m_queriesSent = true;
        Queue(m_scenario.QueryMessages(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    }
}

void BrannockSim::Queue(const QStringList &messages)
{
    m_pending += messages;
    if (!m_sending && !m_pending.isEmpty()) {
        m_sending = true;
        SendNext();
    }
}

void BrannockSim::SendNext()
{
    if (m_pending.isEmpty()) {
        m_sending = false;
        ArmListenEnd();
        return;
    }
    const QString message = m_pending.takeFirst();
    m_pSender->SendData(LocalHost, message.toUtf8());
    m_out << "sent " << message << Qt::endl;
    QTimer::singleShot(m_options.intervalMs, this, &BrannockSim::SendNext);
}

bool BrannockSim::WaitsForSomething() const
{
    return (m_options.sendBatches && !m_batchesSent) || (m_options.sendQueries && !m_queriesSent)
           || !m_options.exitOn.isEmpty();
}

void BrannockSim::ArmListenEnd()
{
    if (m_options.listenMs < 0 || WaitsForSomething())
        return;
    QTimer::singleShot(m_options.listenMs, this, [this]() { emit Finished(0); });
}
