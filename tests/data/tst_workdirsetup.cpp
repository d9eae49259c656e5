/*
 * Tests the preparation of a working directory, both by calling WorkDirSetup::Run in this process
 * and by starting the setup program through Prepare. A test prepares a directory, reads the cipher
 * key from its dBConfig.ini, and uses that key to decrypt the users in the SQLite database. To
 * show what a repeated run keeps, WriteSession changes rows and files in between, and
 * DatabaseContent and FileContent take snapshots to compare. Every test works below its own
 * temporary folder, so the tests do not depend on each other's order.
 */
#include "common/CRijndael.h"
#include "common/CipherKeyText.h"
#include "common/CipherText.h"
#include "tools/setup-workdir/WorkDirSetup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

// The variable has to be set before the tests start; an unset one gives a null string, and the
// runs then have no template path to work from.
QString TemplateDir()
{
    return qEnvironmentVariable("BREVIK_WORKDIR_TEMPLATE");
}

// A file that cannot be opened gives a null string, which compares equal to an empty one. Callers
// therefore compare with a known text or look for a given part of it.
QString ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "type|id|password|class" of every user, ids and passwords decrypted, ordered by type.
QStringList Users(const QString &dbPath, const QString &keyText)
{
    QStringList users;
    {
        // The handle and its queries live in an inner block because removeDatabase must come after
        // their destruction; otherwise Qt warns that the connection is still in use. The other
        // database helpers follow the same pattern, each with its own connection name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(dbPath);
        if (db.open()) {
            const CRijndael cipher(keyText);
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT user_type, user_id, user_password, user_class FROM "
                                      "tb_common_user ORDER BY user_type"));
            while (query.next()) {
                // The four values go into one arg call, which replaces all places in a single
                // pass. Chained calls would treat a "%1" inside a decrypted password as another
                // place to fill.
                users << QStringLiteral("%1|%2|%3|%4")
                             .arg(query.value(0).toString(),
                                  CipherText(cipher, false, query.value(1).toString()),
                                  CipherText(cipher, false, query.value(2).toString()),
                                  query.value(3).toString());
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return users;
}


// Also serves as a prefix in FileContent, where it covers SQLite's side files such as the one
// ending in "-wal".
const char *const kDatabaseFile = "SimulatorBrevikPlusX.db";

QString DemoScenario()
{
    return QStringLiteral(BRANNOCK_SCENARIO_DIR "/station-demo.json");
}

// One run of the preparation program, as "./make.sh run" starts it.
struct Preparation
{
    // Stays -1 when the program did not start, ran out of time or crashed, so a check for 0 fails
    // in these cases too. The two texts are then left empty.
    int exitCode = -1;
    QString out;
    QString err;
};

Preparation Prepare(const QString &work)
{
    QProcess process;
    process.start(QStringLiteral(SETUP_WORKDIR_EXE), {TemplateDir(), work, DemoScenario()});
    Preparation run;
    // The wait ends after 120 seconds. If the program is still running then, the QProcess
    // destructor kills it on return.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Runs statements on the database file, each with its bound values; false at the first failure.
bool ExecAll(const QString &dbPath, const QList<QPair<QString, QVariantList>> &statements)
{
    bool done = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("session"));
        db.setDatabaseName(dbPath);
        done = db.open();
        QSqlQuery query(db);
        // There is no transaction around the loop, so the statements before a failing one stay in
        // the database. The first failure clears done, which ends the loop and becomes the result.
        for (int i = 0; done && i < statements.size(); ++i) {
            done = query.prepare(statements.at(i).first);
            // Values are bound by position, so their order in the list has to follow the question
            // marks in the statement.
            for (const QVariant &value : statements.at(i).second)
                query.addBindValue(value);
            done = done && query.exec();
            if (!done)
                qWarning() << statements.at(i).first << query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("session"));
    return done;
}

// The schema objects and every row of every table, one line each.
QStringList DatabaseContent(const QString &dbPath)
{
    QStringList lines;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("content"));
        db.setDatabaseName(dbPath);
        if (db.open()) {
            QSqlQuery query(db);
            // Schema lines read "table name: sql" or "index name: sql", while row lines start with
            // the table's name and a colon. Callers pick one kind or one table by these prefixes,
            // so changing the format means changing their expressions too.
            query.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
            while (query.next())
                lines << QStringLiteral("%1 %2: %3").arg(query.value(0).toString(), query.value(1).toString(),
                                                        query.value(2).toString());
            for (const QString &table : db.tables()) {
                QSqlQuery rows(db);
                // The order by rowid makes two snapshots of the same rows come out as equal lists.
                // It needs tables that have a rowid.
                rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
                while (rows.next()) {
                    QStringList values;
                    // NULL gets its own word because toString would give an empty text for it, and
                    // a change from NULL to an empty text would go unseen.
                    for (int i = 0; i < rows.record().count(); ++i)
                        values << (rows.isNull(i) ? QStringLiteral("NULL") : rows.value(i).toString());
                    lines << table + QLatin1String(": ") + values.join(QLatin1Char('|'));
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("content"));
    return lines;
}

// Path, permissions and digest of every file of the working directory but the database's own.
QStringList FileContent(const QString &work)
{
    QStringList lines;
    QDirIterator it(work, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The database is compared by its rows in DatabaseContent, since opening and closing it
        // can change the bytes of its files while the rows stay the same.
        if (it.fileName().startsWith(QLatin1String(kDatabaseFile)))
            continue;
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // The permissions are part of the line, so a file with the same bytes but a wider mode
        // counts as changed.
        lines << QStringLiteral("%1 %2 %3").arg(QDir(work).relativeFilePath(path),
                                                QString::number(int(file.permissions()), 16),
                                                QString::fromLatin1(QCryptographicHash::hash(
                                                    file.readAll(), QCryptographicHash::Md5).toHex()));
    }
    // QDirIterator promises no order, so two lists of the same files are comparable only once
    // sorted.
    lines.sort();
    return lines;
}

// Creates the parent folders first, so a session file can go into a folder that the preparation
// did not make. A short write counts as failure, as does a file that cannot be opened.
bool WriteFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// What a class leaves behind after a session: logins, a changed project, scores from the report
// and the exam, a user the teacher added, archives, caches, the report and changed settings.
bool WriteSession(const QString &work, const QString &keyText)
{
    const CRijndael cipher(keyText);
    // The ids are stored encrypted, so the WHERE clauses below find their rows only if encrypting
    // the same id with the same key gives the stored text again. The key must be the one in this
    // directory's dBConfig.ini.
    const QString student = CipherText(cipher, true, QStringLiteral("student"));
    const QString teacher = CipherText(cipher, true, QStringLiteral("teacher"));
    const QString added = CipherText(cipher, true, QStringLiteral("20260117"));
    const QString project = QStringLiteral("default_projecId_0001");
    const QString paramData = QString::fromUtf8("{\"硬件配置\":{\"HUB0\":{\"FE0\":{\"IP地址\":\"10.1.2.3\"}}}}");
    // The statements add, change and delete rows, so a later run that seeds the demo data again is
    // noticed in each case: a restored connection shows up as clearly as an overwritten device.
    // MIN(id) and MAX(id) pick one definite row without knowing the ids. An UPDATE or DELETE that
    // matches no row still counts as success here. The teacher's logout time is a null QString,
    // which is stored as NULL.
    const bool rows = ExecAll(work + QLatin1Char('/') + QLatin1String(kDatabaseFile), {
        {QStringLiteral("INSERT INTO tb_common_loginrecord (login_num, login_time, logout_time, user_id) "
                        "VALUES (?, ?, ?, ?)"),
         {1, QStringLiteral("2026-12-26_09:00:01"), QStringLiteral("2026-12-26_10:40:12"), student}},
        {QStringLiteral("INSERT INTO tb_common_loginrecord (login_num, login_time, logout_time, user_id) "
                        "VALUES (?, ?, ?, ?)"),
         {1, QStringLiteral("2026-12-26_10:45:00"), QString(), teacher}},
        {QStringLiteral("UPDATE tb_common_user SET reserve2 = ?, reserve3 = ?, user_online = 1, bak_1 = ? "
                        "WHERE user_id = ?"),
         {86, QStringLiteral("86.5"), QStringLiteral("52:54:00:12:34:56"), student}},
        {QStringLiteral("INSERT INTO tb_common_user (user_id, user_name, user_password, user_projectid, "
                        "user_class, user_type, user_online) VALUES (?, ?, ?, ?, ?, 2, 0)"),
         {added, QString::fromUtf8("李明"), CipherText(cipher, true, QStringLiteral("Passw0rd!")), project,
          QString::fromUtf8("演示班级")}},
        {QStringLiteral("UPDATE tb_common_device SET paramdata = ?, pos_x = 140, pos_y = -60 WHERE id = "
                        "(SELECT MIN(id) FROM tb_common_device WHERE user_id = ?)"),
         {paramData, student}},
        {QStringLiteral("DELETE FROM tb_common_device_connection WHERE id = "
                        "(SELECT MAX(id) FROM tb_common_device_connection WHERE user_id = ?)"),
         {student}},
        {QStringLiteral("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, pos_x, pos_y, "
                        "paramdata, user_id, project_id) VALUES (?, ?, ?, 300, 200, ?, ?, ?)"),
         {QStringLiteral("terminal_03_pc"), QString::fromUtf8("调度台PC3"), QStringLiteral("SN-PC-0003"),
          QStringLiteral("{}"), student, project}},
        {QStringLiteral("INSERT INTO MapConnection (UserId, ProjectId, MetaData) VALUES (?, ?, ?)"),
         {student, project, QStringLiteral("{\"cable\":\"fibre\"}")}},
        {QStringLiteral("INSERT INTO tb_common_examlib (record_time, exam_quesid, exam_title, exam_content, "
                        "exam_answer) VALUES (?, ?, ?, ?, ?)"),
         {QStringLiteral("2026-12-26_10:50:00"), QStringLiteral("1"), QString::fromUtf8("GSM-R 的工作频段是"),
          QString::fromUtf8("A.885-889MHz B.930-934MHz"), QStringLiteral("A")}},
        {QStringLiteral("INSERT INTO tb_common_score (user_id, user_score, record_time, record_result) "
                        "VALUES (?, ?, ?, ?)"),
         {student, QStringLiteral("80"), QStringLiteral("2026-12-26_10:58:31"), QStringLiteral("1:A;2:C;3:B")}},
    });
    // The chain stops at the first failure, so no file is written when the database part failed.
    // Among the files is modConfig.ini, which the preparation itself puts in place; a second run
    // that copied it again would undo the changed setting.
    return rows
           && WriteFile(work + QStringLiteral("/ResultRecord/bkCount.dat"), "5")
           && WriteFile(work + QStringLiteral("/ResultRecord/SecretKeyDate.dat"), "\x3a\x6b\x21")
           && WriteFile(work + QStringLiteral("/UserId.txt"), student.toLatin1())
           && WriteFile(work + QStringLiteral("/ConfigDatas/Temp/") + student, paramData.toUtf8())
           && WriteFile(work + QString::fromUtf8("/ConfigDatas/第一次实验.dat"), "d41d8cd98f00b204{}")
           && WriteFile(work + QStringLiteral("/Resource/index.html"), "<html><body>86.5</body></html>")
           && WriteFile(work + QStringLiteral("/InitParam/modConfig.ini"), "[LOGMode]\nFlag=true\n")
           && WriteFile(work + QStringLiteral("/Dunmere/Varto/SetExamNum.ini"), "[Exam]\nNum=20\nTime=30\n");
}

} // namespace

// The last two tests start the setup program and judge its exit code and output; the others call
// WorkDirSetup::Run directly and can read its error text.
class WorkDirSetupTest : public QObject
{
    Q_OBJECT

private slots:
    void firstRunPreparesEverything();
    void secondRunKeepsUserData();
    void secondRunAddsMissingTables();
    void twoInstallationsDiffer();
    void missingTemplate();
    void demoProjectsForTeacherAndStudent();
    void secondPreparationKeepsSessionData();
    void removedDatabaseIsRecreated();
};

void WorkDirSetupTest::firstRunPreparesEverything()
{
    QTemporaryDir root;
    const QString work = root.filePath(QStringLiteral("work"));
    QString output;
    QTextStream out(&output);
    QString errorText;
    QVERIFY2(WorkDirSetup::Run(TemplateDir(), work, out, errorText), qPrintable(errorText));
    out.flush();

    const QString keyText = ReadCipherKeyText(work + QStringLiteral("/InitParam/dBConfig.ini"));
    // An empty text, as from a missing key, fails here as well, before it is used to decrypt the
    // users.
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{49}$")).match(keyText).hasMatch());
    QVERIFY(QFileInfo::exists(work + QStringLiteral("/InitParam/modConfig.ini")));

    const QString accountsPath = work + QStringLiteral("/demo-accounts.txt");
    const QFileDevice::Permissions permissions = QFile::permissions(accountsPath);
    QVERIFY(permissions & QFileDevice::ReadOwner);
    // Masks out the owner's bits and expects nothing to remain: mode 0600 passes, while 0640
    // leaves ReadGroup and fails. The file holds the passwords in plain text, so only its owner
    // may read it.
    QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());
    const QString accounts = ReadAll(accountsPath);
    // An empty accounts text would be contained in any output; the checks for each id and password
    // in the loop below rule that case out.
    QVERIFY(output.contains(accounts));

    const QStringList users = Users(work + QStringLiteral("/SimulatorBrevikPlusX.db"), keyText);
    QCOMPARE(users.size(), 3);
    const QStringList ids = {QStringLiteral("admin"), QStringLiteral("teacher"), QStringLiteral("student")};
    // Users orders by type, so with one user of each type the index is the type: 0 admin, 1
    // teacher, 2 student. Ids that decrypt to these words also show that the key in the ini file
    // is the one the rows were encrypted with. All three users must share the class of the first.
    for (int type = 0; type < 3; ++type) {
        const QStringList fields = users.at(type).split(QLatin1Char('|'));
        QCOMPARE(fields.at(0).toInt(), type);
        QCOMPARE(fields.at(1), ids.at(type));
        QCOMPARE(fields.at(2).size(), int(WorkDirSetup::PasswordLength));
        QCOMPARE(fields.at(3), users.first().split(QLatin1Char('|')).at(3));
        QVERIFY(accounts.contains(QStringLiteral("ID: %1").arg(ids.at(type))));
        QVERIFY(accounts.contains(QStringLiteral("password: %1").arg(fields.at(2))));
    }
}

void WorkDirSetupTest::secondRunKeepsUserData()
{
    QTemporaryDir root;
    const QString work = root.filePath(QStringLiteral("work"));
    QString output;
    QTextStream out(&output);
    QString errorText;
    QVERIFY(WorkDirSetup::Run(TemplateDir(), work, out, errorText));
    const QString ini = work + QStringLiteral("/InitParam/dBConfig.ini");
    const QString keyText = ReadCipherKeyText(ini);
    const QStringList users = Users(work + QStringLiteral("/SimulatorBrevikPlusX.db"), keyText);
    // The settings file gets a text that differs from the first run's copy, so the comparison
    // after the second run can tell a kept file from a replaced one.
    QFile mod(work + QStringLiteral("/InitParam/modConfig.ini"));
    QVERIFY(mod.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mod.write("[LOGMode]\nFlag=true\n");
    mod.close();

    // A separate string takes the second run's output, because the first one already holds the
    // passwords printed when the accounts were created.
    QString second;
    QTextStream secondOut(&second);
    QVERIFY(WorkDirSetup::Run(TemplateDir(), work, secondOut, errorText));
    secondOut.flush();
    QCOMPARE(ReadCipherKeyText(ini), keyText);
    QCOMPARE(ReadAll(work + QStringLiteral("/InitParam/modConfig.ini")), QStringLiteral("[LOGMode]\nFlag=true\n"));
    QCOMPARE(Users(work + QStringLiteral("/SimulatorBrevikPlusX.db"), keyText), users);
    QVERIFY(!second.contains(QStringLiteral("password:")));
}

void WorkDirSetupTest::secondRunAddsMissingTables()
{
    QTemporaryDir root;
    const QString work = root.filePath(QStringLiteral("work"));
    QString output;
    QTextStream out(&output);
    QString errorText;
    QVERIFY(WorkDirSetup::Run(TemplateDir(), work, out, errorText));
    const QString dbPath = work + QStringLiteral("/SimulatorBrevikPlusX.db");
    const QString keyText = ReadCipherKeyText(work + QStringLiteral("/InitParam/dBConfig.ini"));
    const QStringList users = Users(dbPath, keyText);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(dbPath);
        QVERIFY(db.open());
        QSqlQuery query(db);
        // Dropping one table imitates a database from before that table existed. The next run has
        // to create it without touching the users, which are compared at the end.
        QVERIFY(query.exec(QStringLiteral("DROP TABLE SimuDataBak")));
        QVERIFY(!db.tables().contains(QStringLiteral("SimuDataBak")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));

    QVERIFY2(WorkDirSetup::Run(TemplateDir(), work, out, errorText), qPrintable(errorText));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        db.setDatabaseName(dbPath);
        QVERIFY(db.open());
        QVERIFY(db.tables().contains(QStringLiteral("SimuDataBak")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    QCOMPARE(Users(dbPath, keyText), users);
}

// Two directories made from the same template must differ in key and accounts, which rules out
// values fixed in the template or the program. If neither accounts file could be read, both texts
// would be null and equal, and the test would fail.
void WorkDirSetupTest::twoInstallationsDiffer()
{
    QTemporaryDir root;
    QString output;
    QTextStream out(&output);
    QString errorText;
    QVERIFY(WorkDirSetup::Run(TemplateDir(), root.filePath(QStringLiteral("a")), out, errorText));
    QVERIFY(WorkDirSetup::Run(TemplateDir(), root.filePath(QStringLiteral("b")), out, errorText));
    const QString keyA = ReadCipherKeyText(root.filePath(QStringLiteral("a/InitParam/dBConfig.ini")));
    const QString keyB = ReadCipherKeyText(root.filePath(QStringLiteral("b/InitParam/dBConfig.ini")));
    QVERIFY(keyA != keyB);
    QVERIFY(ReadAll(root.filePath(QStringLiteral("a/demo-accounts.txt")))
            != ReadAll(root.filePath(QStringLiteral("b/demo-accounts.txt"))));
}

void WorkDirSetupTest::missingTemplate()
{
    QTemporaryDir root;
    QString output;
    QTextStream out(&output);
    QString errorText;
    const QString before = QDir::currentPath();
    // The template path does not exist, so Run must return false and name that path in its error
    // text. The current directory belongs to the whole process, so a run that left it changed
    // would also affect the tests after it.
    QVERIFY(!WorkDirSetup::Run(root.filePath(QStringLiteral("nothing")), root.filePath(QStringLiteral("w")),
                               out, errorText));
    QVERIFY(errorText.contains(QStringLiteral("nothing")));
    QCOMPARE(QDir::currentPath(), before);
}

// The demo teacher's configured project is the reference, the student starts from the same
// project; a second run adds nothing, so a student's work survives.
void WorkDirSetupTest::demoProjectsForTeacherAndStudent()
{
    QTemporaryDir root;
    const QString work = root.filePath(QStringLiteral("work"));
    const QString scenario = QStringLiteral(BRANNOCK_SCENARIO_DIR "/station-demo.json");
    QString output;
    QTextStream out(&output);
    QString errorText;
    QVERIFY2(WorkDirSetup::Run(TemplateDir(), work, out, errorText, scenario), qPrintable(errorText));
    const QString dbPath = work + QStringLiteral("/SimulatorBrevikPlusX.db");
    // Gives one line per user in the form type:devices/connections/scene devices. A device counts
    // only if it lies in the user's own project and its paramdata is longer than 100 characters,
    // so an unconfigured device lowers the number. The user ids are joined as stored, still
    // encrypted, so no key is needed. Each call opens the database anew and sees what the last run
    // wrote.
    auto counts = [&dbPath]() {
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
            db.setDatabaseName(dbPath);
            if (db.open()) {
                QSqlQuery query(db);
                query.exec(QStringLiteral(
                    "SELECT u.user_type, (SELECT COUNT(*) FROM tb_common_device d WHERE d.user_id = u.user_id "
                    "AND d.project_id = u.user_projectid AND length(d.paramdata) > 100), "
                    "(SELECT COUNT(*) FROM tb_common_device_connection c WHERE c.user_id = u.user_id), "
                    "(SELECT COUNT(*) FROM SceneDevice s WHERE s.UserId = u.user_id) "
                    "FROM tb_common_user u ORDER BY u.user_type"));
                while (query.next()) {
                    rows << QStringLiteral("%1:%2/%3/%4").arg(query.value(0).toString(), query.value(1).toString(),
                                                             query.value(2).toString(), query.value(3).toString());
                }
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("demo"));
        return rows;
    };
    // The admin has no project data, and teacher and student have equal counts. Had the second run
    // inserted the scenario again, their lines would read 34/30/10 instead of 17/15/5.
    const QStringList expected = {QStringLiteral("0:0/0/0"), QStringLiteral("1:17/15/5"), QStringLiteral("2:17/15/5")};
    QCOMPARE(counts(), expected);
    QVERIFY2(WorkDirSetup::Run(TemplateDir(), work, out, errorText, scenario), qPrintable(errorText));
    QCOMPARE(counts(), expected);
}

// Everything the first run and a session wrote, rows and files, is byte for byte what it was.
void WorkDirSetupTest::secondPreparationKeepsSessionData()
{
    QTemporaryDir root;
    const QString work = root.filePath(QStringLiteral("work"));
    const Preparation first = Prepare(work);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    const QString keyText = ReadCipherKeyText(work + QStringLiteral("/InitParam/dBConfig.ini"));
    QVERIFY(WriteSession(work, keyText));
    const QString dbPath = work + QLatin1Char('/') + QLatin1String(kDatabaseFile);
    // Both snapshots are taken after the session and before the second run, so they cover the
    // first run's data and the session's changes together. The file list includes
    // demo-accounts.txt, which therefore must not be written anew with other content.
    const QStringList rows = DatabaseContent(dbPath);
    const QStringList files = FileContent(work);
    // Proves that the snapshot really holds the session's rows. DatabaseContent returns an empty
    // list when the database cannot be opened, and two empty lists would compare equal.
    QCOMPARE(rows.filter(QRegularExpression(QStringLiteral("^tb_common_score: "))).size(), 1);

    const Preparation second = Prepare(work);
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    QVERIFY(!second.out.contains(QStringLiteral("password:")));
    QVERIFY(second.out.contains(QStringLiteral("no demo accounts were created")));
    QCOMPARE(DatabaseContent(dbPath), rows);
    QCOMPARE(FileContent(work), files);
}

// Removing the database file starts the class afresh: the schema, new demo accounts with their
// projects, announced and kept like the first time; the settings stay.
void WorkDirSetupTest::removedDatabaseIsRecreated()
{
    QTemporaryDir root;
    const QString work = root.filePath(QStringLiteral("work"));
    const QString dbPath = work + QLatin1Char('/') + QLatin1String(kDatabaseFile);
    const QString accountsPath = work + QStringLiteral("/demo-accounts.txt");
    const Preparation first = Prepare(work);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    const QString keyText = ReadCipherKeyText(work + QStringLiteral("/InitParam/dBConfig.ini"));
    QVERIFY(WriteSession(work, keyText));
    // WriteSession changes rows but no tables or indexes, so this is still the schema of the first
    // run.
    const QStringList freshSchema = DatabaseContent(dbPath).filter(QRegularExpression(QStringLiteral("^(table|index) ")));
    const QString firstAccounts = ReadAll(accountsPath);
    QVERIFY(QFile::remove(dbPath));
    // A write-ahead log left behind would belong to the removed database and must not lie beside
    // the new one. SQLite deletes it when the last connection closes, so its absence also shows
    // that no helper kept one open.
    QVERIFY(!QFileInfo::exists(dbPath + QStringLiteral("-wal")));

    const Preparation second = Prepare(work);
    QVERIFY2(second.exitCode == 0, qPrintable(second.err));
    const QString accounts = ReadAll(accountsPath);
    QVERIFY(second.out.contains(accounts));
    QVERIFY(accounts != firstAccounts);
    QCOMPARE(QFile::permissions(accountsPath) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    // The key outlives the database because it is kept in the ini file; the new users are
    // encrypted with it and can be read with the old keyText. The settings below must be those of
    // the session, not the template's.
    QCOMPARE(ReadCipherKeyText(work + QStringLiteral("/InitParam/dBConfig.ini")), keyText);
    QCOMPARE(ReadAll(work + QStringLiteral("/InitParam/modConfig.ini")), QStringLiteral("[LOGMode]\nFlag=true\n"));

    const QStringList content = DatabaseContent(dbPath);
    QCOMPARE(content.filter(QRegularExpression(QStringLiteral("^(table|index) "))), freshSchema);
    QCOMPARE(content.filter(QRegularExpression(QStringLiteral("^tb_common_score: "))).size(), 0);
    QCOMPARE(content.filter(QRegularExpression(QStringLiteral("^tb_common_loginrecord: "))).size(), 0);
    const QStringList users = Users(dbPath, keyText);
    // Three again, not four: the user added in the session went with the old database.
    QCOMPARE(users.size(), 3);
    for (const QString &user : users) {
        const QStringList fields = user.split(QLatin1Char('|'));
        // The id is padded to 8 characters and followed by two spaces, so "admin" has five spaces
        // before "password:" and "teacher" three. Matching id and password in one piece shows that
        // each password is listed for the right user.
        QVERIFY2(accounts.contains(QStringLiteral("ID: %1").arg(fields.at(1).leftJustified(8))
                                   + QStringLiteral("  password: ") + fields.at(2)),
                 qPrintable(user));
    }
    // Teacher and student have 17 devices each, 2 * 17 = 34. The rows are counted without a
    // filter, so the device inserted by the session would show up as one too many.
    QCOMPARE(content.filter(QRegularExpression(QStringLiteral("^tb_common_device: "))).size(), 34);
}

// Needs no display, but still creates the QCoreApplication that Qt requires for loading the SQLite
// driver and running processes.
QTEST_GUILESS_MAIN(WorkDirSetupTest)
#include "tst_workdirsetup.moc"
