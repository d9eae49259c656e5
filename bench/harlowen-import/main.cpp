// Imports a user workbook of 100,000 rows on the user-management import job into an empty
// SQLite database and prints the time of writing the workbook, of the import, and the longest
// pause of a 10 ms timer on the GUI thread meanwhile (how responsive the window stays).

#include "common/ScrambledLineFile.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "common/platform/ExcelEngine.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/DbProcessThread.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

using namespace harlowen;

namespace {

constexpr int RowCount = 100000;

bool WriteSettings()
{
    QDir().mkpath(QStringLiteral("InitParam"));
    QDir().mkpath(QStringLiteral("ResultRecord"));
    QFile ini(QStringLiteral("InitParam/dBConfig.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream(&ini) << "[Driver]\nTYPE=SQLITE\n[DatabaseName]\nDATABASE=bench\n[Cipher]\n"
                         "KEYTEXT=Bench7Key3Text9For4The2Import8Benchmark5Only1Here0Ok\n";
    ini.close();
    QString key = QStringLiteral("C1");
    ScrambledLineFile(QStringLiteral("ResultRecord/SecretKeyDate.dat"), 0, key);
    return true;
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
    if (!dir.isValid() || !QDir::setCurrent(dir.path()) || !WriteSettings()) {
        std::fprintf(stderr, "cannot prepare the working directory\n");
        return 1;
    }
    DbSettings settings;
    QString errorText;
    if (!settings.Load() || !DbConnector::CreateDatabase(settings, errorText)
        || !DbConnector::Open(settings, QString(), errorText)) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(errorText));
        return 1;
    }
    DataBaseOperation::GetInstance()->SetTablePrefix(QStringLiteral("tb_common"));

    QElapsedTimer clock;
    clock.start();
    if (!WriteWorkbook(QStringLiteral("users.xlsx"))) {
        std::fprintf(stderr, "cannot write the workbook\n");
        return 1;
    }
    const qint64 writeMs = clock.elapsed();

    UserInfo_t admin;
    admin.user_id = DataBaseOperation::GetInstance()->CipherText(true, QStringLiteral("admin"));
    admin.user_type = UserTypeAdministrator;
    DbProcessThread job(QStringLiteral("users.xlsx"), QStringLiteral("C1"), admin);
    qint64 longestPause = 0;
    QElapsedTimer tick;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        longestPause = qMax(longestPause, tick.restart());
    });
    QObject::connect(&job, &QThread::finished, &app, &QCoreApplication::quit);
    clock.restart();
    tick.start();
    timer.start(10);
    job.start();
    app.exec();
    const qint64 importMs = clock.elapsed();

    QList<UserInfo_t> users;
    DataBaseOperation::GetInstance()->GetClassUsers(users, QStringLiteral("C1"));
    std::printf("rows %d, imported %d, refused %d\n", RowCount, int(users.size()), int(job.Refusals().size()));
    std::printf("workbook written in %lld ms, imported in %lld ms (%.0f rows/s)\n", writeMs, importMs,
                RowCount * 1000.0 / qMax<qint64>(1, importMs));
    std::printf("longest pause of the GUI thread's 10 ms timer: %lld ms\n", longestPause);
    return users.size() == RowCount ? 0 : 1;
}
