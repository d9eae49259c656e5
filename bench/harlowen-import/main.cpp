// Imports a user workbook of 100,000 rows on the user-management import job into an empty
// SQLite database and prints the time of writing the workbook, of the import beside its floor
// (the imported rows inserted into a table like the user table in one transaction with one
// prepared statement), the time of reading the workbook alone, and the longest pause of a
// 10 ms timer on the GUI thread during the import.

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

constexpr int RowCount = 100000;

// A table like the user table with its indexes, for the floor.
bool CreateFloorTable()
{
    QSqlQuery query(QSqlDatabase::database());
    return query.exec(QStringLiteral("CREATE TABLE bench_floor_user AS SELECT * FROM tb_common_user WHERE 0"))
        && query.exec(QStringLiteral("CREATE UNIQUE INDEX ux_bench_floor_user ON bench_floor_user (user_id)"))
        && query.exec(QStringLiteral("CREATE INDEX ix_bench_floor_class ON bench_floor_user (user_class)"));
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
        const int row = i + 2;
        engine.SetCell(row, 1, i + 1);
        engine.SetCell(row, 2, QStringLiteral("学生%1").arg(i));
        engine.SetCell(row, 3, QStringLiteral("2024%1").arg(i, 6, 10, QLatin1Char('0')));
        engine.SetCell(row, 4, QStringLiteral("pw%1").arg(i));
        engine.SetCell(row, 5, QStringLiteral("学生"));
        engine.SetCell(row, 6, QStringLiteral("离线"));
        engine.SetCell(row, 7, QStringLiteral("C1"));
    }
    return engine.Save() && engine.Close();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!HarlowenBench::PrepareWorkDir(dir, QStringLiteral("C1")) || !CreateFloorTable()) {
        std::fprintf(stderr, "cannot prepare the working directory\n");
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    if (!WriteWorkbook(QStringLiteral("users.xlsx"))) {
        std::fprintf(stderr, "cannot write the workbook\n");
        return 1;
    }
    const qint64 writeMs = clock.elapsed();
    clock.restart();
    QStringList rows;
    {
        ExcelEngine reader(QStringLiteral("users.xlsx"));
        reader.Open(1, false);
        reader.ReadAllRows(rows);
        reader.Close();
    }
    const qint64 readMs = clock.elapsed();

    DbProcessThread job(QStringLiteral("users.xlsx"), QStringLiteral("C1"), HarlowenBench::Administrator());
    HarlowenBench::PauseWatch watch;
    QObject::connect(&job, &QThread::finished, &app, &QCoreApplication::quit);
    clock.restart();
    watch.Start();
    job.start();
    app.exec();
    const qint64 importMs = clock.elapsed();

    QList<UserInfo_t> users;
    DataBaseOperation::GetInstance()->GetClassUsers(users, QStringLiteral("C1"));
    const qint64 floorMs = HarlowenBench::InsertInOneTransaction(QStringLiteral("bench_floor_user"), users);
    std::printf("rows %d, imported %d, refused %d\n", RowCount, int(users.size()), int(job.Refusals().size()));
    std::printf("workbook written in %lld ms, imported in %lld ms (floor %lld ms, %.1fx the floor)\n", writeMs,
                importMs, floorMs, double(importMs) / qMax<qint64>(1, floorMs));
    std::printf("reading the workbook alone: %lld ms; the import without it %lld ms (%.1fx the floor)\n", readMs,
                importMs - readMs, double(importMs - readMs) / qMax<qint64>(1, floorMs));
    std::printf("longest pause of the GUI thread's 10 ms timer: %lld ms\n", watch.LongestMs());
    return users.size() == RowCount ? 0 : 1;
}
