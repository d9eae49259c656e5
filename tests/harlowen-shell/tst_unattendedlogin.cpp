/*
 * Runs LoginFromInput on byte buffers and checks the traces it leaves: the returned user, the
 * class key file, the last user file and the online flag in the database. Each data row starts
 * from a new database with three users and no files, may plant a class key, then logs in once and
 * compares the outcome with the row.
 */
#include "common/ScrambledLineFile.h"
#include "shell/UnattendedRun.h"
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/TestWorkDir.h"
#include "users/DataBaseOperation.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

using namespace UsersTestSupport;

namespace {

// Relative, like UserId.txt below, so both depend on the current directory of the process.
const QString kClassFile = QStringLiteral("ResultRecord/SecretKeyDate.dat");

QString ClassFile()
{
    QString unused;
    return ScrambledLineFile(kClassFile, 1, unused);
}

QString LastUserFile()
{
    QFile file(QStringLiteral("UserId.txt"));
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

} // namespace

// The unattended login takes ID and password from its input and leaves the workstation as
// the login dialog does: the user online, the class key bound, the last user recorded.
class TestUnattendedLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void login_data();
    void login();

private:
    TestWorkDir m_dir;
    int m_serial = 0;
};

void TestUnattendedLogin::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Qt Test calls this before each data row; the growing serial gives every row its own database
// name.
void TestUnattendedLogin::init()
{
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("unattended%1").arg(++m_serial)));
    DataBaseOperation::GetInstance()->SetLocalMac(QStringLiteral("52:54:00:aa:bb:cc"));
    QFile::remove(kClassFile);
    QFile::remove(QStringLiteral("UserId.txt"));
    QVERIFY(InsertRow(User(QStringLiteral("t1"), QStringLiteral("pw"), 1, QStringLiteral("C1"))));
    QVERIFY(InsertRow(User(QStringLiteral("s3"), QStringLiteral("pw"), 2, QString())));
    // Has a class, unlike s3, so a refusal of this pair cannot come from a missing class.
    QVERIFY(InsertRow(User(QStringLiteral("admin"), QStringLiteral("admin"), 0, QStringLiteral("C1"))));
}

void TestUnattendedLogin::login_data()
{
    QTest::addColumn<QString>("classBefore");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("classAfter");

    QTest::newRow("the user's class is bound") << "" << QByteArray("t1\npw\n") << true << "C1";
    // Also covers blanks around the ID and a last line without a newline. The key stays C9
    // although t1 belongs to C1.
    QTest::newRow("the workstation's key is kept") << "C9" << QByteArray(" t1 \npw") << true << "C9";
    QTest::newRow("wrong password") << "" << QByteArray("t1\nPW\n") << false << "";
    QTest::newRow("user without class") << "" << QByteArray("s3\npw\n") << false << "";
    QTest::newRow("default administrator pair") << "" << QByteArray("admin\nadmin\n") << false << "";
    QTest::newRow("no password") << "" << QByteArray("t1\n") << false << "";
}

void TestUnattendedLogin::login()
{
    QFETCH(QString, classBefore);
    QFETCH(QByteArray, input);
    QFETCH(bool, accepted);
    QFETCH(QString, classAfter);

    // Only a non-empty key is written, so the other rows start without the file. The copy keeps
    // classBefore intact for the comparison below.
    if (!classBefore.isEmpty()) {
        QString scrambled = classBefore;
        ScrambledLineFile(kClassFile, 0, scrambled);
    }
    QBuffer buffer(&input);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    UserInfo_t user;
    QCOMPARE(LoginFromInput(buffer, &user), accepted);
    QCOMPARE(ClassFile(), classAfter.isEmpty() ? classBefore : classAfter);
    // The file holds the ID in its stored form, not as typed.
    QCOMPARE(LastUserFile(), accepted ? Stored(QStringLiteral("t1")) : QString());
    QCOMPARE(user.user_id, accepted ? Stored(QStringLiteral("t1")) : QString());
    QCOMPARE(StoredRow(QStringLiteral("t1")).user_online, accepted);
}

QTEST_MAIN(TestUnattendedLogin)
#include "tst_unattendedlogin.moc"
