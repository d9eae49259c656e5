// Synchronises a generated project of 1,000 devices and 2,000 cables into an empty
// SQLite database, then again with a tenth of them changed, and prints both times.

#include "data/DataBaseManager.h"
#include "data/DataBaseOperation.h"
#include "archive/DataOperate.h"
#include "data/DeviceTypeTable.h"
#include "scene/InitDeviceThread.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int DeviceCount = 1000;
constexpr int CableCount = 2000;
constexpr int BatchSize = 100;

struct Project
{
    QList<QJsonObject> devices;
    QList<QJsonObject> cables;
};

QString Serial(int n)
{
    return QStringLiteral("SN%1").arg(n, 5, 10, QLatin1Char('0'));
}

QJsonObject EndPoint(const QJsonObject &device, int port)
{
    return QJsonObject{{"DeviceSN", device.value("sNumber")},
                       {"DeviceType", device.value("deviceType")},
                       {"DeviceName", device.value("title")},
                       {"BoardType", "SCU"},
                       {"BoardSlotNumber", port % 8},
                       {"PortType", "ETH"},
                       {"PortName", QStringLiteral("FE%1").arg(port)}};
}

Project Generate()
{
    QRandomGenerator random(20240501);
    Project project;
    for (int i = 0; i < DeviceCount; ++i) {
        project.devices.append(QJsonObject{{"deviceType", DeviceTypeTable[i % DeviceTypeCount].typeKey},
                                           {"title", QStringLiteral("D%1").arg(i)},
                                           {"sNumber", Serial(i)}});
    }
    QSet<QPair<int, int>> pairs;
    const int lineTypes[] = {0, 1, 2, 3, 6, 7, 8};
    while (project.cables.size() < CableCount) {
        int a = random.bounded(DeviceCount);
        int b = random.bounded(DeviceCount);
        if (a == b || pairs.contains(qMakePair(qMin(a, b), qMax(a, b))))
            continue;
        pairs.insert(qMakePair(qMin(a, b), qMax(a, b)));
        const int port = project.cables.size();
        project.cables.append(QJsonObject{{"lanType", lineTypes[port % 7]},
                                          {"c1Meta", EndPoint(project.devices.at(a), port)},
                                          {"c2Meta", EndPoint(project.devices.at(b), port + 1)}});
    }
    return project;
}

// A tenth changed: renamed devices, replaced devices (new serial numbers) and cables
// with new ports and types.
void ChangeTenth(Project *project)
{
    for (int i = 0; i < DeviceCount / 10; i += 2) {
        QJsonObject &renamed = project->devices[i * 10];
        renamed.insert("title", renamed.value("title").toString() + "-new");
        QJsonObject &replaced = project->devices[i * 10 + 5];
        replaced.insert("sNumber", Serial(DeviceCount + i));
    }
    for (int i = 0; i < CableCount / 10; ++i) {
        QJsonObject &cable = project->cables[i * 10];
        cable.insert("lanType", 3);
        QJsonObject end = cable.value("c2Meta").toObject();
        end.insert("PortName", QStringLiteral("GE%1").arg(i));
        cable.insert("c2Meta", end);
    }
}

QStringList Batches(const QList<QJsonObject> &elements, const QString &key)
{
    QStringList batches;
    for (int start = 0; start < elements.size(); start += BatchSize) {
        QJsonArray array;
        for (int i = start; i < qMin(start + BatchSize, int(elements.size())); ++i)
            array.append(elements.at(i));
        batches.append(QString::fromUtf8(
            QJsonDocument(QJsonObject{{key, array}}).toJson(QJsonDocument::Compact)));
    }
    return batches;
}

// CPU seconds the process has used so far.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing
{
    double wall = 0;
    double cpu = 0;
};

Timing RunSync(const Project &project, int *devices, int *cables)
{
    InitDeviceThread thread(Batches(project.devices, "devices"), Batches(project.cables, "lans"));
    QElapsedTimer timer;
    const double cpuStart = CpuSeconds();
    timer.start();
    thread.start();
    thread.wait();
    const Timing timing{timer.nsecsElapsed() / 1e9, CpuSeconds() - cpuStart};
    *devices = thread.syncedDevices.size();
    *cables = thread.syncedConnections.size();
    if (!thread.Succeeded())
        std::fprintf(stderr, "synchronisation failed: %s\n", qPrintable(thread.FailureText()));
    return timing;
}

int RowCount(const QString &table)
{
    QSqlQuery query;
    query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return query.next() ? query.value(0).toInt() : -1;
}

bool PrepareWorkDir(const QTemporaryDir &dir)
{
    if (!dir.isValid() || !QDir().mkpath(dir.filePath("InitParam")))
        return false;
    QFile ini(dir.filePath("InitParam/dBConfig.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream(&ini) << "[Driver]\nTYPE=SQLITE\n[DatabaseName]\nDATABASE=BenchSync\n"
                         "[Cipher]\nKEYTEXT=bench-key\n";
    ini.close();
    return QDir::setCurrent(dir.path());
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}"));

    QTemporaryDir dir;
    if (!PrepareWorkDir(dir) || !DataBaseManager::Connect()) {
        std::fprintf(stderr, "cannot prepare the working directory or the database\n");
        return 1;
    }
    UserInfo_t user;
    user.user_id = QStringLiteral("0a1b2c3d");
    user.user_name = QStringLiteral("bench");
    user.user_projectid = QStringLiteral("p1");
    DataBaseOperation::GetInstance()->SetCurrentUser(user);
    DataOperate::GetInstance()->SetUser(user);

    Project project = Generate();
    int devices = 0;
    int cables = 0;
    const Timing first = RunSync(project, &devices, &cables);
    std::printf("empty database: %.3f s wall, %.3f s CPU (%d devices, %d cables; rows %d/%d)\n",
                first.wall, first.cpu, devices, cables, RowCount("tb_common_device"),
                RowCount("tb_common_device_connection"));

    ChangeTenth(&project);
    const Timing second = RunSync(project, &devices, &cables);
    std::printf("tenth changed:  %.3f s wall, %.3f s CPU (%d devices, %d cables; rows %d/%d)\n",
                second.wall, second.cpu, devices, cables, RowCount("tb_common_device"),
                RowCount("tb_common_device_connection"));
    return 0;
}
