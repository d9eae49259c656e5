/*
 * Checks that CheckKeyText() fails with a single warning when the settings hold no key text, and
 * that CipherText() then gives an empty result in both directions.
 */
#include "tests/support/BoxRecorder.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tests/data/DataTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QtTest>

using namespace tessaran;

using namespace DataTestSupport;
using namespace TestDatabase;

// The shipped settings carry no key text: the cipher refuses to work and says why.
class CipherKeyMissingTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyKeyTextIsRefused();
};

void CipherKeyMissingTest::emptyKeyTextIsRefused()
{
    TestWorkDir dir;
    QVERIFY(dir.isValid());
    // The test makes no connection itself; it only writes the configuration before asking for the
    // instance.
    QVERIFY(WriteSqliteConfig(dir, QStringLiteral("lab"), QString()));
    DataBaseOperation *op = DataBaseOperation::GetInstance();
    BoxRecorder recorder;
    QVERIFY(!op->CheckKeyText());
    const QList<MessageBoxRequest> boxes = recorder.Boxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().icon, QMessageBox::Warning);
    // The warning has to name the setting that the user must fill in.
    QVERIFY(boxes.first().text.contains(QStringLiteral("KEYTEXT")));
    QVERIFY(op->CipherText(true, QStringLiteral("student01")).isEmpty());
    // The input has the form of cipher text, 32 hex digits, so its form is not the reason for the
    // empty result.
    QVERIFY(op->CipherText(false, QStringLiteral("0123456789abcdef0123456789abcdef")).isEmpty());
}

QTEST_MAIN(CipherKeyMissingTest)
#include "tst_cipherkeymissing.moc"
