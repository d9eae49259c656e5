// The user management window with a class of 5,000 users: the time of "全部下线" and of
// deleting every user, each from the click until the table shows the outcome, with the longest
// pause of the GUI thread meanwhile, beside its floor: the same rows written in one
// transaction with statements prepared once.

#include "bench/harlowen-support/HarlowenBench.h"
#include "common/platform/BoundQuery.h"
#include "common/widgets/MessageBoxSeam.h"
#include "harlowen/users/DbProcessThread.h"
#include "harlowen/users/DlgUserManage.h"
#include "harlowen/users/UserSheetRow.h"
#include "harlowen/users/UserTypeText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace harlowen;

namespace {

constexpr int UserCount = 5000;
constexpr int WaitLimitMs = 120000;
const QString ClassKey = QStringLiteral("C1");

// The tables a user's deletion clears, with the column naming the user.
const QList<QPair<QString, QString>> &UserTables()
{
    static const QList<QPair<QString, QString>> tables = {
        {"tb_common_user", "user_id"},           {"tb_common_loginrecord", "user_id"},
        {"tb_common_port_connection", "user_id"}, {"tb_common_parameter", "user_id"},
        {"tb_common_node", "user_id"},            {"tb_common_device_connection", "user_id"},
        {"tb_common_device", "user_id"},          {"SceneDevice", "UserId"},
        {"MapConnection", "UserId"},              {"tb_common_score", "user_id"},
        {"SimuDataBak", "UserId"},                {"HomeMap", "UserId"},
        {"tb_common_real_data", "user_id"},       {"tb_common_assess", "user_id"},
        {"tb_common_bd", "user_id"},              {"tb_common_budget", "user_id"}};
    return tables;
}

// Runs each statement once per user id in one transaction, each prepared once; the
// milliseconds, or -1 when a statement failed.
qint64 FloorMs(const QStringList &statements, const QList<UserInfo_t> &users)
{
    QSqlDatabase db = QSqlDatabase::database();
    QElapsedTimer clock;
    // The clock starts before the statements are prepared, so preparing them is part of the floor.
    // For the deletion that is 16 statements prepared once and run for 5000 users, 80,000
    // executions in all.
    clock.start();
    std::vector<std::unique_ptr<QSqlQuery>> queries;
    if (!db.transaction())
        return -1;
    for (const QString &statement : statements) {
        queries.push_back(std::make_unique<QSqlQuery>(db));
        if (!queries.back()->prepare(statement))
            return -1;
    }
    for (const UserInfo_t &user : users) {
        for (const std::unique_ptr<QSqlQuery> &query : queries) {
            // exec() sets the bind position back to the start, so the next user's id replaces this
            // one instead of being added as a second value.
            query->addBindValue(BindText(user.user_id));
            if (!query->exec()) {
                db.rollback();
                return -1;
            }
        }
    }
    // The clock is read after the commit, so writing the transaction out is included in the time.
    return db.commit() ? clock.elapsed() : -1;
}

// Runs an event loop instead of blocking, so the window keeps handling its events while its work
// is awaited. The condition is polled every 5 ms on the GUI thread, so it should be cheap, and the
// outcome may be noticed a few milliseconds late. The last call tells success from a timeout.
bool WaitFor(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > WaitLimitMs)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return done();
}

// Looks for job threads among the window's child objects, so a job counts as running until its
// object is gone from the window, not just until its thread ends.
bool NoJobRunning(const DlgUserManage &window)
{
    return window.findChildren<DbProcessThread *>().isEmpty();
}

// Reads the text the user would see, not the database. An empty table counts as offline, and each
// row must already have its item in this column, so the callers first make sure that no job is
// running.
bool AllShowOffline(const QTableWidget *table)
{
    const QString offline = UserTypeText::Online(false);
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, UserSheetRow::Online)->text() != offline)
            return false;
    }
    return true;
}

// The -1 stands for an outcome that did not appear in time; main turns it into exit code 1.
struct Figure
{
    qint64 ms = -1;
    qint64 pauseMs = -1;
};

Figure Measure(DlgUserManage &window, const char *slot, const std::function<bool()> &done)
{
    HarlowenBench::PauseWatch watch;
    QElapsedTimer clock;
    clock.start();
    watch.Start();
    // Calls the slot by its name, directly on this thread, so whatever it does before returning
    // counts towards both the time and the longest pause.
    QMetaObject::invokeMethod(&window, slot);
    if (!WaitFor(done))
        return Figure();
    return Figure{clock.elapsed(), watch.LongestMs()};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!HarlowenBench::PrepareWorkDir(dir, ClassKey))
        return 1;
    const QList<UserInfo_t> users = HarlowenBench::Students(UserCount, ClassKey, true);
    if (HarlowenBench::InsertInOneTransaction(QStringLiteral("tb_common_user"), users) < 0) {
        std::fprintf(stderr, "cannot store the users\n");
        return 1;
    }
    const qint64 offlineFloor =
        FloorMs({QStringLiteral("UPDATE tb_common_user SET user_online = 0 WHERE user_id = ?")}, users);
    QStringList deletions;
    for (const auto &table : UserTables())
        deletions << QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table.first, table.second);
    const qint64 deleteFloor = FloorMs(deletions, users);
    // Measuring the deletion floor has emptied the user table, so the users are stored again for
    // the window to load. The order of the conditions matters: this happens only after both floors
    // have succeeded.
    if (offlineFloor < 0 || deleteFloor < 0
        || HarlowenBench::InsertInOneTransaction(QStringLiteral("tb_common_user"), users) < 0) {
        std::fprintf(stderr, "cannot measure the floors\n");
        return 1;
    }

    // Answers each message box with Yes, so that a confirmation does not stop the run waiting for
    // a click. It is set before the window exists.
    MessageBoxSeam::SetHandler([](const MessageBoxRequest &) { return QMessageBox::Yes; });
    DlgUserManage window(QString(), HarlowenBench::Administrator());
    window.show();
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("userTableWidget"));
    auto *deleteButton = window.findChild<QPushButton *>(QStringLiteral("btnDelUser"));
    // Waits until loading is over, so that it does not run into the first measurement.
    if (!WaitFor([&] { return NoJobRunning(window) && table->rowCount() == UserCount; })) {
        std::fprintf(stderr, "the table did not load\n");
        return 1;
    }
    const Figure offline = Measure(window, "on_btnAllOffline_clicked",
                                   [&] { return NoJobRunning(window) && AllShowOffline(table); });
    // Selecting 5000 rows happens before the clock starts and is not part of the deletion's time.
    table->selectAll();
    const Figure removal = Measure(window, "on_btnDelUser_clicked",
                                   [&] { return deleteButton->isEnabled() && table->rowCount() == 0; });
    std::printf("users page: all offline of %d users %lld ms (floor %lld ms), longest pause %lld ms\n", UserCount,
                offline.ms, offlineFloor, offline.pauseMs);
    std::printf("users page: deleting %d users %lld ms (floor %lld ms), longest pause %lld ms\n", UserCount,
                removal.ms, deleteFloor, removal.pauseMs);
    return offline.ms >= 0 && removal.ms >= 0 ? 0 : 1;
}
