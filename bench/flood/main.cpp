// Floods Tessaran's three input ports (8789, 8791, 8859) with 60,000 datagrams of each hostile
// kind within about 15 s: random bytes, "COMM" frames with lying lengths, huge and deep JSON,
// invalid UTF-8. Meanwhile Harlowen's heartbeat goes to 8789 every 100 ms and a well-formed
// connectivity query goes to 8791 every 500 ms, during the flood and after it. Measures how
// soon after the flood's end the queries are answered, how many heartbeats are acknowledged,
// the longest pass of the window's event loop, and how much the resident memory grows. The
// window is Tessaran's own MainWindow with its channels and their receive threads, in this
// process on the offscreen platform; the ports are taken under the tests' port lock.
//
//   bench_flood [datagrams per kind and port]   (default 60000)

#include "common/CtrlFrameHeader.h"
#include "common/CtrlFrameType.h"
#include "tessaran/shell/MainWindow.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpPortsLock.h"
#include "common/UdpPorts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace tessaran;

namespace {

constexpr int FloodSeconds = 15;

double ResidentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

QByteArray Datagram(int kind, QRandomGenerator &random)
{
    switch (kind) {
    case 0: { // random bytes
        QByteArray bytes(1 + random.bounded(2048), '\0');
        for (char &c : bytes)
            c = static_cast<char>(random.bounded(256));
        return bytes;
    }
    case 1: { // COMM frames whose length field lies
        QByteArray frame = CtrlFrameHeader::BuildFrame(random.bounded(2) ? CTRL_FRAME_USER : CTRL_FRAME_QUIT, 1, 3,
                                                       QByteArray(random.bounded(512), 'x'));
        frame.replace(8, 4, CtrlFrameHeader::IntPayload(static_cast<qint32>(random.generate())));
        return frame;
    }
    case 2: { // huge, or deep, JSON
        if (random.bounded(2))
            return QByteArray("{\"k\":\"") + QByteArray(20000, 'j') + "\"}";
        return QByteArray(8000, '[') + QByteArray(8000, ']');
    }
    default: { // invalid UTF-8
        QByteArray bytes(1000, '\xff');
        for (int i = 0; i < bytes.size(); i += 3)
            bytes[i] = static_cast<char>(0xc0 | random.bounded(2));
        return bytes;
    }
    }
}

// One flooding socket per port and kind, bound to 127.0.0.1 and kept open.
void Flood(quint16 port, int kind, int count, std::atomic<long long> *sent)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    address.sin_port = htons(port);
    QRandomGenerator random(port * 10 + kind);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = Datagram(kind, random);
        if (sendto(fd, bytes.constData(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&address), sizeof address) >= 0)
            ++*sent;
        // Spread over the flood time.
        const auto due = start + std::chrono::microseconds(static_cast<long long>(i) * FloodSeconds * 1000000 / count);
        std::this_thread::sleep_until(due);
    }
    close(fd);
}

QByteArray Query(int n)
{
    return QStringLiteral("{\"connection_type\":\"ping:pc-pc\",\"start_SN\":\"SN-NONE\",\"end_param\":\"10.0.0.%1\","
                          "\"bak_up\":\"\",\"time\":\"%2\"}")
               .arg(n % 250 + 1)
               .arg(n)
               .toUtf8()
           + QByteArray(1, '\0');
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("BREVIK_WORKDIR_TEMPLATE", BREVIK_WORKDIR_SOURCE);
    QApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{if-critical}%{message}%{endif}"));
    const int perKind = argc > 1 ? QByteArray(argv[1]).toInt() : 60000;

    UdpPortsLock ports;
    TestWorkDir dir;
    if (!ports.Locked() || !dir.isValid() || !ShellTestSupport::PrepareDatabase(dir)) {
        std::fprintf(stderr, "cannot take the ports or prepare the working directory\n");
        return 1;
    }
    const QString userId = ShellTestSupport::AddUser(QStringLiteral("flood"), QStringLiteral("flood"), 2, true,
                                                     QStringLiteral("AA:BB:CC:00:11:99"));
    BoxRecorder boxes;
    QUdpSocket harlowen;
    QUdpSocket brannock;
    // Held alone, so that no other program's socket shares them and takes the replies.
    if (!harlowen.bind(QHostAddress(QHostAddress::LocalHost), UdpPorts::HarlowenFrames, QUdpSocket::DontShareAddress)
        || !brannock.bind(QHostAddress(QHostAddress::LocalHost), UdpPorts::Brannock, QUdpSocket::DontShareAddress)) {
        std::fprintf(stderr, "cannot listen on 8787/8788\n");
        return 1;
    }
    MainWindow window(userId);
    window.show();
    QCoreApplication::processEvents();
    const double rssBefore = ResidentMb();

    QElapsedTimer clock;
    clock.start();
    const qint64 floodMs = FloodSeconds * 1000;
    const qint64 endMs = floodMs + 5000;

    // Harlowen's heartbeat and its acknowledgements.
    int heartbeats = 0;
    int acks = 0;
    qint64 lastAckMs = -1;
    QUdpSocket heartbeatSender;
    heartbeatSender.bind(QHostAddress(QHostAddress::LocalHost), 0);
    const QByteArray heartbeat = CtrlFrameHeader::BuildFrame(CTRL_FRAME_USER, 1, 3, QByteArray(256, '\0'));
    QTimer heartbeatTimer;
    QObject::connect(&heartbeatTimer, &QTimer::timeout, [&]() {
        heartbeatSender.writeDatagram(heartbeat, QHostAddress(QHostAddress::LocalHost), UdpPorts::TessaranControl);
        ++heartbeats;
    });
    QObject::connect(&harlowen, &QUdpSocket::readyRead, [&]() {
        while (harlowen.hasPendingDatagrams()) {
            harlowen.receiveDatagram();
            ++acks;
            lastAckMs = clock.elapsed();
        }
    });

    // Queries every 500 ms; the replies come back on 8788 in order.
    QList<qint64> querySent;
    QUdpSocket querySender;
    querySender.bind(QHostAddress(QHostAddress::LocalHost), 0);
    QTimer queryTimer;
    QObject::connect(&queryTimer, &QTimer::timeout, [&]() {
        querySender.writeDatagram(Query(querySent.size()), QHostAddress(QHostAddress::LocalHost), UdpPorts::TessaranInstall);
        querySent.append(clock.elapsed());
    });
    QHash<int, qint64> answeredAt;
    const auto readReplies = [&]() {
        while (brannock.hasPendingDatagrams()) {
            const QByteArray reply = brannock.receiveDatagram().data();
            if (!reply.contains("is_connect"))
                continue;
            const QJsonObject object = QJsonDocument::fromJson(reply.left(reply.indexOf('\0'))).object();
            answeredAt.insert(object.value(QStringLiteral("time")).toString().toInt(), clock.elapsed());
        }
    };
    QObject::connect(&brannock, &QUdpSocket::readyRead, readReplies);
    // "qtOpenCmd" is already waiting: a socket whose datagram is not read signals no more.
    readReplies();

    double rssPeak = rssBefore;
    QTimer memoryTimer;
    QObject::connect(&memoryTimer, &QTimer::timeout, [&]() { rssPeak = qMax(rssPeak, ResidentMb()); });

    std::atomic<long long> sent{0};
    std::vector<std::thread> flooders;
    for (quint16 port : {UdpPorts::TessaranControl, UdpPorts::TessaranInstall, UdpPorts::TessaranChat})
        for (int kind = 0; kind < 4; ++kind)
            flooders.emplace_back(Flood, port, kind, perKind, &sent);

    heartbeatTimer.start(100);
    queryTimer.start(500);
    memoryTimer.start(200);
    qint64 floodEndMs = -1;
    // The longest pass of the event loop: how long the window stops answering at most.
    qint64 longestTurnMs = 0;
    while (clock.elapsed() < endMs) {
        const qint64 turnStart = clock.elapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        longestTurnMs = qMax(longestTurnMs, clock.elapsed() - turnStart);
        if (floodEndMs < 0 && sent.load() >= 12LL * perKind)
            floodEndMs = clock.elapsed();
    }
    for (std::thread &flooder : flooders)
        flooder.join();
    if (floodEndMs < 0)
        floodEndMs = clock.elapsed();
    // A last query after everything.
    queryTimer.stop();
    heartbeatTimer.stop();
    const qint64 lastQuerySent = clock.elapsed();
    querySender.writeDatagram(Query(querySent.size()), QHostAddress(QHostAddress::LocalHost), UdpPorts::TessaranInstall);
    querySent.append(lastQuerySent);
    while (clock.elapsed() < lastQuerySent + 3000 && !answeredAt.contains(querySent.size() - 1))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    rssPeak = qMax(rssPeak, ResidentMb());

    // Queries sent during the flood: answered how long after its end at the latest; queries
    // sent after it: the longest wait for an answer.
    int sentDuring = 0;
    int answeredDuring = 0;
    qint64 latestDuring = 0;
    int answeredAfter = 0;
    qint64 longestAfter = 0;
    QStringList unanswered;
    for (int n = 0; n < querySent.size(); ++n) {
        const bool during = querySent.at(n) < floodEndMs;
        sentDuring += during ? 1 : 0;
        if (!answeredAt.contains(n)) {
            unanswered.append(QStringLiteral("%1 ms").arg(querySent.at(n)));
            continue;
        }
        if (during) {
            ++answeredDuring;
            latestDuring = qMax(latestDuring, answeredAt.value(n) - floodEndMs);
        } else {
            ++answeredAfter;
            longestAfter = qMax(longestAfter, answeredAt.value(n) - querySent.at(n));
        }
    }
    std::printf("datagrams sent: %lld (%d kinds x 3 ports x %d) in %.1f s\n", sent.load(), 4, perKind,
                floodEndMs / 1000.0);
    std::printf("queries during the flood: %d sent, %d answered, the last %lld ms after the flood's end\n",
                sentDuring, answeredDuring, latestDuring);
    std::printf("queries after the flood: %d sent, %d answered, the longest wait %lld ms\n",
                int(querySent.size()) - sentDuring, answeredAfter, longestAfter);
    if (!unanswered.isEmpty())
        std::printf("unanswered queries, sent at: %s\n", qPrintable(unanswered.join(QStringLiteral(", "))));
    std::printf("heartbeats: %d sent, %d acknowledged, last acknowledgement %lld ms after the flood's end\n",
                heartbeats, acks, lastAckMs - floodEndMs);
    std::printf("longest event-loop pass of the window thread: %lld ms\n", longestTurnMs);
    std::printf("resident memory: %.1f MB before, %.1f MB at most, growth %.1f MB\n", rssBefore, rssPeak,
                rssPeak - rssBefore);
    return 0;
}
