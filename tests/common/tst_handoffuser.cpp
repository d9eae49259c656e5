/*
 * Checks when a user handed over from another program is accepted as logged in at this
 * workstation. A configuration for an SQLite database is written into a temporary folder, loaded
 * and opened once as the default connection, which the rows then share. Each row stores one user
 * and asks IsHandOffUserOnline about it; id, name, online flag and hardware address must all fit.
 */
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "common/HandOffUser.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QtTest>

// The hand-off check that Tessaran and Pondrel share, on a real embedded database.
class TestHandOffUser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void check_data();
    void check();
    void failedSelect();

private:
    TestWorkDir m_dir;
};

void TestHandOffUser::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The order matters: Load reads the configuration written here, and Open needs the loaded
    // settings.
    QVERIFY(TestDatabase::WriteSqliteConfig(m_dir, QStringLiteral("HandOff")));
    DbSettings settings;
    QVERIFY(settings.Load());
    QString error;
    QVERIFY2(DbConnector::Open(settings, QString(), error), qPrintable(error));
}

void TestHandOffUser::check_data()
{
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("storedMac");
    QTest::addColumn<QString>("handedName");
    QTest::addColumn<QString>("workstationMac");
    QTest::addColumn<bool>("accepted");

    const QString mac = QStringLiteral("aa:bb:cc:dd:ee:01");
    QTest::newRow("online here") << "alice" << true << mac << "alice" << mac << true;
    // Hardware addresses are compared without regard to case, but user names are not, as the
    // "gina" row shows.
    QTest::newRow("address case differs") << "bob" << true << "AA:BB:CC:DD:EE:01" << "bob" << mac << true;
    QTest::newRow("offline") << "carol" << false << mac << "carol" << mac << false;
    QTest::newRow("online elsewhere") << "dave" << true << "11:22:33:44:55:66" << "dave" << mac << false;
    QTest::newRow("never logged in") << "erin" << true << "" << "erin" << mac << false;
    QTest::newRow("other name") << "frank" << true << mac << "mallory" << mac << false;
    QTest::newRow("name differs in case") << "gina" << true << mac << "Gina" << mac << false;
    // Both addresses are empty and thus equal, yet this must be refused; otherwise a workstation
    // without an address would match any user stored without one.
    QTest::newRow("workstation without address") << "hank" << true << "" << "hank" << "" << false;
}

void TestHandOffUser::check()
{
    QFETCH(QString, storedName);
    QFETCH(bool, online);
    QFETCH(QString, storedMac);
    QFETCH(QString, handedName);
    QFETCH(QString, workstationMac);
    QFETCH(bool, accepted);

    // Rows are not removed between runs, so every data row needs its own storedName to get a
    // separate id.
    const QString storedId = QStringLiteral("id-") + storedName;
    QVERIFY(TestDatabase::Exec(
        QStringLiteral("INSERT INTO tb_common_user (user_id, user_name, user_type, user_online, bak_1) "
                       "VALUES (?, ?, 2, ?, ?)"),
        {storedId, storedName, online ? 1 : 0, storedMac}));
    const QSqlDatabase db = QSqlDatabase::database();
    QCOMPARE(IsHandOffUserOnline(db, storedId, handedName, workstationMac), accepted);
    // The unknown and the empty id must be refused even in rows where name and address fit.
    QVERIFY(!IsHandOffUserOnline(db, QStringLiteral("unknown"), handedName, workstationMac));
    QVERIFY(!IsHandOffUserOnline(db, QString(), handedName, workstationMac));
}

void TestHandOffUser::failedSelect()
{
    // A named connection leaves the default one alone. It is never opened, so the query fails, and
    // a failed query has to count as "not online".
    QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closed"));
    QVERIFY(!IsHandOffUserOnline(closed, QStringLiteral("id-alice"), QStringLiteral("alice"),
                                 QStringLiteral("aa:bb:cc:dd:ee:01")));
}

QTEST_GUILESS_MAIN(TestHandOffUser)
#include "tst_handoffuser.moc"
