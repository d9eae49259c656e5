#include "common/CRijndael.h"
#include "common/CipherKeyText.h"
#include "common/CipherText.h"
#include "tools/setup-workdir/WorkDirSetup.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

QString TemplateDir()
{
    return qEnvironmentVariable("BREVIK_WORKDIR_TEMPLATE");
}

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
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(dbPath);
        if (db.open()) {
            const CRijndael cipher(keyText);
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT user_type, user_id, user_password, user_class FROM "
                                      "tb_common_user ORDER BY user_type"));
            while (query.next()) {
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

} // namespace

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
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{49}$")).match(keyText).hasMatch());
    QVERIFY(QFileInfo::exists(work + QStringLiteral("/InitParam/modConfig.ini")));

    const QString accountsPath = work + QStringLiteral("/demo-accounts.txt");
    const QFileDevice::Permissions permissions = QFile::permissions(accountsPath);
    QVERIFY(permissions & QFileDevice::ReadOwner);
    QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());
    const QString accounts = ReadAll(accountsPath);
    QVERIFY(output.contains(accounts));

    const QStringList users = Users(work + QStringLiteral("/SimulatorBrevikPlusX.db"), keyText);
    QCOMPARE(users.size(), 3);
    const QStringList ids = {QStringLiteral("admin"), QStringLiteral("teacher"), QStringLiteral("student")};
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
    QFile mod(work + QStringLiteral("/InitParam/modConfig.ini"));
    QVERIFY(mod.open(QIODevice::WriteOnly | QIODevice::Truncate));
    mod.write("[LOGMode]\nFlag=true\n");
    mod.close();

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
    const QStringList expected = {QStringLiteral("0:0/0/0"), QStringLiteral("1:17/15/5"), QStringLiteral("2:17/15/5")};
    QCOMPARE(counts(), expected);
    QVERIFY2(WorkDirSetup::Run(TemplateDir(), work, out, errorText, scenario), qPrintable(errorText));
    QCOMPARE(counts(), expected);
}

QTEST_GUILESS_MAIN(WorkDirSetupTest)
#include "tst_workdirsetup.moc"
