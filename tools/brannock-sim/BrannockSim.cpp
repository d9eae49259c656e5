/*
 * Acts as a UDP peer driven by the event loop: it logs what arrives and reacts by matching the
 * text. OnReceived may acknowledge a heartbeat, open or reload a stored scene, queue batches or
 * queries, or end the run. Messages for Tessaran go through Queue and SendNext, one at a time with
 * a pause between them, while texts for Harlowen skip the queue. The kept scene belongs to a user
 * and project, and SetScene replaces the three together. Start must be called before anything is
 * received.
 */
#include "tools/brannock-sim/BrannockSim.h"

#include "tools/brannock-sim/SceneWriter.h"
#include "common/CUdpSocket.h"
#include "common/InstallInfoRecvThread.h"
#include "common/UdpPorts.h"

#include <QDateTime>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>

namespace {

const QString LocalHost = QStringLiteral("127.0.0.1");
// Used both to write m_lastQueryTime and to parse it back in Queries, so the two must share it. It
// keeps whole seconds only.
const QString TimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Takes at most count bytes and stops at the first zero byte: "abc", a zero and "xyz" with count 7
// give "abc". A negative count gives an empty text.
QString TextOf(const QByteArray &data, int count)
{
    QByteArray bytes = data.left(qMax(0, count));
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes);
}

// The capture is the user id: "userid:42;;username:x" gives "42". The text must begin with
// "userid:", and the id can be neither empty nor contain a semicolon.
const QRegularExpression &HeartbeatText()
{
    static const QRegularExpression pattern(QStringLiteral("^userid:([^;]+);;username:"));
    return pattern;
}

std::unique_ptr<CUdpSocket> SenderTo(quint16 port)
{
    auto sender = std::make_unique<CUdpSocket>();
    sender->Init(port, UdpPorts::Brannock);
    return sender;
}

} // namespace

const QString BrannockSim::ReloadText = QStringLiteral("reload:reload");
const QString BrannockSim::HeartbeatAcknowledgement = QStringLiteral("UserInfoReceived");
const QString BrannockSim::StopHeartbeatText = QStringLiteral("CloseHandCheckTimer");
const QString BrannockSim::StartHeartbeatText = QStringLiteral("StartCommCheckTimer");

// The stream is kept by reference and has to outlive this object. The owner and project may still
// be empty here; a heartbeat can fill them in later.
BrannockSim::BrannockSim(const BrannockScenario &scenario, const Options &options, QTextStream &out)
    : m_scenario(scenario)
    , m_options(options)
    , m_out(out)
    , m_scene(scenario.Scene())
    , m_sceneUser(options.userId)
    , m_sceneProject(options.projectId)
{
    // With short-lived senders both pointers stay null, and Send opens a socket for each message
    // instead.
    if (!m_scenario.ShortLivedSender()) {
        m_pTessaranSender = SenderTo(UdpPorts::TessaranInstall);
        m_pHarlowenSender = SenderTo(UdpPorts::HarlowenTexts);
    }
}

BrannockSim::~BrannockSim()
{
    // The receiver is a child object, which the QObject base deletes only after this class's own
    // members are gone, so it is stopped here while they still exist. It is null if Start was
    // never called.
    if (m_pReceiver)
        m_pReceiver->Stop();
}

const BrannockScenario &BrannockSim::Scenario() const
{
    return m_scenario;
}

bool BrannockSim::Start()
{
    m_pReceiver = new InstallInfoRecvThread(UdpPorts::Brannock, this);
    // Connected before Listen, so that nothing received from the start goes unhandled. With this
    // object as context, the lambda runs in its thread.
    connect(m_pReceiver, &InstallInfoRecvThread::SendRecvInfo, this,
            [this](QByteArray data, int count, QString sender) { OnReceived(data, count, sender); });
    if (!m_pReceiver->Listen())
        return false;
    m_out << "listening on " << UdpPorts::Brannock << Qt::endl;
    emit SceneChanged(m_sceneUser, m_sceneProject, m_scene.DeviceCount(), m_scene.CableCount());
    // This limit runs from the start, whatever is still being sent or awaited; 0 sets no limit.
    if (m_options.timeoutMs > 0) {
        QTimer::singleShot(m_options.timeoutMs, this, [this]() {
            m_out << "timed out" << Qt::endl;
            emit Finished(2);
        });
    }
    // The first messages go out in a fixed order: the reset, then batches, then queries. Batches
    // or queries with a trigger text are left to OnReceived.
    QStringList first;
    if (m_options.reset)
        first.append(QStringLiteral("{\"resetCountId\":true}"));
    if (m_options.sendBatches && m_options.batchesOn.isEmpty())
        first += Batches();
    if (m_options.sendQueries && m_options.queriesOn.isEmpty())
        first += Queries();
    Queue(first);
    // Normally SendNext arms the end once the queue has drained; with nothing to send it never
    // runs, so the end is armed here.
    if (first.isEmpty())
        ArmListenEnd();
    return true;
}

// The checks are not exclusive: one text can be a heartbeat and also trigger batches and queries.
// Only a match with exitOn cuts the rest short.
void BrannockSim::OnReceived(const QByteArray &data, int count, const QString &sender)
{
    const QString text = TextOf(data, count);
    m_out << "[" << UdpPorts::Brannock << "] " << sender << " " << text << Qt::endl;
    emit Received(text);
    const QRegularExpressionMatch heartbeat = HeartbeatText().match(text);
    if (heartbeat.hasMatch())
        OnHeartbeat(heartbeat.captured(1));
    if (text.contains(QStringLiteral("\"is_connect\"")))
        emit TestAnswered(text);
    if (!m_options.exitOn.isEmpty() && text.contains(m_options.exitOn)) {
        emit Finished(0);
        return;
    }
    // ReloadScene runs only if batches are enabled and the text asks for it, and a failed reload
    // sends nothing.
    if (m_options.sendBatches && text.contains(ReloadText) && ReloadScene())
        Queue(Batches());
    if (m_options.sendBatches && !m_options.batchesOn.isEmpty() && text.contains(m_options.batchesOn))
        Queue(Batches());
    if (m_options.sendQueries && !m_options.queriesOn.isEmpty() && text.contains(m_options.queriesOn))
        Queue(Queries());
}

void BrannockSim::SendToHarlowen(const QString &text)
{
    Send(UdpPorts::HarlowenTexts, text);
}

// Every heartbeat is acknowledged, but the scene is touched only when the user differs from the
// last one, since the same heartbeat keeps coming. With followHeartbeat the user's stored scene is
// opened; otherwise the present scene merely gets an owner, unless the options already name one.
void BrannockSim::OnHeartbeat(const QString &userId)
{
    SendToHarlowen(HeartbeatAcknowledgement);
    if (userId == m_heartbeatUser)
        return;
    m_heartbeatUser = userId;
    if (m_options.followHeartbeat)
        OpenUserScene(userId);
    else if (m_options.userId.isEmpty())
        SetScene(m_scene, userId, m_options.projectId);
}

// A stored scene with at least one device wins; otherwise the scenario is stored for the user and
// used. Each failure returns before SetScene, so the present scene and its owner stay as they
// were.
void BrannockSim::OpenUserScene(const QString &userId)
{
    SceneWriter writer;
    if (!writer.Open()) {
        m_out << "brannock-sim: cannot open the scene of " << userId << ": " << writer.ErrorText() << Qt::endl;
        return;
    }
    const QString projectId = m_options.projectId.isEmpty() ? writer.ProjectOf(userId) : m_options.projectId;
    QMap<QString, QStringList> rows;
    if (!writer.Read(userId, projectId, rows)) {
        m_out << "brannock-sim: cannot read the scene rows: " << writer.ErrorText() << Qt::endl;
        return;
    }
    const BrannockScene stored = BrannockScene::FromRows(rows);
    if (stored.DeviceCount() > 0) {
        m_out << "scene rows read for project " << projectId << Qt::endl;
        SetScene(stored, userId, projectId);
        return;
    }
    // Seeds from the scenario rather than m_scene, which may by now hold another user's scene or
    // lack cables taken out.
    const BrannockScene seeded = m_scenario.Scene();
    if (!writer.Write(userId, projectId, seeded.Rows())) {
        m_out << "brannock-sim: cannot store the scene rows: " << writer.ErrorText() << Qt::endl;
        return;
    }
    m_out << "scene rows stored for project " << projectId << Qt::endl;
    SetScene(seeded, userId, projectId);
}

// Returns true only when the scene was replaced; on failure the old one stays. Unlike
// OpenUserScene, it accepts stored rows without devices and does not fall back on the scenario.
bool BrannockSim::ReloadScene()
{
    if (m_sceneUser.isEmpty()) {
        m_out << "brannock-sim: no user to reload the scene of" << Qt::endl;
        return false;
    }
    SceneWriter writer;
    QMap<QString, QStringList> rows;
    const bool open = writer.Open();
    // The writer is asked for a project only when none is known and the database is open; the test
    // below stops at a failed open in the same way.
    const QString projectId = m_sceneProject.isEmpty() && open ? writer.ProjectOf(m_sceneUser) : m_sceneProject;
    if (!open || !writer.Read(m_sceneUser, projectId, rows)) {
        m_out << "brannock-sim: cannot reload the scene: " << writer.ErrorText() << Qt::endl;
        return false;
    }
    int skipped = 0;
    const BrannockScene scene = BrannockScene::FromRows(rows, &skipped);
    m_out << "scene reloaded for project " << projectId << ": " << scene.DeviceCount() << " devices, "
          << scene.CableCount() << " cables";
    if (skipped > 0)
        m_out << ", " << skipped << " unreadable rows left out";
    m_out << Qt::endl;
    SetScene(scene, m_sceneUser, projectId);
    return true;
}

void BrannockSim::RemoveFirstCable()
{
    if (!m_scene.RemoveFirstCable()) {
        m_out << "brannock-sim: the scene has no cable left" << Qt::endl;
        return;
    }
    m_out << "cable removed: " << m_scene.CableCount() << " cables left" << Qt::endl;
    // A scene without an owner has nowhere to be stored, so it is only announced and sent.
    if (!m_sceneUser.isEmpty() && !StoreScene())
        return;
    emit SceneChanged(m_sceneUser, m_sceneProject, m_scene.DeviceCount(), m_scene.CableCount());
    Queue(Batches());
}

bool BrannockSim::StoreScene()
{
    SceneWriter writer;
    const bool open = writer.Open();
    const QString projectId = m_sceneProject.isEmpty() && open ? writer.ProjectOf(m_sceneUser) : m_sceneProject;
    if (!open || !writer.Write(m_sceneUser, projectId, m_scene.Rows())) {
        m_out << "brannock-sim: cannot store the scene rows: " << writer.ErrorText() << Qt::endl;
        return false;
    }
    m_out << "scene rows stored for project " << projectId << Qt::endl;
    return true;
}

// The arguments may be this object's own fields: OnHeartbeat passes m_scene and ReloadScene passes
// m_sceneUser. Each is simply assigned to itself then.
void BrannockSim::SetScene(const BrannockScene &scene, const QString &userId, const QString &projectId)
{
    m_scene = scene;
    m_sceneUser = userId;
    m_sceneProject = projectId;
    emit SceneChanged(userId, projectId, scene.DeviceCount(), scene.CableCount());
}

// Device and cable messages of one sending share an id, and the next call moves on by one: a
// scenario batchId of 5 gives 5, 6, 7. The id is used up when the texts are built, not when they
// leave.
QStringList BrannockSim::Batches()
{
    BrannockScene::Batching batching = m_scenario.Batching();
    batching.id += m_scenesSent++;
    return m_scene.DeviceMessages(batching) + m_scene.LineMessages(batching);
}

QStringList BrannockSim::Queries()
{
    // Every round of tests carries a time of its own, one second after the last at least.
    QDateTime time = QDateTime::currentDateTime();
    // Before the first round there is no valid earlier time and the clock is used. After a round
    // at 10:00:05, a call at 10:00:05.7 is moved to 10:00:06 and another straight after to
    // 10:00:07, so quick rounds can run ahead of the clock.
    const QDateTime last = QDateTime::fromString(m_lastQueryTime, TimeFormat);
    if (last.isValid() && time <= last.addSecs(1))
        time = last.addSecs(1);
    m_lastQueryTime = time.toString(TimeFormat);
    const QStringList queries = m_scenario.QueryMessages(m_lastQueryTime);
    // The signal is emitted while the round is built, before the caller queues the texts for
    // sending.
    for (const QString &query : queries)
        emit TestSent(query);
    return queries;
}

// m_sending means that a chain of SendNext calls is already running. New messages then only join
// the list, as a second chain would break the pause between messages. Otherwise the first message
// leaves at once, within this call.
void BrannockSim::Queue(const QStringList &messages)
{
    m_pending += messages;
    if (!m_sending && !m_pending.isEmpty()) {
        m_sending = true;
        SendNext();
    }
}

// Each call sends one message and schedules the next. One more call after the last message finds
// the list empty and ends the chain: with an interval of 30 ms, three messages leave at about 0,
// 30 and 60, and listening time starts at 90.
void BrannockSim::SendNext()
{
    if (m_pending.isEmpty()) {
        m_sending = false;
        ArmListenEnd();
        return;
    }
    // Taken off the list before sending, so a handler of Sent may queue more without disturbing
    // this message.
    const QString message = m_pending.takeFirst();
    Send(UdpPorts::TessaranInstall, message);
    QTimer::singleShot(m_options.intervalMs, this, &BrannockSim::SendNext);
}

void BrannockSim::Send(quint16 port, const QString &text)
{
    // The temporary socket lives until the end of this statement, so it is destroyed as soon as
    // SendData returns.
    if (m_scenario.ShortLivedSender())
        SenderTo(port)->SendData(LocalHost, text.toUtf8());
    else
        (port == UdpPorts::HarlowenTexts ? m_pHarlowenSender : m_pTessaranSender)->SendData(LocalHost, text.toUtf8());
    if (port == UdpPorts::HarlowenTexts)
        m_out << "sent to " << port << " " << text << Qt::endl;
    else
        m_out << "sent " << text << Qt::endl;
    emit Sent(text);
}

// A trigger text counts only if its kind of sending is enabled, while exitOn counts by itself.
bool BrannockSim::WaitsForSomething() const
{
    return (m_options.sendBatches && !m_options.batchesOn.isEmpty())
           || (m_options.sendQueries && !m_options.queriesOn.isEmpty()) || !m_options.exitOn.isEmpty();
}

// While a trigger or exit text is awaited, the run ends only through exitOn or the timeout.
// Otherwise a negative listenMs listens without end, and 0 finishes as soon as the event loop gets
// to the timer.
void BrannockSim::ArmListenEnd()
{
    if (m_options.listenMs < 0 || WaitsForSomething())
        return;
    QTimer::singleShot(m_options.listenMs, this, [this]() { emit Finished(0); });
}
