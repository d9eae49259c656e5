// Saves a generated project of N devices (N scene devices, 2N cables, one map) as an
// archive and loads it back, each size in a process of its own. Prints the save and load
// times beside the floor measured in the same run (the archive file's bytes written and read
// back by QFile), the load/save ratio, the archive file's size and the peak memory that the
// save and the load add, beside that size.
//
//   bench_archive [N ...]     sizes (default 10000 100000)
//   bench_archive --size N    one size, run in a process of its own by the above

#include "bench/support/BenchSupport.h"
#include "tessaran/archive/ArchiveText.h"
#include "tessaran/archive/DataOperate.h"
#include "tessaran/data/DataBaseManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

using namespace tessaran;

namespace {

const QString UserId = QStringLiteral("0a1b2c3d");
const QString ProjectId = QStringLiteral("p1");
const QString ArchiveName = QStringLiteral("bench");

// Resident and peak resident memory of the process in MB; the peak is reset on request.
double StatusMb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void ResetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

QString Serial(int n)
{
    return QStringLiteral("SN%1").arg(n, 7, 10, QLatin1Char('0'));
}

bool Insert(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return true;
    std::fprintf(stderr, "archive-bench: %s\n", qPrintable(query.lastError().text()));
    return false;
}

bool Populate(int devices)
{
    QSqlDatabase db = DataBaseManager::ThreadConnection();
    if (!db.transaction())
        return false;
    QSqlQuery device(db);
    device.prepare("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, pos_x, pos_y, paramdata, "
                   "user_id, project_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    QSqlQuery scene(db);
    scene.prepare("INSERT INTO SceneDevice (UserId, ProjectId, MetaData) VALUES (?, ?, ?)");
    QSqlQuery cable(db);
    cable.prepare("INSERT INTO MapConnection (UserId, ProjectId, MetaData) VALUES (?, ?, ?)");
    const QString param = QStringLiteral(
        "[{\"title\":\"硬件配置\",\"children\":[{\"title\":\"网卡0\",\"children\":[{\"title\":\"FE0\",\"IP地址\":"
        "\"192.168.%1.%2\",\"子网掩码\":\"255.255.255.0\",\"网关\":\"192.168.%1.1\"}]}]}]");
    bool ok = true;
    for (int i = 0; i < devices && ok; ++i) {
        const QString sn = Serial(i);
        ok = Insert(device, {"device_03_hub", QStringLiteral("D%1").arg(i), sn, i % 1000, i / 1000,
                             param.arg(i / 250).arg(i % 250), UserId, ProjectId})
             && Insert(scene, {UserId, ProjectId,
                               QStringLiteral("{\"deviceType\":\"device_03_hub\",\"sNumber\":\"%1\",\"title\":\"D%2\","
                                              "\"x\":%3,\"y\":%4}")
                                   .arg(sn).arg(i).arg(i % 1000).arg(i / 1000)});
        for (int c = 0; c < 2 && ok; ++c) {
            ok = Insert(cable, {UserId, ProjectId,
                                QStringLiteral("{\"lanType\":3,\"c1Meta\":{\"DeviceSN\":\"%1\",\"PortName\":\"FE%3\"},"
                                               "\"c2Meta\":{\"DeviceSN\":\"%2\",\"PortName\":\"FE%3\"}}")
                                    .arg(sn, Serial((i + c + 1) % devices)).arg(c)});
        }
    }
    QSqlQuery map(db);
    map.prepare("INSERT INTO HomeMap (UserId, ProjectId, MetaData) VALUES (?, ?, ?)");
    ok = ok && Insert(map, {UserId, ProjectId, QStringLiteral("{\"map\":\"station\"}")});
    return ok && db.commit();
}

// The floor: the archive file's bytes written to a file of their own and read back.
double FloorMs(const QString &path)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = source.readAll();
    QElapsedTimer timer;
    timer.start();
    QFile copy(path + QStringLiteral(".floor"));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
        return -1;
    copy.close();
    if (!copy.open(QIODevice::ReadOnly) || copy.readAll().size() != bytes.size())
        return -1;
    const double ms = timer.nsecsElapsed() / 1e6;
    copy.remove();
    return ms;
}

int RunSize(int devices)
{
    QTemporaryDir dir;
    if (!BenchSupport::PrepareWorkDir(dir, QStringLiteral("ArchiveBench")) || !Populate(devices))
        return 1;
    BenchSupport::UseBenchUser(UserId, ProjectId);
    DataOperate *archive = DataOperate::GetInstance();

    const double beforeSave = StatusMb("VmRSS:");
    ResetPeak();
    QElapsedTimer timer;
    timer.start();
    if (!archive->SaveArchive(ArchiveName + QStringLiteral(".qzt")))
        return 1;
    const double saveMs = timer.nsecsElapsed() / 1e6;
    const double savePeak = StatusMb("VmHWM:") - beforeSave;

    const QString path = QDir(archive->ArchiveFolder()).filePath(ArchiveName + QStringLiteral(".qzt"));
    const double fileMb = QFileInfo(path).size() / (1024.0 * 1024.0);
    const double floorMs = FloorMs(path);

    // The load's first half alone: the file read, checked and parsed as the load does it.
    QElapsedTimer parseTimer;
    parseTimer.start();
    {
        const QByteArray text = archive->ReadArchiveFile(ArchiveName).toUtf8();
        int jsonAt = 0;
        if (CheckArchiveUtf8(text, &jsonAt) != ArchiveCheck::Valid
            || !archive->ParseArchiveJsonUtf8(QByteArray::fromRawData(text.constData() + jsonAt, text.size() - jsonAt)))
            return 1;
    }
    const double parseMs = parseTimer.nsecsElapsed() / 1e6;

    archive->SceneDeviceTexts().clear();
    archive->MapConnectionTexts().clear();
    archive->HomeMapTexts().clear();
    archive->Configs().clear();
    const double beforeLoad = StatusMb("VmRSS:");
    ResetPeak();
    QString errorText;
    timer.restart();
    if (!archive->LoadArchive(ArchiveName, &errorText)) {
        std::fprintf(stderr, "archive-bench: %s\n", qPrintable(errorText));
        return 1;
    }
    const double loadMs = timer.nsecsElapsed() / 1e6;
    const double loadPeak = StatusMb("VmHWM:") - beforeLoad;

    std::printf("archive-bench: %d devices, file %.1f MB, save %.0f ms, load %.0f ms (load/save %.2f, target <= 2), "
                "floor %.0f ms, file read and parsed alone %.0f ms; peak save +%.0f MB (%.2f x file), load +%.0f MB (%.2f x file), target <= 3\n",
                devices, fileMb, saveMs, loadMs, loadMs / saveMs, floorMs, parseMs, savePeak, savePeak / fileMb, loadPeak,
                loadPeak / fileMb);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 2 && arguments.first() == QLatin1String("--size"))
        return RunSize(arguments.at(1).toInt());
    QList<int> sizes;
    for (const QString &argument : arguments)
        sizes.append(argument.toInt());
    if (sizes.isEmpty())
        sizes = {10000, 100000};
    for (int size : qAsConst(sizes)) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(app.applicationFilePath(), {QStringLiteral("--size"), QString::number(size)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            return 1;
    }
    return 0;
}
