/*
 * Checks what the two clearing buttons of the personal dialog remove and what they must leave
 * alone. init() gives two students of one class the same set of files and device rows, so that the
 * second one shows whether a deletion reaches too far. clearing() then plays a scripted list of
 * answers to the questions and compares files, rows and the close signal with the data row.
 */
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/DlgPersonMge.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace harlowen;

using namespace TestDatabase;
using namespace UsersTestSupport;

class DlgPersonMgeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void clearing_data();
    void clearing();

private:
    TestWorkDir m_dir;
    int m_serial = 0;
    UserInfo_t m_student;
    UserInfo_t m_other;
    QStringList m_ownFiles;
    QStringList m_keptFiles;
};

void DlgPersonMgeTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("person0")));
}

void DlgPersonMgeTest::init()
{
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("person%1").arg(++m_serial)));
    m_student = User(QStringLiteral("s1"), QStringLiteral("pw"), UserTypeStudent, QStringLiteral("C1"));
    m_other = User(QStringLiteral("s2"), QStringLiteral("pw"), UserTypeStudent, QStringLiteral("C1"));
    QVERIFY(InsertRow(m_student) && InsertRow(m_other));
    for (const UserInfo_t &user : {m_student, m_other}) {
        // One row per user in each device table makes the later counts exactly 1 or 0.
        QVERIFY(Exec(QStringLiteral("INSERT INTO tb_common_device (user_id, project_id) VALUES (?, '1')"),
                     {user.user_id}));
        QVERIFY(Exec(QStringLiteral("INSERT INTO SceneDevice (UserId, ProjectId) VALUES (?, '1')"), {user.user_id}));
    }
    m_ownFiles = QStringList{DataBaseOperation::UserCacheFile(m_student.user_id),
                             DataBaseOperation::BrannockUserFile(m_student.user_id),
                             DataBaseOperation::KeptPaperFile(m_student.user_id)};
    // The other student's three files plus a shared one; deleting a whole folder instead of single
    // files would take them along.
    m_keptFiles = QStringList{DataBaseOperation::UserCacheFile(m_other.user_id),
                              DataBaseOperation::BrannockUserFile(m_other.user_id),
                              DataBaseOperation::KeptPaperFile(m_other.user_id),
                              QStringLiteral("Brannock_Data/StreamingAssets/Data/shared.cfg")};
    for (const QString &file : m_ownFiles + m_keptFiles)
        QVERIFY(m_dir.writeFile(file, "x"));
}

// Each answer list is as long as the number of questions that must come up: a first no ends the
// matter after one, a yes leads to the second. clrDataBtn clears files and rows, clrDataBtn_2 the
// files only.
void DlgPersonMgeTest::clearing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("filesCleared");
    QTest::addColumn<bool>("rowsCleared");

    const int yes = QMessageBox::Yes, no = QMessageBox::No;
    QTest::newRow("data: no") << "clrDataBtn" << QList<int>{no} << false << false;
    QTest::newRow("data: yes, no") << "clrDataBtn" << QList<int>{yes, no} << false << false;
    QTest::newRow("data: yes, yes") << "clrDataBtn" << QList<int>{yes, yes} << true << true;
    QTest::newRow("local: no") << "clrDataBtn_2" << QList<int>{no} << false << false;
    QTest::newRow("local: yes, yes") << "clrDataBtn_2" << QList<int>{yes, yes} << true << false;
}

void DlgPersonMgeTest::clearing()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, answers);
    QFETCH(bool, filesCleared);
    QFETCH(bool, rowsCleared);
    int asked = 0;
    // Answers are handed out in the order of the questions: for yes, no the counter goes from 0 to
    // 1 and ends at 2. A question past the list gets No but is still counted, so the size check
    // below catches it. Boxes without a Yes button are closed and do not move the counter.
    BoxRecorder boxes([&](const MessageBoxRequest &request) {
        return request.buttons.testFlag(QMessageBox::Yes)
            ? QMessageBox::StandardButton(answers.value(asked++, QMessageBox::No))
            : QMessageBox::Close;
    });
    DlgPersonMge dialog(QString(), m_student);
    QSignalSpy closing(&dialog, &DlgPersonMge::CloseSoftwareSignal);
    QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);

    QCOMPARE(asked, answers.size());
    QCOMPARE(closing.count(), filesCleared ? 1 : 0);
    for (const QString &file : m_ownFiles)
        QCOMPARE(QFile::exists(file), !filesCleared);
    for (const QString &file : m_keptFiles)
        QVERIFY2(QFile::exists(file), qPrintable(file));
    QCOMPARE(Count(QStringLiteral("tb_common_device"), QStringLiteral("user_id = ?"), {m_student.user_id}),
             rowsCleared ? 0 : 1);
    QCOMPARE(Count(QStringLiteral("SceneDevice"), QStringLiteral("UserId = ?"), {m_student.user_id}),
             rowsCleared ? 0 : 1);
    QCOMPARE(Count(QStringLiteral("tb_common_device"), QStringLiteral("user_id = ?"), {m_other.user_id}), 1);
    // The accounts themselves stay, even when the files and device rows are gone.
    QCOMPARE(Count(QStringLiteral("tb_common_user")), 2);
    // Boxes without a Yes button are missing from asked, so this total rules out any box besides
    // the questions.
    QCOMPARE(boxes.Boxes().size(), answers.size());
    // The questions sit on the dialog's dark background.
    for (const MessageBoxRequest &request : boxes.Boxes()) {
        QCOMPARE(request.parent, static_cast<QWidget *>(&dialog));
        const double contrast = ContrastOnDialogBackground(request.text);
        QVERIFY2(contrast >= kReadableContrast, qPrintable(QString::number(contrast)));
    }
}

QTEST_MAIN(DlgPersonMgeTest)
#include "tst_dlgpersonmge.moc"
