// Synchronises N devices without positions (and 2N cables) through the scene, as the
// centralised management does, and measures on the window thread: the longest time the
// event loop did not turn, and the total time until the tools come back (positions stored).
// A row holds as many slots as devices; devices whose row has no free slot left keep no
// stored position, as the layout rule says.
//
//   bench_placement [N ...]   sizes (default 1000 10000, or BENCH_PLACEMENT_SIZES)

#include "bench/support/BenchSupport.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/scene/GraphicsItemDevice.h"
#include "tessaran/scene/GraphicsScene.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>

using namespace tessaran;

namespace {

QJsonObject EndPoint(const QJsonObject &device, int port)
{
    return QJsonObject{{"DeviceSN", device.value("sNumber")}, {"DeviceType", device.value("deviceType")},
                       {"PortName", QStringLiteral("FE%1").arg(port)}};
}

void Generate(int count, QStringList *devices, QStringList *lines)
{
    QRandomGenerator random(7);
    QList<QJsonObject> elements;
    for (int i = 0; i < count; ++i)
        elements.append(QJsonObject{{"deviceType", DeviceTypeTable[i % DeviceTypeCount].typeKey},
                                    {"title", QStringLiteral("D%1").arg(i)},
                                    {"sNumber", QStringLiteral("P%1-%2").arg(count).arg(i)}});
    QList<QJsonObject> lans;
    QSet<QPair<int, int>> pairs;
    while (lans.size() < 2 * count) {
        const int a = random.bounded(count);
        const int b = random.bounded(count);
        if (a == b || pairs.contains(qMakePair(qMin(a, b), qMax(a, b))))
            continue;
        pairs.insert(qMakePair(qMin(a, b), qMax(a, b)));
        lans.append(QJsonObject{{"lanType", 3}, {"c1Meta", EndPoint(elements.at(a), lans.size())},
                                {"c2Meta", EndPoint(elements.at(b), lans.size())}});
    }
    *devices = BenchSupport::Batches(elements, "devices");
    *lines = BenchSupport::Batches(lans, "lans");
}

int UnplacedRows()
{
    QSqlQuery query;
    query.exec(QStringLiteral("SELECT COUNT(*) FROM tb_common_device WHERE pos_x = 0 OR pos_y = 0"));
    return query.next() ? query.value(0).toInt() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}"));
    QTemporaryDir dir;
    if (!BenchSupport::PrepareWorkDir(dir, QStringLiteral("BenchPlacement")))
        return 1;
    BenchSupport::UseBenchUser(QStringLiteral("0a1b2c3d"), QStringLiteral("p1"));
    const UserInfo_t user = DataBaseOperation::GetInstance()->CurrentUser();

    QStringList texts = app.arguments().mid(1);
    if (texts.isEmpty())
        texts = qEnvironmentVariable("BENCH_PLACEMENT_SIZES", QStringLiteral("1000 10000"))
                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::printf("devices  cables  longest stall ms  total s  (sync thread s)  rows left without a slot\n");
    for (const QString &text : texts) {
        const int count = text.toInt();
        QStringList devices;
        QStringList lines;
        Generate(count, &devices, &lines);
        GraphicsScene scene(user, QStringLiteral("light"), 0);

        // A timer that should fire every millisecond: the longest gap is the longest stall.
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&]() {
            const qint64 now = clock.nsecsElapsed();
            longest = qMax(longest, now - last);
            last = now;
        });
        QEventLoop loop;
        double threadSeconds = 0;
        QObject::connect(&scene, &GraphicsScene::SendStateMessage, [&](const QString &message) {
            const int slash = message.lastIndexOf(QLatin1Char('/'));
            if (slash > 0)
                threadSeconds = message.mid(slash + 1).chopped(1).toDouble();
        });
        QObject::connect(&scene, &GraphicsScene::SwitchControl, &loop, &QEventLoop::quit);
        clock.start();
        ticker.start();
        scene.CenterMaster(devices, lines);
        loop.exec();
        const double total = clock.nsecsElapsed() / 1e9;
        ticker.stop();
        std::printf("%7d  %6d  %16.1f  %7.3f  %15.3f  %d\n", count, int(lines.size() ? 2 * count : 0),
                    longest / 1e6, total, threadSeconds, UnplacedRows());
        std::fflush(stdout);
    }
    return 0;
}
