/*
 * Checks how CheckKeyText() judges the configured key text by the ids stored in the user table.
 * One SQLite database is configured and connected once for the class; each data row then replaces
 * the users and compares both the verdict and the number of message boxes.
 */
#include "common/CRijndael.h"
#include "common/CipherText.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QtTest>

using namespace tessaran;

using namespace DataTestSupport;
using namespace TestDatabase;

namespace {

const QString KeyText = QStringLiteral("the key of this database");

// Gives the id as a database with that key text would store it, so a test can mix ids of several
// keys.
QString StoredId(const QString &keyText, const QString &plainId)
{
    return CipherText(CRijndael(keyText), true, plainId);
}

} // namespace

// A key text that is not the database's is noticed at start, before any id is looked up.
class CipherKeyMismatchTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keyTextAgainstUsers_data();
    void keyTextAgainstUsers();

private:
    TestWorkDir m_dir;
};

void CipherKeyMismatchTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(WriteSqliteConfig(m_dir, QStringLiteral("keys"), KeyText));
    QVERIFY(DataBaseManager::Connect());
}

void CipherKeyMismatchTest::keyTextAgainstUsers_data()
{
    QTest::addColumn<QStringList>("storedIds");
    QTest::addColumn<bool>("accepted");

    const QString other = QStringLiteral("a key of another installation");
    QTest::newRow("no users yet") << QStringList{} << true;
    QTest::newRow("ids of this key") << QStringList{StoredId(KeyText, "student01")} << true;
    // Sixteen characters fill a 16-byte block exactly, unlike the nine of "student01".
    QTest::newRow("16-character id of this key") << QStringList{StoredId(KeyText, "0123456789abcdef")} << true;
    QTest::newRow("ids of another key")
        << QStringList{StoredId(other, "student01"), StoredId(other, "teacher01")} << false;
    // A single id that fits the key is enough to accept it.
    QTest::newRow("one id of this key among others")
        << QStringList{StoredId(other, "student01"), StoredId(KeyText, "teacher01")} << true;
    QTest::newRow("ids that are no cipher text tell nothing") << QStringList{"plain-id"} << true;
    // The plain id is passed over, so the one cipher text decides and the key is refused.
    QTest::newRow("ids of another key beside plain ones")
        << QStringList{"plain-id", StoredId(other, "student01")} << false;
}

void CipherKeyMismatchTest::keyTextAgainstUsers()
{
    QFETCH(QStringList, storedIds);
    QFETCH(bool, accepted);

    // All data rows share one database, so users of the previous row would change the verdict.
    QVERIFY(Exec(QStringLiteral("DELETE FROM tb_common_user")));
    for (const QString &id : storedIds)
        QVERIFY(InsertUser(id, QStringLiteral("p1")));
    // The recorder has to exist before the check runs to catch its message box.
    BoxRecorder boxes;
    QCOMPARE(DataBaseOperation::GetInstance()->CheckKeyText(), accepted);
    QCOMPARE(boxes.Boxes().size(), accepted ? 0 : 1);
    if (!accepted)
        QVERIFY(boxes.Boxes().first().text.contains(QString::fromUtf8("密钥文本与数据库不匹配")));
}

QTEST_MAIN(CipherKeyMismatchTest)
#include "tst_cipherkeymismatch.moc"
