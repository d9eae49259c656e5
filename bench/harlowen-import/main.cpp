// Imports a user workbook of 100,000 rows on the user-management import job into an empty
// SQLite database and prints the time of writing the workbook, of the import beside its floor
// (the imported rows inserted into a copy of the user table, same columns, key and indexes, in
// one transaction with one prepared statement), the time of reading the workbook alone, and
// the longest pause of a 10 ms timer on the GUI thread during the import. Each figure is the
// best of several rounds, both tables emptied before each.
//
//   bench_harlowen_import [rounds]

#include "bench/harlowen-support/HarlowenBench.h"
#include "common/platform/ExcelEngine.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/DbProcessThread.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

using namespace harlowen;

namespace {

// The writer, the read check and the round check all use this count. With the header it fills
// 100,001 rows, within the 1,048,576 that an xlsx sheet can hold.
constexpr int RowCount = 100000;

constexpr auto UserTable = "tb_common_user";
constexpr auto FloorTable = "bench_floor_user";

// The floor's table: the user table's own definition and indexes under another name.
bool CreateFloorTable()
{
    QSqlQuery query(QSqlDatabase::database());
    // The statements are gathered before the first one runs, because running one on the same query
    // object discards the result still being read.
    QStringList statements;
    // Descending type puts "table" before "index", as an index can only be made on a table that
    // exists. Automatic indexes have no sql text and are left out; the table's own key brings them
    // back.
    query.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL "
                                 "ORDER BY type DESC"));
    query.addBindValue(QString::fromLatin1(UserTable));
    if (!query.exec())
        return false;
    // The name is replaced wherever it occurs, in index names too. Index names are unique within
    // an SQLite database, so an index keeping its old name would make its statement fail, and with
    // it the function.
    while (query.next())
        statements << query.value(0).toString().replace(QLatin1String(UserTable), QLatin1String(FloorTable));
    for (const QString &statement : qAsConst(statements)) {
        if (!query.exec(statement))
            return false;
    }
    // Fewer than three statements would mean a floor table with fewer indexes than expected, and
    // so a floor that is too cheap.
    return statements.size() >= 3;
}

// Each round brings the same users again, so rows left in either table would meet their own keys.
bool EmptyTables()
{
    QSqlQuery query(QSqlDatabase::database());
    return query.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(UserTable)))
        && query.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(FloorTable)));
}

bool WriteWorkbook(const QString &path)
{
    ExcelEngine engine(path);
    if (!engine.Open(1, false))
        return false;
    const QStringList header = {"序号", "用户名", "学号", "密码", "用户类型", "是否在线", "所属班级(团体/ID)"};
    for (int c = 0; c < header.size(); ++c)
        engine.SetCell(1, c + 1, header.at(c));
    for (int i = 0; i < RowCount; ++i) {
        // Row 1 holds the header and rows count from 1: i = 0 goes to row 2, i = 99999 to row
        // 100001.
        const int row = i + 2;
        engine.SetCell(row, 1, i + 1);
        engine.SetCell(row, 2, QStringLiteral("学生%1").arg(i));
        // Padded to six digits, so i = 42 gives 2024000042 and all numbers have the same length.
        engine.SetCell(row, 3, QStringLiteral("2024%1").arg(i, 6, 10, QLatin1Char('0')));
        engine.SetCell(row, 4, QStringLiteral("pw%1").arg(i));
        engine.SetCell(row, 5, QStringLiteral("学生"));
        engine.SetCell(row, 6, QStringLiteral("离线"));
        // Must stay the class given to PrepareWorkDir, to the job and to GetClassUsers, which
        // finds the imported rows by it.
        engine.SetCell(row, 7, QStringLiteral("C1"));
    }
    return engine.Save() && engine.Close();
}

// Opening and closing count towards the time. The row count stands in for checking each call: any
// other number of rows gives -1.
qint64 ReadMs(const QString &path)
{
    QElapsedTimer clock;
    clock.start();
    QStringList rows;
    ExcelEngine reader(path);
    reader.Open(1, false);
    reader.ReadAllRows(rows);
    reader.Close();
    return rows.size() == RowCount ? clock.elapsed() : -1;
}

// A time of -1 means not measured, which Best() passes over once it has a real figure.
struct Round
{
    qint64 importMs = -1;
    qint64 floorMs = -1;
    qint64 longestPauseMs = 0;
    int imported = 0;
    int refused = 0;
};

Round ImportRound(QApplication &app, const QString &path)
{
    Round round;
    DbProcessThread job(path, QStringLiteral("C1"), HarlowenBench::Administrator());
    HarlowenBench::PauseWatch watch;
    // The signal comes from the job's thread while app lives in this one, so quit is queued. A job
    // that ends before app.exec() begins therefore still ends the loop.
    QObject::connect(&job, &QThread::finished, &app, &QCoreApplication::quit);
    QElapsedTimer clock;
    clock.start();
    watch.Start();
    job.start();
    // The event loop has to run during the import, or the watch's timer would not tick.
    app.exec();
    round.importMs = clock.elapsed();
    round.longestPauseMs = watch.LongestMs();
    round.refused = job.Refusals().size();
    QList<UserInfo_t> users;
    DataBaseOperation::GetInstance()->GetClassUsers(users, QStringLiteral("C1"));
    round.imported = users.size();
    // The floor inserts the users just read back, so it has as many rows as were imported but none
    // of the workbook's reading. It runs after the import's clock was read.
    round.floorMs = HarlowenBench::InsertInOneTransaction(QLatin1String(FloorTable), users);
    return round;
}

// The smaller time, with a negative one as missing: Best(-1, 840) and Best(840, -1) both give 840,
// Best(840, 910) keeps 840.
qint64 Best(qint64 best, qint64 figure)
{
    return best < 0 || (figure >= 0 && figure < best) ? figure : best;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Text that is no number converts to 0 and is raised to one round.
    const int rounds = qMax(1, argc > 1 ? QString(argv[1]).toInt() : 3);
    QTemporaryDir dir;
    if (!HarlowenBench::PrepareWorkDir(dir, QStringLiteral("C1")) || !CreateFloorTable()) {
        std::fprintf(stderr, "cannot prepare the working directory\n");
        return 1;
    }
    // Relative to the temporary directory, which PrepareWorkDir has made the current one.
    const QString path = QStringLiteral("users.xlsx");
    QElapsedTimer clock;
    clock.start();
    if (!WriteWorkbook(path)) {
        std::fprintf(stderr, "cannot write the workbook\n");
        return 1;
    }
    const qint64 writeMs = clock.elapsed();

    Round best;
    qint64 readMs = -1;
    for (int i = 0; i < rounds; ++i) {
        if (!EmptyTables()) {
            std::fprintf(stderr, "cannot empty the tables\n");
            return 1;
        }
        readMs = Best(readMs, ReadMs(path));
        const Round round = ImportRound(app, path);
        // One missing row ends the run, since a time for fewer rows could not be compared; this
        // also lets the summary print RowCount as imported each round.
        if (round.imported != RowCount || round.floorMs < 0) {
            std::fprintf(stderr, "round %d: imported %d of %d rows (%d refused)\n", i + 1, round.imported, RowCount,
                         round.refused);
            return 1;
        }
        best.importMs = Best(best.importMs, round.importMs);
        best.floorMs = Best(best.floorMs, round.floorMs);
        // Unlike the times, the pause keeps its worst round.
        best.longestPauseMs = qMax(best.longestPauseMs, round.longestPauseMs);
    }
    // A floor under 1 ms reads as 0 and would be divided by below.
    const double floorMs = double(qMax<qint64>(1, best.floorMs));
    std::printf("rows %d, imported %d each round, best of %d rounds\n", RowCount, RowCount, rounds);
    std::printf("workbook written in %lld ms, imported in %lld ms (floor %lld ms, %.1fx the floor)\n", writeMs,
                best.importMs, best.floorMs, best.importMs / floorMs);
    // The difference of two best times, possibly from different rounds: 5000 ms imported and 3000
    // ms read leave 2000 ms, 4.0x a floor of 500 ms.
    std::printf("reading the workbook alone: %lld ms; the import without it %lld ms (%.1fx the floor)\n", readMs,
                best.importMs - readMs, (best.importMs - readMs) / floorMs);
    std::printf("longest pause of the GUI thread's 10 ms timer: %lld ms\n", best.longestPauseMs);
    return 0;
}
