// Synchronises a generated project of N devices and 2N cables into an empty SQLite
// database, then again with a tenth of it changed, and measures in the same run the floor:
// a plain writer that puts the same rows, columns and indexes into a database of its own
// through QSqlQuery in one transaction. Prints both times, the ratios, the peak memory of
// each size and the growth exponents between the smallest and the largest size.
//
//   bench_sync [N ...]      sizes (default 1000 2000 4000 8000 16000, or BENCH_SYNC_SIZES);
//                           each size runs BENCH_SYNC_RUNS times (default 3), the best
//                           time of each column counts
//   bench_sync --size N     one size, run in a process of its own by the above

#include "bench/support/BenchSupport.h"
#include "tessaran/data/DeviceTypeTable.h"
#include "tessaran/scene/InitDeviceThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <sys/resource.h>

using namespace tessaran;

namespace {

const QString UserId = QStringLiteral("0a1b2c3d");
const QString ProjectId = QStringLiteral("p1");

// The cables hold copies of their devices' serial number, type and title, not references, so a
// later change to a device leaves its cables as they were.
struct Project
{
    QList<QJsonObject> devices;
    QList<QJsonObject> cables;
};

// Pads to six digits, so 42 becomes SN000042. A larger number just gets longer, so different
// numbers still give different serials.
QString Serial(int n)
{
    return QStringLiteral("SN%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Copies the device's values as they are at this moment. Port 11 gives slot 3 (11 % 8) and the
// name FE11.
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

// The fixed seed makes each process that generates the same size work on the same project, so the
// best time over several runs compares like with like.
Project Generate(int deviceCount)
{
    QRandomGenerator random(20240501);
    Project project;
    for (int i = 0; i < deviceCount; ++i) {
        project.devices.append(QJsonObject{{"deviceType", DeviceTypeTable[i % DeviceTypeCount].typeKey},
                                           {"title", QStringLiteral("D%1").arg(i)},
                                           {"sNumber", Serial(i)}});
    }
    QSet<QPair<int, int>> pairs;
    const int lineTypes[] = {0, 1, 2, 3, 6, 7, 8};
    // The loop ends once 2N different pairs are found. N devices have N(N-1)/2 pairs, so a
    // non-empty project needs at least 5 devices, which have exactly the 10 pairs required.
    while (project.cables.size() < 2 * deviceCount) {
        const int a = random.bounded(deviceCount);
        const int b = random.bounded(deviceCount);
        // The smaller index goes first in the key, so 3-7 and 7-3 count as one pair. Two devices
        // therefore share at most one cable, and the floor can address a cable by its two ends
        // alone.
        if (a == b || pairs.contains(qMakePair(qMin(a, b), qMax(a, b))))
            continue;
        pairs.insert(qMakePair(qMin(a, b), qMax(a, b)));
        // The number of cables made so far serves as the port number and picks the line type:
        // cable 9 gets lineTypes[2], which is 2, and the ports FE9 and FE10.
        const int port = project.cables.size();
        project.cables.append(QJsonObject{{"lanType", lineTypes[port % 7]},
                                          {"c1Meta", EndPoint(project.devices.at(a), port)},
                                          {"c2Meta", EndPoint(project.devices.at(b), port + 1)}});
    }
    return project;
}

// A tenth changed: renamed devices, replaced devices (new serial numbers, so their old
// cables no longer resolve) and cables with new ports and types.
void ChangeTenth(Project *project)
{
    const int deviceCount = project->devices.size();
    // The step of 2 splits the tenth in halves. With 1000 devices, i runs 0, 2 ... 98: devices 0,
    // 20 ... 980 are renamed and devices 5, 25 ... 985 are replaced.
    for (int i = 0; i < deviceCount / 10; i += 2) {
        QJsonObject &renamed = project->devices[i * 10];
        renamed.insert("title", renamed.value("title").toString() + "-new");
        QJsonObject &replaced = project->devices[i * 10 + 5];
        // Numbers from deviceCount up were not used by Generate, so a new serial cannot clash: of
        // 1000 devices, number 5 gets SN001000 and number 25 gets SN001002. The cables keep the
        // old serial, which no device has any more.
        replaced.insert("sNumber", Serial(deviceCount + i));
    }
    // Takes cables 0, 10, 20 and so on. Their serial numbers stay, so a cable whose ends both
    // still exist is an update of an old row, not a new one. The GE name makes a difference even
    // where the type was 3 before, as for cable 10.
    for (int i = 0; i < project->cables.size() / 10; ++i) {
        QJsonObject &cable = project->cables[i * 10];
        cable.insert("lanType", 3);
        // toObject() returns a copy, so the changed end has to be inserted into the cable again
        // below.
        QJsonObject end = cable.value("c2Meta").toObject();
        end.insert("PortName", QStringLiteral("GE%1").arg(i));
        cable.insert("c2Meta", end);
    }
}

// Linux gives ru_maxrss in kilobytes. It is the highest value since the process started and never
// falls, so a second size in the same process would inherit the peak of the first; it also
// includes the generated project and the floor's work.
double PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// One run of the product's synchronisation; seconds, or -1 when it failed.
double TimeSync(const Project &project, int *devices, int *cables)
{
    // The batch texts are built here, before the timer starts, so the cost of making the JSON is
    // not counted as synchronisation.
    InitDeviceThread thread(BenchSupport::Batches(project.devices, "devices"),
                            BenchSupport::Batches(project.cables, "lans"));
    QElapsedTimer timer;
    timer.start();
    thread.start();
    // Blocks until the thread has ended; only then are its result lists and its success flag read.
    // The two counts are set even when the run failed.
    thread.wait();
    const double seconds = timer.nsecsElapsed() / 1e9;
    *devices = thread.syncedDevices.size();
    *cables = thread.syncedConnections.size();
    if (!thread.Succeeded()) {
        std::fprintf(stderr, "synchronisation failed: %s\n", qPrintable(thread.FailureText()));
        return -1;
    }
    return seconds;
}

// The rows a project gives, as the floor writes them.
struct DeviceRow
{
    QString type, name, serial;
};

struct CableRow
{
    QString startSerial, endSerial, startPort, endPort;
    int lineType = 0;
};

QList<DeviceRow> DeviceRows(const Project &project)
{
    QList<DeviceRow> rows;
    for (const QJsonObject &device : project.devices)
        rows.append({device.value("deviceType").toString(), device.value("title").toString(),
                     device.value("sNumber").toString()});
    return rows;
}

// Drops a cable unless both of its serials belong to a device of the project. After ChangeTenth
// this removes the cables of replaced devices, so the floor does not write rows without a device.
// The port texts come from the measured class itself, which keeps a second format out of the
// benchmark.
QList<CableRow> CableRows(const Project &project, const QSet<QString> &serials)
{
    QList<CableRow> rows;
    for (const QJsonObject &cable : project.cables) {
        const QJsonObject c1 = cable.value("c1Meta").toObject();
        const QJsonObject c2 = cable.value("c2Meta").toObject();
        const CableRow row{c1.value("DeviceSN").toString(), c2.value("DeviceSN").toString(),
                           InitDeviceThread::PortMetaText(c1), InitDeviceThread::PortMetaText(c2),
                           cable.value("lanType").toInt()};
        if (serials.contains(row.startSerial) && serials.contains(row.endSerial))
            rows.append(row);
    }
    return rows;
}

// The floor: a database of its own with the schema's tables and indexes, written by
// prepared QSqlQuery statements in one transaction.
class Floor
{
public:
    bool Open(const QString &file)
    {
        // The connection has a name of its own, so it stays apart from the default connection that
        // the synchronisation's database uses.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        m_db.setDatabaseName(file);
        if (!m_db.open())
            return false;
        QSqlQuery query(m_db);
        // SQLite cannot switch to write-ahead logging inside a transaction, so this runs before
        // the first one is opened.
        query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        const QStringList schema = {
            "CREATE TABLE tb_common_device (id INTEGER PRIMARY KEY AUTOINCREMENT, device_type TEXT, "
            "device_name TEXT, device_SNcode TEXT, pos_x INTEGER, pos_y INTEGER, paramdata TEXT, "
            "user_id TEXT, project_id TEXT)",
            "CREATE INDEX ix_d_scope ON tb_common_device (user_id, project_id)",
            "CREATE INDEX ix_d_sn ON tb_common_device (user_id, project_id, device_SNcode)",
            "CREATE TABLE tb_common_device_connection (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "start_device_id INTEGER, end_device_id INTEGER, line_type INTEGER, start_device_port "
            "TEXT, end_device_port TEXT, user_id TEXT, project_id TEXT)",
            "CREATE INDEX ix_c_scope ON tb_common_device_connection (user_id, project_id)",
            "CREATE INDEX ix_c_ends ON tb_common_device_connection (user_id, project_id, "
            "start_device_id, end_device_id)",
            "CREATE INDEX ix_c_end ON tb_common_device_connection (user_id, project_id, end_device_id)"};
        for (const QString &statement : schema) {
            if (!query.exec(statement))
                return false;
        }
        return true;
    }

    // Fills the empty database; seconds.
    double WriteAll(const QList<DeviceRow> &devices, const QList<CableRow> &cables)
    {
        QElapsedTimer timer;
        timer.start();
        m_db.transaction();
        QSqlQuery insert(m_db);
        insert.prepare(DeviceInsert());
        // Devices go first because a cable row needs the ids that m_ids collects here; a lookup of
        // an unknown serial would give 0 as the id.
        for (const DeviceRow &row : devices)
            m_ids.insert(row.serial, InsertDevice(insert, row));
        QSqlQuery cable(m_db);
        cable.prepare(CableInsert());
        for (const CableRow &row : cables)
            InsertCable(cable, row);
        m_db.commit();
        return timer.nsecsElapsed() / 1e9;
    }

    // Writes the changed project's rows into the filled database: every kept row is
    // written again, vanished devices are deleted with their cables, new rows are added;
    // seconds.
    double WriteChanges(const QList<DeviceRow> &before, const QList<DeviceRow> &after,
                        const QList<CableRow> &cablesBefore, const QList<CableRow> &cablesAfter)
    {
        // The sorting into kept, new and changed rows is done before the timer starts, so the
        // floor's time covers the database statements and not this comparison.
        QHash<QString, DeviceRow> old;
        for (const DeviceRow &row : before)
            old.insert(row.serial, row);
        // Devices are matched by serial number alone. A renamed device keeps its serial and is
        // rewritten; a replaced one counts as two: SN000005 is missing from the new rows and gets
        // deleted, while SN001000 is unknown to the old ones and gets added.
        QSet<QString> kept;
        QList<DeviceRow> rewritten;
        QList<DeviceRow> added;
        for (const DeviceRow &row : after) {
            kept.insert(row.serial);
            if (old.contains(row.serial))
                rewritten.append(row);
            else
                added.append(row);
        }
        QHash<QPair<QString, QString>, CableRow> oldCables;
        for (const CableRow &row : cablesBefore)
            oldCables.insert(qMakePair(row.startSerial, row.endSerial), row);
        QList<CableRow> changed;
        // Takes over each cable whose ends were already connected, whether or not its values
        // differ. A cable between a new pair of ends would be left out; ChangeTenth makes none,
        // since it never touches a cable's serial numbers.
        for (const CableRow &row : cablesAfter) {
            if (oldCables.contains(qMakePair(row.startSerial, row.endSerial)))
                changed.append(row);
        }

        QElapsedTimer timer;
        timer.start();
        m_db.transaction();
        QSqlQuery rename(m_db);
        rename.prepare("UPDATE tb_common_device SET device_type = ?, device_name = ? WHERE id = ? "
                       "AND user_id = ? AND project_id = ?");
        for (const DeviceRow &row : rewritten)
            Exec(rename, {row.type, row.name, m_ids.value(row.serial), UserId, ProjectId});
        QSqlQuery removeDevice(m_db);
        removeDevice.prepare("DELETE FROM tb_common_device WHERE id = ? AND user_id = ? AND project_id = ?");
        // A vanished device can be at either end of a cable, so its cables are deleted in two
        // statements. The schema has an index for each: ix_c_ends for the start and ix_c_end for
        // the end.
        QSqlQuery removeStarts(m_db);
        removeStarts.prepare("DELETE FROM tb_common_device_connection WHERE start_device_id = ? AND user_id = ? AND project_id = ?");
        QSqlQuery removeEnds(m_db);
        removeEnds.prepare("DELETE FROM tb_common_device_connection WHERE end_device_id = ? AND user_id = ? AND project_id = ?");
        for (const DeviceRow &row : before) {
            if (kept.contains(row.serial))
                continue;
            // take() reads the id and forgets it in one step, so m_ids holds only devices that
            // still have a row.
            const int id = m_ids.take(row.serial);
            Exec(removeDevice, {id, UserId, ProjectId});
            Exec(removeStarts, {id, UserId, ProjectId});
            Exec(removeEnds, {id, UserId, ProjectId});
        }
        QSqlQuery insert(m_db);
        insert.prepare(DeviceInsert());
        for (const DeviceRow &row : added)
            m_ids.insert(row.serial, InsertDevice(insert, row));
        QSqlQuery update(m_db);
        update.prepare("UPDATE tb_common_device_connection SET line_type = ?, start_device_port = ?, "
                       "end_device_port = ? WHERE start_device_id = ? AND end_device_id = ? AND "
                       "user_id = ? AND project_id = ?");
        // Both ends still have their ids here, because CableRows kept only cables between devices
        // of the changed project.
        for (const CableRow &row : changed)
            Exec(update, {row.lineType, row.startPort, row.endPort, m_ids.value(row.startSerial),
                          m_ids.value(row.endSerial), UserId, ProjectId});
        m_db.commit();
        return timer.nsecsElapsed() / 1e9;
    }

    // Gives -1 when the query yields no row. No list size can equal that, so the comparison in
    // RunSize fails instead of passing by chance. The table name goes into the SQL as it is, so it
    // must be a fixed name from the code.
    int Rows(const QString &table)
    {
        QSqlQuery query(m_db);
        query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        return query.next() ? query.value(0).toInt() : -1;
    }

private:
    static QString DeviceInsert()
    {
        return "INSERT INTO tb_common_device (device_type, device_name, device_SNcode, pos_x, "
               "pos_y, user_id, project_id) VALUES (?, ?, ?, 0, 0, ?, ?)";
    }
    static QString CableInsert()
    {
        return "INSERT INTO tb_common_device_connection (start_device_id, end_device_id, "
               "line_type, start_device_port, end_device_port, user_id, project_id) VALUES "
               "(?, ?, ?, ?, ?, ?, ?)";
    }
    // Binds by position, which replaces the values of the previous row, so one prepared statement
    // serves a whole list. A failure is printed and the run goes on; a lost insert then shows up
    // as a different row count in RunSize.
    static void Exec(QSqlQuery &query, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec())
            std::fprintf(stderr, "floor statement failed: %s\n", qPrintable(query.lastError().text()));
    }
    static int InsertDevice(QSqlQuery &insert, const DeviceRow &row)
    {
        Exec(insert, {row.type, row.name, row.serial, UserId, ProjectId});
        return insert.lastInsertId().toInt();
    }
    void InsertCable(QSqlQuery &insert, const CableRow &row)
    {
        Exec(insert, {m_ids.value(row.startSerial), m_ids.value(row.endSerial), row.lineType,
                      row.startPort, row.endPort, UserId, ProjectId});
    }

    QSqlDatabase m_db;
    // Row id of each device by serial number. WriteAll fills it and WriteChanges depends on it, so
    // the two must run in that order on the same object.
    QHash<QString, int> m_ids;
};

QSet<QString> SerialsOf(const QList<DeviceRow> &rows)
{
    QSet<QString> serials;
    for (const DeviceRow &row : rows)
        serials.insert(row.serial);
    return serials;
}

// One size in this process: "N empty floor filled floor peak" on standard output.
int RunSize(int deviceCount)
{
    QTemporaryDir dir;
    if (!BenchSupport::PrepareWorkDir(dir, QStringLiteral("BenchSync"))) {
        std::fprintf(stderr, "cannot prepare the working directory or the database\n");
        return 1;
    }
    // Floor binds the same two ids in its own rows, so both databases hold rows of one user and
    // one project.
    BenchSupport::UseBenchUser(UserId, ProjectId);

    Project project = Generate(deviceCount);
    const QList<DeviceRow> devicesBefore = DeviceRows(project);
    const QList<CableRow> cablesBefore = CableRows(project, SerialsOf(devicesBefore));
    Floor floor;
    if (!floor.Open(dir.filePath("floor.db"))) {
        std::fprintf(stderr, "cannot open the floor database\n");
        return 1;
    }

    int devices = 0;
    int cables = 0;
    const double empty = TimeSync(project, &devices, &cables);
    const double emptyFloor = floor.WriteAll(devicesBefore, cablesBefore);
    // The times are comparable only if both sides stored equally many rows. On a difference the
    // process prints no figures and returns 1, which makes RunAll stop.
    if (empty < 0 || devices != floor.Rows("tb_common_device")
        || cables != floor.Rows("tb_common_device_connection")) {
        std::fprintf(stderr, "empty run: %d/%d rows against the floor's %d/%d\n", devices, cables,
                     floor.Rows("tb_common_device"), floor.Rows("tb_common_device_connection"));
        return 1;
    }

    // Changes the project in place, so the rows of the old state had to be taken before this. The
    // second synchronisation then meets the database filled by the first.
    ChangeTenth(&project);
    const QList<DeviceRow> devicesAfter = DeviceRows(project);
    const QList<CableRow> cablesAfter = CableRows(project, SerialsOf(devicesAfter));
    const double filled = TimeSync(project, &devices, &cables);
    const double filledFloor = floor.WriteChanges(devicesBefore, devicesAfter, cablesBefore, cablesAfter);
    if (filled < 0 || devices != floor.Rows("tb_common_device")
        || cables != floor.Rows("tb_common_device_connection")) {
        std::fprintf(stderr, "filled run: %d/%d rows against the floor's %d/%d\n", devices, cables,
                     floor.Rows("tb_common_device"), floor.Rows("tb_common_device_connection"));
        return 1;
    }
    // RunAll splits this line at the spaces and expects exactly these six fields in this order.
    // Error messages go to the error output, so they do not mix with it.
    std::printf("%d %.6f %.6f %.6f %.6f %.1f\n", deviceCount, empty, emptyFloor, filled,
                filledFloor, PeakRssMb());
    return 0;
}

// The power k in time ~ n^k. From 1000 to 2000 devices, 0.5 s growing to 1.0 s gives 1 (linear),
// and 0.5 s growing to 2.0 s gives 2 (quadratic). The two sizes must differ, or the divisor is log
// 1 = 0.
double Exponent(double t1, double t2, int n1, int n2)
{
    return std::log(t2 / t1) / std::log(double(n2) / n1);
}

int RunAll(const QStringList &arguments)
{
    QList<int> sizes;
    QStringList texts = arguments;
    if (texts.isEmpty())
        texts = qEnvironmentVariable("BENCH_SYNC_SIZES", QStringLiteral("1000 2000 4000 8000 16000"))
                    .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &text : texts)
        sizes.append(text.toInt());
    std::printf("devices  cables   empty s   floor s  ratio  |  filled s  floor s  ratio  |  peak MB\n");
    struct Row
    {
        int n;
        double empty, emptyFloor, filled, filledFloor, peak;
    };
    QList<Row> rows;
    // The integer value is 0 when the variable is unset or not a number, so these cases, like zero
    // and negative values, fall back to 3 runs.
    const int runs = qMax(1, qEnvironmentVariableIntValue("BENCH_SYNC_RUNS") > 0
                                 ? qEnvironmentVariableIntValue("BENCH_SYNC_RUNS")
                                 : 3);
    for (int n : sizes) {
        // The times start far above a real one so that the first run replaces them, and the peak
        // starts at 0 for the same reason. Each column keeps its own best, so a printed ratio can
        // combine times from two different runs.
        Row row{n, 1e9, 1e9, 1e9, 1e9, 0};
        for (int run = 0; run < runs; ++run) {
            QProcess child;
            // The child's errors go straight to this program's error output, leaving its standard
            // output to hold just the line of figures.
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {"--size", QString::number(n)});
            // Waits without a time limit, as a large size may take long. A child that cannot be
            // started ends up here as well.
            if (!child.waitForFinished(-1) || child.exitCode() != 0) {
                std::fprintf(stderr, "size %d failed\n", n);
                return 1;
            }
            const QStringList fields =
                QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(' ');
            if (fields.size() != 6)
                return 1;
            row.empty = qMin(row.empty, fields[1].toDouble());
            row.emptyFloor = qMin(row.emptyFloor, fields[2].toDouble());
            row.filled = qMin(row.filled, fields[3].toDouble());
            row.filledFloor = qMin(row.filledFloor, fields[4].toDouble());
            row.peak = qMax(row.peak, fields[5].toDouble());
        }
        rows.append(row);
        std::printf("%7d  %6d  %8.3f  %8.3f  %5.2f  |  %8.3f  %7.3f  %5.2f  |  %7.1f\n", n, 2 * n,
                    row.empty, row.emptyFloor, row.empty / row.emptyFloor, row.filled,
                    row.filledFloor, row.filled / row.filledFloor, row.peak);
        // Shows each size as soon as it is done, even when the output goes to a file or pipe and
        // would be held back in a buffer.
        std::fflush(stdout);
    }
    // The exponents compare the first and last size in the order given, so the arguments should be
    // listed in ascending order.
    if (rows.size() >= 2) {
        const Row &a = rows.first();
        const Row &b = rows.last();
        std::printf("growth exponent %d -> %d: empty %.2f (floor %.2f), filled %.2f (floor %.2f), "
                    "peak memory %.2f\n",
                    a.n, b.n, Exponent(a.empty, b.empty, a.n, b.n),
                    Exponent(a.emptyFloor, b.emptyFloor, a.n, b.n),
                    Exponent(a.filled, b.filled, a.n, b.n),
                    Exponent(a.filledFloor, b.filledFloor, a.n, b.n),
                    Exponent(a.peak, b.peak, a.n, b.n));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before QApplication is constructed, which is when Qt chooses its platform plugin. The
    // child processes inherit the value.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pattern has text for warnings and critical messages only, so debug output adds nothing
    // to the table or to the timed runs' output.
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}"));
    QStringList arguments = app.arguments().mid(1);
    // RunAll starts this same program with exactly these two arguments; other arguments are taken
    // as the list of sizes.
    if (arguments.size() == 2 && arguments.first() == QLatin1String("--size"))
        return RunSize(arguments.at(1).toInt());
    return RunAll(arguments);
}
