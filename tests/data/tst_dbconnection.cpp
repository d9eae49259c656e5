/*
 * Tests the way from an ini file to a working database connection: parsing and quoting the
 * settings, opening the default connection, giving each thread its own, and the schema statements
 * for SQLite and SQL Server. A typical test writes InitParam/dBConfig.ini into the work folder,
 * lets DbSettings or DataBaseManager::Connect read it, and inspects the result through Qt's SQL
 * classes. Work folder and default connection are shared, so a test that connects first puts the
 * settings file into the state it needs. ConnectionWorker and two semaphores hold threads where
 * their connections can be compared. The dialect check works on statement text alone.
 */
#include "tests/support/BoxRecorder.h"
#include "tessaran/data/DataBaseManager.h"
#include "tests/data/DataTestSupport.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QFile>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <memory>

using namespace tessaran;

using namespace DataTestSupport;
using namespace TestDatabase;

namespace {

// A worker that takes its thread's connection, runs a statement on it and waits until
// both workers hold their connections at the same time.
class ConnectionWorker : public QThread
{
public:
    // Both semaphores are borrowed and must outlive the thread. The constructor runs in the
    // creating thread, so it must not ask for a connection yet.
    ConnectionWorker(QSemaphore *arrived, QSemaphore *release, const QString &userId)
        : m_arrived(arrived), m_release(release), m_userId(userId)
    {
    }

    // The worker writes these fields before it releases m_arrived. The test may read them once it
    // has acquired that permit, or after wait().
    QString name;
    QString secondName;
    bool open = false;
    bool inserted = false;

protected:
    void run() override
    {
        // Qt allows a connection to be used only in the thread that created it, so this call has
        // to stand in run().
        QSqlDatabase db = DataBaseManager::ThreadConnection();
        name = db.connectionName();
        open = db.isOpen();
        // The query names db explicitly, because a bare QSqlQuery would use the default
        // connection, which the main thread opened. If db is not open, exec fails and inserted
        // stays false.
        QSqlQuery query(db);
        query.prepare(QStringLiteral("INSERT INTO tb_common_user (user_id, user_type, user_online) "
                                     "VALUES (?, 2, 0)"));
        query.addBindValue(m_userId);
        inserted = query.exec();
        // A second request in the same thread must return the connection made for the first one;
        // the test compares the two names.
        secondName = DataBaseManager::ThreadConnection().connectionName();
        // Everything the test reads is set before this signal. The worker then sleeps with its
        // connection alive; without the pause one thread could finish, and its connection
        // disappear, before the other had opened.
        m_arrived->release();
        m_release->acquire();
    }

private:
    QSemaphore *m_arrived;
    QSemaphore *m_release;
    QString m_userId;
};

QSet<QString> TableNames(const QStringList &statements, const QRegularExpression &pattern)
{
    // A set drops order and duplicates, so two dialects compare equal even if they create their
    // tables in a different sequence. Statements that do not match, such as index creation, add
    // nothing.
    QSet<QString> names;
    for (const QString &statement : statements) {
        const QRegularExpressionMatch match = pattern.match(statement);
        if (match.hasMatch())
            names << match.captured(1);
    }
    return names;
}

// Column names of every CREATE TABLE, keyed by table.
QMap<QString, QStringList> TableColumns(const QStringList &statements,
                                        const QRegularExpression &pattern)
{
    // Relies on the layout of the statements: the CREATE TABLE text fills the first line, each
    // column has a line of its own, and the closing bracket stands alone.
    QMap<QString, QStringList> tables;
    for (const QString &statement : statements) {
        const QRegularExpressionMatch match = pattern.match(statement);
        if (!match.hasMatch())
            continue;
        QStringList columns;
        const QStringList lines = statement.split(QLatin1Char('\n'));
        for (int i = 1; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (!line.isEmpty() && line != QLatin1String(")"))
                columns << line.section(QLatin1Char(' '), 0, 0);
        }
        // The list keeps the order of declaration, so comparing two maps also compares column
        // order. A second statement for the same table would replace the first entry.
        tables.insert(match.captured(1), columns);
    }
    return tables;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the slot of the same name.
class DbConnectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void quoteOdbcValue_data();
    void quoteOdbcValue();
    void connectionTextWithDefaults();
    void valuesWithCommasAndChinese();
    void brokenSettings_data();
    void brokenSettings();
    void sqliteFileName_data();
    void sqliteFileName();
    void connectFailures_data();
    void connectFailures();
    void createdDatabaseHasSchema();
    void connectKeepsExistingData();
    void secondConnectReplacesDefault();
    void workerThreadsGetOwnConnections();
    void workerWithoutDatabase();
    void removedFileClosesDefaultConnection();
    void dialectsDeclareSameTables();

private:
    // One folder for the whole run: files written by one test or data row are still there for the
    // next.
    TestWorkDir dir;
    int m_serial = 0;
};

void DbConnectionTest::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip the other test functions, so none of them works
    // with an unusable folder.
    QVERIFY(dir.isValid());
}

void DbConnectionTest::quoteOdbcValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quoted");

    // A value is wrapped in braces only if it holds a semicolon or a closing brace or begins with
    // an opening brace. Inside the wrapping each closing brace is doubled: ";}" becomes "{", ";",
    // "}}", "}".
    QTest::newRow("plain") << "secret" << "secret";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("semicolon") << "se;cret" << "{se;cret}";
    QTest::newRow("closing brace") << "a}b" << "{a}}b}";
    QTest::newRow("both") << ";}" << "{;}}}";
    QTest::newRow("leading brace") << "{x" << "{{x}";
    QTest::newRow("inner brace only") << "p{a" << "p{a";
    QTest::newRow("equals sign") << "a=b" << "a=b";
}

void DbConnectionTest::quoteOdbcValue()
{
    QFETCH(QString, value);
    QFETCH(QString, quoted);
    QCOMPARE(DbSettings::QuoteOdbcValue(value), quoted);
}

void DbConnectionTest::connectionTextWithDefaults()
{
    // Only host and password are given, so port, database and user name in the expected text are
    // defaults. The ini quotes protect the semicolon and are not part of the password.
    QVERIFY(dir.writeFile(QStringLiteral("InitParam/dBConfig.ini"),
                          "[HostName]\nIP=db.example\n[Password]\nPWD=\"pa;ss}\"\n"));
    DbSettings settings;
    QVERIFY(settings.Load());
    QVERIFY(!settings.IsSqlite());
    // The password pa;ss} has its brace doubled and is then wrapped, which gives {pa;ss}}}. The
    // semicolon after it ends the PWD entry.
    QCOMPARE(settings.OdbcConnectionText(),
             QStringLiteral("DRIVER={SQL SERVER};SERVER=db.example;PORT=1433;"
                            "DATABASE=SimulatorBrevikPlusX;UID=sa;PWD={pa;ss}}};"));
}

void DbConnectionTest::valuesWithCommasAndChinese()
{
    // QSettings would split an unquoted a,b into a list; here the password must arrive as one
    // text. The user name checks that UTF-8 in the file is decoded.
    QVERIFY(dir.writeFile(QStringLiteral("InitParam/dBConfig.ini"),
                          QString::fromUtf8("[HostName]\nIP=h\n[Password]\nPWD=a,b\n"
                                            "[UserName]\nUID=管理员\n[Port]\nPORT=14330\n")
                              .toUtf8()));
    DbSettings settings;
    QVERIFY(settings.Load());
    QCOMPARE(settings.Password(), QStringLiteral("a,b"));
    QCOMPARE(settings.UserName(), QString::fromUtf8("管理员"));
    QCOMPARE(settings.Port(), 14330);
}

void DbConnectionTest::brokenSettings_data()
{
    QTest::addColumn<bool>("writeFile");
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("missing file") << false << QByteArray();
    QTest::newRow("unclosed group") << true << QByteArray("[Driver\nTYPE=SQLITE\n");
    // An empty file is an error, although single missing keys are filled with defaults.
    QTest::newRow("empty file") << true << QByteArray();
    QTest::newRow("binary") << true << QByteArray("\x01\x02\xff\xfe", 4);
    QTest::newRow("port not a number") << true << QByteArray("[Port]\nPORT=abc\n");
    // Port numbers end at 65535, so 70000 is a number but no port.
    QTest::newRow("port out of range") << true << QByteArray("[Port]\nPORT=70000\n");
}

void DbConnectionTest::brokenSettings()
{
    QFETCH(bool, writeFile);
    QFETCH(QByteArray, content);
    // The previous row or test may have left a settings file, which would let the "missing file"
    // row load.
    QFile::remove(dir.filePath(QStringLiteral("InitParam/dBConfig.ini")));
    if (writeFile)
        QVERIFY(dir.writeFile(QStringLiteral("InitParam/dBConfig.ini"), content));
    DbSettings settings;
    QVERIFY(!settings.Load());
    QVERIFY(settings.ErrorText().contains(QStringLiteral("InitParam/dBConfig.ini")));
}

void DbConnectionTest::sqliteFileName_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("fileName");

    // An accepted name gets ".db" appended; a refused one yields an empty file name. Separators,
    // "..", control characters and SQLite's special name ":memory:" are refused, so the name stays
    // a plain file in one folder.
    QTest::newRow("shipped name") << "SimulatorBrevikPlusX" << "SimulatorBrevikPlusX.db";
    QTest::newRow("parent folder") << "../outside" << "";
    QTest::newRow("sub folder") << "a/b" << "";
    QTest::newRow("backslash") << "a\\\\b" << "";
    QTest::newRow("control character") << "a\tb" << "";
    QTest::newRow("dot dot") << ".." << "";
    QTest::newRow("memory") << ":memory:" << "";
}

void DbConnectionTest::sqliteFileName()
{
    QFETCH(QString, database);
    QFETCH(QString, fileName);
    QVERIFY(WriteSqliteConfig(dir, database));
    DbSettings settings;
    // Loading succeeds even with an unusable database name; the refusal shows only in the empty
    // SqliteFileName().
    QVERIFY(settings.Load());
    QVERIFY(settings.IsSqlite());
    QCOMPARE(settings.SqliteFileName(), fileName);
}

void DbConnectionTest::connectFailures_data()
{
    QTest::addColumn<QString>("setup");

    QTest::newRow("missing settings") << "missing";
    QTest::newRow("broken settings") << "broken";
    QTest::newRow("database file missing") << "no-file";
    QTest::newRow("not a database file") << "garbage";
    QTest::newRow("database is a folder") << "folder";
    QTest::newRow("name not a file name") << "badname";
    QTest::newRow("server without host") << "odbc";
}

void DbConnectionTest::connectFailures()
{
    QFETCH(QString, setup);
    // Each row gets a new base name, lab1, lab2 and so on, so a file or folder made by one row
    // cannot influence another.
    const QString base = QStringLiteral("lab%1").arg(++m_serial);
    const QString file = base + QStringLiteral(".db");
    const QString ini = QStringLiteral("InitParam/dBConfig.ini");
    const QByteArray garbage("this is no database, but someone's file\n");
    // QFile::remove returns false for a file that does not exist, so this row needs a settings
    // file in place when it starts.
    if (setup == QLatin1String("missing"))
        QVERIFY(QFile::remove(dir.filePath(ini)));
    else if (setup == QLatin1String("broken"))
        QVERIFY(dir.writeFile(ini, "[Driver\nTYPE=SQLITE\n"));
    else if (setup == QLatin1String("badname"))
        QVERIFY(WriteSqliteConfig(dir, QStringLiteral("../elsewhere")));
    else if (setup == QLatin1String("odbc"))
        QVERIFY(dir.writeFile(ini, "[Driver]\nTYPE=ODBC\n[HostName]\nIP=\n"));
    else
        QVERIFY(WriteSqliteSettings(dir, base));
    // The last three setups share valid settings and differ in what lies at the database path:
    // nothing, a text file or a folder.
    if (setup == QLatin1String("garbage"))
        QVERIFY(dir.writeFile(file, garbage));
    if (setup == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(file));

    // The recorder has to exist before Connect, which reports a failure in a message box; exactly
    // one box is expected per failure.
    BoxRecorder recorder;
    QVERIFY(!DataBaseManager::Connect());
    const QList<MessageBoxRequest> boxes = recorder.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QString::fromUtf8("打开数据库失败！"));
    QCOMPARE(boxes.first().icon, QMessageBox::Warning);
    QCOMPARE(boxes.first().buttons, QMessageBox::StandardButtons(QMessageBox::Cancel));
    QVERIFY(!boxes.first().text.trimmed().isEmpty());
    // The argument false keeps database() from opening the connection itself, which would distort
    // the check.
    QVERIFY(!QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).isOpen());
    if (setup == QLatin1String("no-file")) {
        QVERIFY2(boxes.first().text.contains(file), qPrintable(boxes.first().text));
        // A failed connect must not leave an empty database behind, since the next attempt would
        // then find a file and appear to succeed.
        QVERIFY(!QFileInfo::exists(dir.filePath(file)));
    }
    if (setup == QLatin1String("garbage")) {
        // The foreign file has to keep its bytes: failing to read it as a database gives no right
        // to overwrite it.
        QFile kept(dir.filePath(file));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);
    }
    // Checked for each row, though only "badname" points outside the work folder.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("../elsewhere.db"))));
}

void DbConnectionTest::createdDatabaseHasSchema()
{
    // Proves that the schema found below was made during this test and is not left from an earlier
    // one.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("fresh.db"))));
    QVERIFY(WriteSqliteConfig(dir, QStringLiteral("fresh")));
    BoxRecorder recorder;
    QVERIFY(DataBaseManager::Connect());
    QVERIFY(recorder.Boxes().isEmpty());

    const QStringList tables = QSqlDatabase::database().tables();
    const QStringList expected = {
        "tb_common_user", "tb_common_loginrecord", "tb_common_score", "tb_common_examlib",
        "tb_common_device", "tb_common_device_connection", "tb_common_port_connection",
        "tb_common_node", "tb_common_parameter", "tb_common_real_data", "tb_common_assess",
        "tb_common_bd", "tb_common_budget", "SceneDevice", "MapConnection", "HomeMap",
        "SimuDataBak", "tb_zo_device", "tb_zo_node", "tb_zo_parameter",
        "tb_zo_device_connection", "tb_zo_port_connection", "tb_zo_user", "tb_zo_mode_param",
        "tb_zo_real_data"};
    // Only the listed tables are required; additional ones do not fail the test.
    for (const QString &table : expected)
        QVERIFY2(tables.contains(table), qPrintable(table));
    QCOMPARE(Column(QStringLiteral("PRAGMA journal_mode")), QStringList{QStringLiteral("wal")});

    QVERIFY(InsertUser(QStringLiteral("u1"), QStringLiteral("p")));
    // The expected warning must be announced before the call that causes it, and Qt Test fails the
    // function if it never comes. The second insert repeats user_id "u1" and has to be rejected.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("test statement failed"));
    QVERIFY(!InsertUser(QStringLiteral("u1"), QStringLiteral("q")));
    QVERIFY(Exec(QStringLiteral("INSERT INTO SceneDevice (UserId, ProjectId, MetaData) VALUES ('a', 'b', 'c')")));
    // The insert gave no DeviceId, so the 1 shows that the database numbers the rows itself.
    QCOMPARE(Column(QStringLiteral("SELECT DeviceId FROM SceneDevice")), QStringList{"1"});
}

void DbConnectionTest::connectKeepsExistingData()
{
    QVERIFY(WriteSqliteConfig(dir, QStringLiteral("kept")));
    QVERIFY(DataBaseManager::Connect());
    QVERIFY(InsertUser(QStringLiteral("u1"), QStringLiteral("p")));
    // Connecting again to the same file must neither recreate the tables nor empty them.
    QVERIFY(DataBaseManager::Connect());
    QCOMPARE(Count(QStringLiteral("tb_common_user")), 1);
}

void DbConnectionTest::secondConnectReplacesDefault()
{
    QVERIFY(WriteSqliteConfig(dir, QStringLiteral("first")));
    QVERIFY(DataBaseManager::Connect());
    QVERIFY(InsertUser(QStringLiteral("only-in-first"), QStringLiteral("p")));
    QVERIFY(WriteSqliteConfig(dir, QStringLiteral("second")));
    QVERIFY(DataBaseManager::Connect());
    // The name is an SQLite URI. Full encoding keeps characters such as "#" or "?" in the path
    // from being read as URI syntax, and mode=rw opens an existing file without creating a missing
    // one.
    QCOMPARE(QSqlDatabase::database().databaseName(),
             QUrl::fromLocalFile(dir.filePath(QStringLiteral("second.db"))).toString(QUrl::FullyEncoded)
                 + QStringLiteral("?mode=rw"));
    // In the main thread ThreadConnection hands out the default connection instead of a separate
    // one.
    QCOMPARE(DataBaseManager::ThreadConnection().connectionName(),
             QString::fromLatin1(QSqlDatabase::defaultConnection));
    // The user was inserted into first.db, so a count of 0 shows that queries now reach second.db.
    QCOMPARE(Count(QStringLiteral("tb_common_user")), 0);
}

void DbConnectionTest::workerThreadsGetOwnConnections()
{
    QVERIFY(WriteSqliteConfig(dir, QStringLiteral("threads")));
    QVERIFY(DataBaseManager::Connect());
    QSemaphore arrived;
    QSemaphore release;
    ConnectionWorker first(&arrived, &release, QStringLiteral("from-first"));
    ConnectionWorker second(&arrived, &release, QStringLiteral("from-second"));
    first.start();
    second.start();
    // Two permits mean that both workers have finished their statements and now wait, each still
    // holding its connection. The time limit turns a hanging worker into a failed test.
    QVERIFY(arrived.tryAcquire(2, 30000));
    const QString defaultName = QString::fromLatin1(QSqlDatabase::defaultConnection);
    QVERIFY(first.open);
    QVERIFY(second.open);
    QVERIFY(first.name != defaultName);
    QVERIFY(second.name != defaultName);
    QVERIFY(first.name != second.name);
    QCOMPARE(first.secondName, first.name);
    QCOMPARE(second.secondName, second.name);
    // The first worker is still blocked, so its connection must be registered here; after it has
    // ended the same check must give false.
    QVERIFY(QSqlDatabase::contains(first.name));
    release.release(2);
    QVERIFY(first.wait(30000));
    QVERIFY(second.wait(30000));
    QVERIFY(first.inserted);
    QVERIFY(second.inserted);
    // A thread's connection is removed with the thread. Otherwise each finished worker would leave
    // an entry in Qt's connection list.
    QVERIFY(!QSqlDatabase::contains(first.name));
    QVERIFY(!QSqlDatabase::contains(second.name));
    QCOMPARE(Count(QStringLiteral("tb_common_user")), 2);
}

void DbConnectionTest::workerWithoutDatabase()
{
    QVERIFY(WriteSqliteConfig(dir, QStringLiteral("gone")));
    QVERIFY(DataBaseManager::Connect());
    // The default connection was opened before the settings and the file go away. A folder then
    // takes the database's name, and since a folder cannot be opened as a database, the worker's
    // own connection has to fail.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("InitParam/dBConfig.ini"))));
    QVERIFY(QDir(dir.path()).rename(QStringLiteral("gone.db"), QStringLiteral("moved.db")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("gone.db")));
    QSemaphore arrived;
    // One permit is available from the start, so the worker does not block and no release call is
    // needed.
    QSemaphore release(1);
    ConnectionWorker worker(&arrived, &release, QStringLiteral("nobody"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ThreadConnection open failed"));
    worker.start();
    QVERIFY(worker.wait(30000));
    QVERIFY(!worker.open);
    QVERIFY(!worker.inserted);
}

void DbConnectionTest::removedFileClosesDefaultConnection()
{
    QVERIFY(WriteSqliteConfig(dir, QStringLiteral("removed")));
    QVERIFY(DataBaseManager::Connect());
    const QString insert = QStringLiteral("INSERT INTO SceneDevice (UserId, ProjectId, MetaData) VALUES ('a', 'b', 'c')");
    {
        // The block ends the query's life before the files are deleted, so no statement is left on
        // the connection when it is to be closed.
        QSqlQuery query(DataBaseManager::ThreadConnection());
        QVERIFY(query.exec(insert));
    }
    // In WAL mode SQLite keeps "-wal" and "-shm" files beside the database. The results are not
    // checked, because these files need not exist.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(dir.filePath(QStringLiteral("removed.db") + suffix));

    // Nothing more goes into the removed file, and no new one appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("database file removed"));
    // On POSIX systems an open handle stays usable after its file is deleted, so inserts would
    // seem to work and be lost. ThreadConnection therefore has to notice the missing file and
    // return a closed connection.
    QSqlDatabase db = DataBaseManager::ThreadConnection();
    QVERIFY(!db.isOpen());
    QSqlQuery query(db);
    QVERIFY(!query.exec(insert));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("removed.db"))));

    // A database that is still there keeps its connection.
    QVERIFY(WriteSqliteConfig(dir, QStringLiteral("present")));
    QVERIFY(DataBaseManager::Connect());
    QVERIFY(DataBaseManager::ThreadConnection().isOpen());
    QVERIFY(QSqlQuery(DataBaseManager::ThreadConnection()).exec(insert));
}

void DbConnectionTest::dialectsDeclareSameTables()
{
    // The SQLite pattern must match at the start of the statement; the server pattern also allows
    // other text before CREATE TABLE.
    const QRegularExpression sqlitePattern(QStringLiteral("^CREATE TABLE IF NOT EXISTS (\\w+) \\("));
    const QRegularExpression serverPattern(QStringLiteral("CREATE TABLE dbo\\.(\\w+) \\("));
    const QStringList sqlite = DbConnector::SchemaStatements(true);
    const QStringList server = DbConnector::SchemaStatements(false);
    QVERIFY(!sqlite.isEmpty());
    // Names are compared first, so a missing table shows up here and not as a difference in the
    // column maps.
    QCOMPARE(TableNames(server, serverPattern), TableNames(sqlite, sqlitePattern));
    QCOMPARE(TableColumns(server, serverPattern), TableColumns(sqlite, sqlitePattern));
    const QMap<QString, QStringList> users = TableColumns(sqlite, sqlitePattern);
    QCOMPARE(users.value(QStringLiteral("tb_common_user")).size(), 16);
    // The statements are joined because contains() on the list would demand that a whole statement
    // equal this text.
    QVERIFY(server.join(QLatin1Char('\n')).contains(
        QStringLiteral("CREATE UNIQUE INDEX ux_tb_common_user_user_id ON dbo.tb_common_user (user_id)")));
}

// The application object made by QTEST_MAIN is needed for loading SQL drivers. The moc file is
// included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(DbConnectionTest)
#include "tst_dbconnection.moc"
