// The users page without a main window: the score table and its selectors, the score table
// as HTML and the user-list job on its own thread.

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/shell/ProcessThread.h"
#include "tessaran/shell/ScoreTable.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;

namespace {

// Builds an account in memory only. The id is stored enciphered, as the table code expects, so a
// plain id in a result shows that it was deciphered. The score goes to reserve3 as text and the
// rounded one to reserve2 as a number.
UserInfo_t User(const QString &plainId, const QString &name, int type, const QString &score, int rounded = 0)
{
    UserInfo_t user;
    user.user_id = DataBaseOperation::GetInstance()->CipherText(true, plainId);
    user.user_name = name;
    user.user_type = type;
    user.user_class = QStringLiteral("c1");
    user.reserve3 = score;
    user.reserve2 = rounded;
    return user;
}

QStringList Items(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// Needs an item in every row of the column, as there is no check for null.
QStringList Column(const QTableWidget &table, int column)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts << table.item(row, column)->text();
    return texts;
}

} // namespace

// The table and the three boxes are shared by the tests, so each fill runs on whatever the test
// before left behind and must replace it, not add to it.
class ScoreTableTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fillsRowsAndReferenceAccounts();
    void defaultAccountIsListedOnce();
    void refillAfterSortingKeepsListOrder();
    void scoreText_data();
    void scoreText();
    void tableHtml();
    void userListJob_data();
    void userListJob();

private:
    TestWorkDir dir;
    QTableWidget table{0, 5};
    QComboBox stand;
    QComboBox standardUsers;
    QComboBox standardProjects;
};

void ScoreTableTest::initTestCase()
{
    QVERIFY(PrepareDatabase(dir));
}

void ScoreTableTest::fillsRowsAndReferenceAccounts()
{
    // One account of each type 1, 2 and 3, with a score to round, an empty one and a whole number.
    const QList<UserInfo_t> users = {User("t1", "教师", 1, "87.456"), User("s1", "学生", 2, ""),
                                     User("j1", "评委", 3, "100")};
    const QStringList listed =
        ScoreTable::Fill(&table, &stand, &standardUsers, &standardProjects, users, QStringLiteral("teacher"));
    QCOMPARE(listed, (QStringList{"t1", "s1", "j1"}));
    QCOMPARE(Column(table, 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(Column(table, 1), listed);
    QCOMPARE(Column(table, 2), (QStringList{"教师", "学生", "评委"}));
    QCOMPARE(Column(table, 3), (QStringList{"c1", "c1", "c1"}));
    QCOMPARE(Column(table, 4), (QStringList{"87.46", "0.00", "100.00"}));
    // The selector takes types 1 and 3 but not the type 2 student. The default account is not
    // among the users, so it is added at the end and made current.
    QCOMPARE(Items(stand), (QStringList{"t1", "j1", "teacher"}));
    QCOMPARE(stand.currentText(), QStringLiteral("teacher"));
    QCOMPARE(Items(standardUsers), listed);
    QCOMPARE(Items(standardProjects), QStringList{ScoreTable::ReferenceProject});
    QVERIFY(table.isSortingEnabled());
    QCOMPARE(table.editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectRows);
}

void ScoreTableTest::defaultAccountIsListedOnce()
{
    // Here the default account is itself in the list and must not be added again; the student is
    // left out, which leaves one entry.
    const QList<UserInfo_t> users = {User("teacher", "教师", 1, "1"), User("s1", "学生", 2, "2")};
    ScoreTable::Fill(&table, &stand, &standardUsers, &standardProjects, users, QStringLiteral("teacher"));
    QCOMPARE(Items(stand), QStringList{"teacher"});
    QCOMPARE(standardUsers.currentText(), QStringLiteral("teacher"));
}

void ScoreTableTest::refillAfterSortingKeepsListOrder()
{
    const QList<UserInfo_t> users = {User("a1", "甲", 2, "10"), User("b1", "乙", 2, "90"), User("c1", "丙", 2, "50")};
    ScoreTable::Fill(&table, &stand, &standardUsers, &standardProjects, users, QStringLiteral("teacher"));
    table.sortItems(1, Qt::DescendingOrder);
    QCOMPARE(Column(table, 1), (QStringList{"c1", "b1", "a1"}));
    // Sorting is still on from the first fill. In a QTableWidget that sorts itself a row can move
    // as soon as a cell is set, which would spread one user's cells over several rows. Checking
    // the ids together with the scores shows that each row stayed whole and in list order.
    ScoreTable::Fill(&table, &stand, &standardUsers, &standardProjects, users, QStringLiteral("teacher"));
    QCOMPARE(Column(table, 1), (QStringList{"a1", "b1", "c1"}));
    QCOMPARE(Column(table, 4), (QStringList{"10.00", "90.00", "50.00"}));
}

void ScoreTableTest::scoreText_data()
{
    QTest::addColumn<QString>("reserve3");
    QTest::addColumn<QString>("text");
    QTest::newRow("rounded") << "87.456" << "87.46";
    QTest::newRow("empty") << "" << "0.00";
    // Text that is no number counts as zero, just like an empty score.
    QTest::newRow("not a number") << "n/a" << "0.00";
    QTest::newRow("integer") << "61" << "61.00";
}

void ScoreTableTest::scoreText()
{
    QFETCH(QString, reserve3);
    QFETCH(QString, text);
    QCOMPARE(ScoreTable::ScoreText(reserve3), text);
}

void ScoreTableTest::tableHtml()
{
    // The expected markup is compared character by character, double spaces included, so a change
    // to the page's head has to be made here too.
    const QString head = QStringLiteral(
        "<html><head><title>学生成绩表</title></head><body><h1 align=\"center\" style='text-align:center'>学生成绩</h1>"
        "<table align=\"center\" border=\"1\" cellspacing=\"0\" cellpadding=\"10\"  style=\"width: 920; \">"
        "<thead><tr><th>序号</th><th>用户ID</th><th>用户名</th><th>得分</th></tr></thead>");
    // An empty list gives the head without a table body.
    QCOMPARE(ScoreTable::TableHtml({}), head + QStringLiteral("</body>"));
    // The id and the name hold markup characters, which must come out escaped. The score column
    // shows 88 from reserve2, not the 87.9 in reserve3.
    const QString html = ScoreTable::TableHtml({User("s<1>", "<b>甲</b>&'", 2, "87.9", 88)});
    QCOMPARE(html, head
                       + QStringLiteral("<tbody> <tr><td>1</td><td>s&lt;1&gt;</td><td>&lt;b&gt;甲&lt;/b&gt;&amp;&#39;</td>"
                                        "<td>88</td></tr> </tbody></body>"));
}

void ScoreTableTest::userListJob_data()
{
    QTest::addColumn<int>("enable");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("classKey");
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("seconds");
    // The two logins below last 30 and 15 minutes: 1800 + 900 = 2700 seconds.
    QTest::newRow("all users") << 1 << int(ProcessThread::AllUsers) << QString() << 3 << 2700;
    // Class c2 has two users, but the time stays 2700: it belongs to the user's own account, which
    // is in c1.
    QTest::newRow("one class") << 1 << int(ProcessThread::ClassUsers) << QStringLiteral("c2") << 2 << 2700;
    // A disabled job still starts and finishes, but leaves its results empty.
    QTest::newRow("disabled") << 0 << int(ProcessThread::AllUsers) << QString() << 0 << 0;
}

void ScoreTableTest::userListJob()
{
    QFETCH(int, enable);
    QFETCH(int, mode);
    QFETCH(QString, classKey);
    QFETCH(int, users);
    QFETCH(int, seconds);
    // The test runs once per data row on the same database, so accounts and logins of the earlier
    // run have to go or the counts would add up.
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_user")));
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_loginrecord")));
    const QString own = AddUser("u1", "甲", 1, true, QString(), "1", "c1");
    AddUser("u2", "乙", 2, false, QString(), "1", "c2");
    AddUser("u3", "丙", 2, false, QString(), "1", "c2");
    for (const auto &times : {QStringList{"2024-05-06_10:00:00", "2024-05-06_10:30:00"},
                              QStringList{"2024-05-06_11:00:00", "2024-05-06_11:15:00"}}) {
        QVERIFY(TestDatabase::Exec(QStringLiteral("INSERT INTO tb_common_loginrecord (user_id, login_time, logout_time) "
                                                  "VALUES (?, ?, ?)"),
                                   {own, times.at(0), times.at(1)}));
    }
    // The job is given no user id, so the account is looked up here before the thread starts.
    DataBaseOperation::GetInstance()->GetUserInfo(own);
    ProcessThread job(enable, mode, classKey);
    // Created before the start, so that even a job that ends at once is recorded.
    QSignalSpy finished(&job, &QThread::finished);
    job.start();
    QVERIFY(finished.wait(10000));
    QCOMPARE(job.UserList().size(), users);
    QCOMPARE(job.TotalSeconds(), seconds);
    // Both classes are listed even when the job was limited to one of them.
    QCOMPARE(job.ClassList(), enable ? QStringList({"c1", "c2"}) : QStringList());
}

QTEST_MAIN(ScoreTableTest)
#include "tst_scoretable.moc"
