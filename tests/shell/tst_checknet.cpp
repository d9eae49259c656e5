/*
 * Checks how ping results are judged and how a whole network check ends. The parser, the delay
 * message and the handling of odd host names are called directly as static functions, each fed by
 * the table of the same name with _data added. oneCheck then starts a checking thread and counts
 * the signals it sent. Its rows share one working folder, so the row that breaks the database has
 * to put it back for the row after it.
 */
#include "tests/support/BoxRecorder.h"
#include "tessaran/shell/CheckNet.h"
#include "tessaran/data/DataBaseManager.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QDir>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;

namespace {

// arg() replaces every %1 at once, so a single value becomes the reply time as well as the
// minimum, average and maximum. The percent sign in "0% packet loss" is left alone because no
// digit follows it.
const QString Reply = QStringLiteral(
    "PING 10.0.0.5 (10.0.0.5) 56(84) bytes of data.\n"
    "64 bytes from 10.0.0.5: icmp_seq=1 ttl=64 time=%1 ms\n\n"
    "--- 10.0.0.5 ping statistics ---\n"
    "1 packets transmitted, 1 received, 0% packet loss, time 0ms\n"
    "rtt min/avg/max/mdev = %1/%1/%1/0.000 ms\n");

} // namespace

class TestCheckNet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parsePing_data();
    void parsePing();
    void delayText_data();
    void delayText();
    void refusedHost_data();
    void refusedHost();
    void oneCheck_data();
    void oneCheck();

private:
    TestWorkDir m_dir;
};

void TestCheckNet::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
}

void TestCheckNet::parsePing_data()
{
    QTest::addColumn<bool>("normalExit");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<double>("average");

    QTest::newRow("fast reply") << true << 0 << Reply.arg("0.045") << true << 0.045;
    QTest::newRow("slow reply") << true << 0 << Reply.arg("1001.000") << true << 1001.0;
    QTest::newRow("lost packet") << true << 1 << QString("1 packets transmitted, 0 received, 100% packet loss") << false << 0.0;
    QTest::newRow("unknown host") << true << 2 << QString("ping: nohost: Name or service not known") << false << 0.0;
    // Exit code and text are those of a good reply, so only the abnormal end can make this
    // unreachable, and the 0.1 must not be taken over.
    QTest::newRow("crashed") << false << 0 << Reply.arg("0.1") << false << 0.0;
    // Three different numbers show that the middle one is taken: 0.1/2.5/3.0 gives 2.5.
    QTest::newRow("busybox summary") << true << 0 << QString("round-trip min/avg/max = 0.1/2.5/3.0 ms") << true << 2.5;
    // Exit code 0 alone makes the host reachable; without a summary line the average stays 0.
    QTest::newRow("reply without summary") << true << 0 << QString("64 bytes from x") << true << 0.0;
}

void TestCheckNet::parsePing()
{
    QFETCH(bool, normalExit);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(bool, reachable);
    QFETCH(double, average);
    const CheckNet::PingResult result = CheckNet::ParsePing(normalExit, exitCode, output);
    QCOMPARE(result.reachable, reachable);
    QCOMPARE(result.averageMs, average);
}

void TestCheckNet::delayText_data()
{
    QTest::addColumn<double>("average");
    QTest::addColumn<QString>("seconds");

    QTest::newRow("1001 ms") << 1001.0 << "1.001";
    // Trailing zeros are dropped, 1500 ms giving 1.5, while fractions of a millisecond are kept,
    // as 1999.5 ms gives 1.9995 in the next row.
    QTest::newRow("1500 ms") << 1500.0 << "1.5";
    QTest::newRow("1999.5 ms") << 1999.5 << "1.9995";
}

void TestCheckNet::delayText()
{
    QFETCH(double, average);
    QFETCH(QString, seconds);
    QCOMPARE(CheckNet::HighDelayText(average),
             QString::fromUtf8("<font color= #ffff00>网络存在较高延迟:%1s,可能造成数据丢失，如无问题可忽略\n</font>").arg(seconds));
}

void TestCheckNet::refusedHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("option") << "-f";
    QTest::newRow("option with value") << "-c100000";
    QTest::newRow("empty") << "";
}

void TestCheckNet::refusedHost()
{
    QFETCH(QString, host);
    QVERIFY(!CheckNet::Ping(host).reachable);
}

void TestCheckNet::oneCheck_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("databaseLost");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("reconnects");
    QTest::addColumn<bool>("finish");

    QTest::newRow("embedded database") << QString() << false << QStringList() << 0 << true;
    QTest::newRow("embedded database lost") << QString() << true << QStringList{CheckNet::DatabaseLostText()} << 1
                                            << false;
    // The database itself is still there: the final probe decides.
    QTest::newRow("unreachable host") << "-unreachable" << false << QStringList{CheckNet::BrokenText()} << 0 << true;
}

void TestCheckNet::oneCheck()
{
    QFETCH(QString, host);
    QFETCH(bool, databaseLost);
    QFETCH(QStringList, lines);
    QFETCH(int, reconnects);
    QFETCH(bool, finish);

    BoxRecorder boxes;
    if (databaseLost) {
        // A database file that has become a folder cannot be opened by the checking thread.
        QVERIFY(TestDatabase::WriteSqliteConfig(m_dir, QStringLiteral("Gone"), KeyText));
        QVERIFY(DataBaseManager::Connect());
        // Closing releases the file before it is deleted. The pattern Gone.db* also matches files
        // that SQLite may keep beside the database, such as a journal.
        QSqlDatabase::database().close();
        for (const QString &file : QDir().entryList({QStringLiteral("Gone.db*")}, QDir::Files))
            QVERIFY(QFile::remove(file));
        // Merely deleting the file would not do: SQLite by default creates a new empty database at
        // a free path, and the check could then open that one.
        QVERIFY(QDir().mkdir(QStringLiteral("Gone.db")));
    }
    CheckNet check;
    check.SetParam(host);
    QSignalSpy finishes(&check, &CheckNet::Finish);
    QSignalSpy shown(&check, &CheckNet::ShowRunInfo);
    QSignalSpy reconnectRequests(&check, &CheckNet::ReconnectDataBase);
    check.start();
    // The test thread is blocked here without an event loop. The spies still record because
    // QSignalSpy connects directly, in the emitting thread, and they are read only once that
    // thread has ended.
    QVERIFY(check.wait(10000));
    QStringList shownLines;
    for (const QList<QVariant> &arguments : qAsConst(shown))
        shownLines.append(arguments.first().toString());
    QCOMPARE(shownLines, lines);
    QCOMPARE(reconnectRequests.count(), reconnects);
    // One Finish per run in every row; its argument, not its absence, tells a failed check.
    QCOMPARE(finishes.count(), 1);
    QCOMPARE(finishes.first().first().toBool(), finish);
    if (databaseLost) {
        QVERIFY(QDir().rmdir(QStringLiteral("Gone.db")));
        QVERIFY(PrepareDatabase(m_dir));
    }
}

QTEST_MAIN(TestCheckNet)
#include "tst_checknet.moc"
