/*
 * Drives the mirroring dialog against a real SQLite database and checks, by reading the rows back,
 * which projects were copied and which were left alone. The users are entered once and stay for
 * the whole run, while init() rebuilds the project rows, the class key file and the message box
 * recorder before each test. A test builds a dialog for an acting user, waits for its user list,
 * fills in the fields and clicks a button. ProjectOf() then turns a user's rows into comparable
 * text, so a copy shows as equality with the source and a refusal as equality with the earlier
 * state.
 */
#include "tessaran/archive/MirrorDlg.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace tessaran;

using namespace TestDatabase;

namespace {

const QString Project = QStringLiteral("p1");
const QString ClassKeyFile = QStringLiteral("ResultRecord/SecretKeyDate.dat");

// User ids and passwords are kept in the tables in this form, so every query by user id has to go
// through here. The lookups compare for equality and therefore rely on the same plain text giving
// the same stored text each time.
QString Stored(const QString &plainId)
{
    return DataBaseOperation::GetInstance()->CipherText(true, plainId);
}

// Every user gets the password "secret", which is what makes "secret" right and "wrong" wrong in
// the tests below. The name, project and class go in as plain text; only the id and the password
// are converted.
bool AddUser(const QString &plainId, int type, const QString &userClass)
{
    return Exec("INSERT INTO tb_common_user (user_id, user_name, user_password, user_projectid, user_class, "
                "user_type, user_online, reserve1) VALUES (?, ?, ?, ?, ?, ?, 0, 0)",
                {Stored(plainId), plainId, Stored(QStringLiteral("secret")), Project, userClass, type});
}

// Sets only the three fields given here. The default id "x" serves the cases where just the type
// and the class of the user matter.
UserInfo_t User(int type, const QString &userClass, const QString &plainId = QStringLiteral("x"))
{
    UserInfo_t user;
    user.user_id = Stored(plainId);
    user.user_type = type;
    user.user_class = userClass;
    return user;
}

void WriteClassKey(const QString &key)
{
    // The path is relative to the current directory. mkpath() also succeeds when the directory is
    // already there, so this can run before every test.
    QDir().mkpath(QStringLiteral("ResultRecord"));
    QString text = key;
    DataBaseOperation::GetInstance()->ScrambledLineFile(ClassKeyFile, 0, text);
}

// The project rows of one user, in a fixed order.
QStringList ProjectOf(const QString &plainId)
{
    // The list has four entries whatever the tables hold, because a table without rows joins to an
    // empty string. The user id is left out of the text so that two users can be compared: the
    // teacher's rows from init() give {"room":1}, then {"from":"A"}, then {"sn":"A"}, then A,[1].
    const QVariantList scope{Stored(plainId), Project};
    QStringList rows;
    for (const char *table : {"HomeMap", "MapConnection", "SceneDevice"})
        rows << Column(QStringLiteral("SELECT MetaData FROM %1 WHERE UserId = ? AND ProjectId = ? ORDER BY MetaData")
                           .arg(QLatin1String(table)),
                       scope)
                    .join('|');
    rows << Column("SELECT device_SNcode || ',' || paramdata FROM tb_common_device WHERE user_id = ? AND "
                   "project_id = ? ORDER BY device_SNcode",
                   scope)
                .join('|');
    return rows;
}

} // namespace

// Project mirroring against a real database: who may mirror onto whom, the single copy and
// the batch with a failing destination.
class MirrorTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the slots in the order declared, with init() and cleanup() around each data row.
    // dialogDestroyedMidBatch() has to stay behind emptyClassKeyCoversEveryUser(): its 200
    // students remain in the user table and would appear in the administrator's list, which is
    // compared exactly.
    void initTestCase();
    void init();
    void cleanup();
    void rights_data();
    void rights();
    void singleMirrorCopiesTheProject();
    void singleMirrorRefusals_data();
    void singleMirrorRefusals();
    void emptyClassKeyCoversEveryUser_data();
    void emptyClassKeyCoversEveryUser();
    void batchReportsTheFailedDestination();
    void dialogDestroyedMidBatch();

private:
    // Returns a dialog whose user list has arrived, or, when the class key is empty, returns at
    // once without waiting for it. A test with an empty key therefore waits for the list itself.
    std::unique_ptr<MirrorDlg> NewDialog(const UserInfo_t &acting)
    {
        auto dialog = std::make_unique<MirrorDlg>(acting);
        dialog->StartLoadUsers();
        const auto *sources = dialog->findChild<QComboBox *>("m_pUserIdComBox");
        // qWaitFor() keeps the event loop running, so the loaded users can reach the combo box
        // meanwhile. Running out of time only logs a warning, and the caller still gets the
        // dialog.
        if (!QTest::qWaitFor([&]() { return sources->count() > 0 || dialog->UnitKey().isEmpty(); }, 10000))
            qWarning("the users were not loaded within 10 s");
        return dialog;
    }
    void Fill(MirrorDlg *dialog, const QString &source, const QString &password, const QString &target)
    {
        dialog->findChild<QComboBox *>("m_pUserIdComBox")->setCurrentText(source);
        dialog->findChild<QComboBox *>("m_pProjectIdComBox")->setCurrentText(Project);
        // A destination the dialog does not offer is put in, as a tampered list would.
        auto *targets = dialog->findChild<QComboBox *>("m_pTargetComBox");
        // An empty target means a batch run, where no single destination is chosen, so nothing is
        // added to the list.
        if (!target.isEmpty() && targets->findText(target) < 0)
            targets->addItem(target);
        targets->setCurrentText(target);
        dialog->findChild<QLineEdit *>("pwdEdit")->setText(password);
    }

    // Created in initTestCase() and kept until the test object goes, because the database of all
    // tests is set up in it. The recorder below is replaced for each test, so box counts start at
    // zero.
    std::unique_ptr<TestWorkDir> m_work;
    std::unique_ptr<BoxRecorder> m_boxes;
};

void MirrorTest::initTestCase()
{
    m_work = std::make_unique<TestWorkDir>();
    QVERIFY(m_work->isValid());
    // The configuration has to be written before Connect(), which opens the database it describes.
    QVERIFY(WriteSqliteConfig(*m_work, QStringLiteral("MirrorTests"), QStringLiteral("mirror-tests-key")));
    QVERIFY(DataBaseManager::Connect());
    // Type 1 is a teacher and 2 a student, as the rows of rights_data() name them. Class c1 holds
    // three possible destinations and a second teacher; "other" is the student outside the class.
    QVERIFY(AddUser("teacher", 1, "c1"));
    QVERIFY(AddUser("s1", 2, "c1"));
    QVERIFY(AddUser("s2", 2, "c1"));
    QVERIFY(AddUser("s3", 2, "c1"));
    QVERIFY(AddUser("other", 2, "c2"));
    QVERIFY(AddUser("teacher2", 1, "c1"));
}

void MirrorTest::init()
{
    // Every confirmation is answered with "确定".
    m_boxes = std::make_unique<BoxRecorder>([](const MessageBoxRequest &) { return QMessageBox::Ok; });
    WriteClassKey(QStringLiteral("c1"));
    // Only the project tables are emptied. The users from initTestCase() stay, and so does
    // anything a test adds to the user table.
    for (const char *table : {"HomeMap", "MapConnection", "SceneDevice", "tb_common_device"})
        QVERIFY(Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
    const QVariantList source{Stored("teacher"), Project};
    QVERIFY(Exec("INSERT INTO HomeMap (UserId, ProjectId, MetaData) VALUES (?, ?, '{\"room\":1}')", source));
    QVERIFY(Exec("INSERT INTO MapConnection (UserId, ProjectId, MetaData) VALUES (?, ?, '{\"from\":\"A\"}')", source));
    QVERIFY(Exec("INSERT INTO SceneDevice (UserId, ProjectId, MetaData) VALUES (?, ?, '{\"sn\":\"A\"}')", source));
    QVERIFY(Exec("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, paramdata, user_id, "
                 "project_id) VALUES ('device_03_hub', 'hub', 'A', '[1]', ?, ?)",
                 source));
    // s1 starts with a row of its own so that a copy has to replace and not just add. If the old
    // row survived, s1's HomeMap text would be {"room":1}|{"room":9} and differ from the
    // teacher's.
    const QVariantList old{Stored("s1"), Project};
    QVERIFY(Exec("INSERT INTO HomeMap (UserId, ProjectId, MetaData) VALUES (?, ?, '{\"room\":9}')", old));
}

void MirrorTest::cleanup()
{
    // The trigger is dropped here and not at the end of the batch test, because a failing check
    // returns from the test early. Most tests never create it, hence IF EXISTS.
    m_boxes.reset();
    Exec("DROP TRIGGER IF EXISTS refuse_copy");
}

void MirrorTest::rights_data()
{
    QTest::addColumn<int>("actingType");
    QTest::addColumn<QString>("actingClass");
    QTest::addColumn<int>("destinationType");
    QTest::addColumn<QString>("destinationClass");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("teacher to own class's student") << 1 << "c1" << 2 << "c1" << true;
    QTest::newRow("teacher to another class's student") << 1 << "c1" << 2 << "c2" << false;
    QTest::newRow("teacher to a teacher") << 1 << "c1" << 1 << "c1" << false;
    // Both classes are empty and thus equal, yet the answer is no: equal classes alone do not give
    // the right.
    QTest::newRow("teacher without class") << 1 << "" << 2 << "" << false;
    // Class c9 against c2 shows that an administrator's own class plays no part. The next row
    // shows that the destination must still be a student.
    QTest::newRow("administrator to any class's student") << 0 << "c9" << 2 << "c2" << true;
    QTest::newRow("administrator to a teacher") << 0 << "c1" << 1 << "c1" << false;
    QTest::newRow("student acting") << 2 << "c1" << 2 << "c1" << false;
    QTest::newRow("judge acting") << 3 << "c1" << 2 << "c1" << false;
}

void MirrorTest::rights()
{
    QFETCH(int, actingType);
    QFETCH(QString, actingClass);
    QFETCH(int, destinationType);
    QFETCH(QString, destinationClass);
    QFETCH(bool, allowed);
    const UserInfo_t acting = User(actingType, actingClass, "acting");
    // Both questions must be answered yes. The second looks at the pair of users; the first takes
    // the acting user alone and is asked first.
    QCOMPARE(MirrorDlg::MayMirror(acting) && MirrorDlg::MayMirrorTo(acting, User(destinationType, destinationClass)),
             allowed);
}

void MirrorTest::singleMirrorCopiesTheProject()
{
    // Counted before the copy, since mirroring is expected to leave the device connection table
    // untouched.
    const QStringList connections = Column("SELECT COUNT(*) FROM tb_common_device_connection");
    auto dialog = NewDialog(User(1, "c1", "teacher"));
    // Only the class's students are offered as destinations.
    const auto *targets = dialog->findChild<QComboBox *>("m_pTargetComBox");
    QStringList offered;
    for (int i = 0; i < targets->count(); ++i)
        offered << targets->itemText(i);
    QCOMPARE(offered, (QStringList{"s1", "s2", "s3"}));
    QSignalSpy mirrored(dialog.get(), &MirrorDlg::MirrorSig);
    Fill(dialog.get(), "teacher", "secret", "s1");

    dialog->findChild<QPushButton *>("m_pConfirmBtn")->click();

    // Compared straight after the click with no waiting, so the single copy must be finished by
    // the time click() returns. The batch behaves differently and has to be waited for.
    QCOMPARE(ProjectOf("s1"), ProjectOf("teacher"));
    QCOMPARE(Column("SELECT COUNT(*) FROM tb_common_device_connection"), connections);
    QCOMPARE(mirrored.count(), 1);
    // The one box is the confirmation, so a successful copy adds no further message. Its default
    // button is Cancel because the copy overwrites the destination's project.
    QCOMPARE(m_boxes->Boxes().size(), 1);
    QCOMPARE(m_boxes->Boxes().first().defaultButton, QMessageBox::Cancel);
}

void MirrorTest::singleMirrorRefusals_data()
{
    // Each row names a fragment that the last message box must contain, which ties the refusal to
    // its reason and not just to the absence of a copy.
    QTest::addColumn<int>("actingType");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("box");
    QTest::newRow("another class") << 1 << "teacher" << "secret" << "other" << "不是可镜像的本班学生";
    QTest::newRow("a teacher") << 1 << "teacher" << "secret" << "teacher2" << "不是可镜像的本班学生";
    QTest::newRow("student acting") << 2 << "teacher" << "secret" << "s1" << "仅教师或管理员";
    QTest::newRow("wrong password") << 1 << "teacher" << "wrong" << "s1" << "请输入正确的镜像用户密码";
    QTest::newRow("empty password") << 1 << "teacher" << "" << "s1" << "选择的用户ID或密码为空";
    // Two things are wrong here, and the expected text names the equal ids. That fixes the order
    // of the checks: the ids are compared before the password is verified.
    QTest::newRow("same user, wrong password") << 1 << "s1" << "wrong" << "s1" << "源用户ID与目的用户ID相同";
}

void MirrorTest::singleMirrorRefusals()
{
    QFETCH(int, actingType);
    QFETCH(QString, source);
    QFETCH(QString, password);
    QFETCH(QString, target);
    QFETCH(QString, box);
    // For s1 this includes the {"room":9} row from init(), so a refusal that had already deleted
    // the old project would be noticed as well.
    const QStringList before = ProjectOf(target);
    auto dialog = NewDialog(User(actingType, "c1", "acting"));
    QSignalSpy mirrored(dialog.get(), &MirrorDlg::MirrorSig);
    Fill(dialog.get(), source, password, target);

    dialog->findChild<QPushButton *>("m_pConfirmBtn")->click();

    QVERIFY2(m_boxes->Texts().last().contains(box), qPrintable(m_boxes->Texts().join('\n')));
    QCOMPARE(ProjectOf(target), before);
    QCOMPARE(mirrored.count(), 0);
}

void MirrorTest::emptyClassKeyCoversEveryUser_data()
{
    QTest::addColumn<int>("actingType");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<bool>("copied");
    QTest::newRow("administrator, any class's student")
        << 0 << "other" << QStringList{"s1", "s2", "s3", "other"} << true;
    QTest::newRow("teacher, own class's student") << 1 << "s1" << QStringList{"s1", "s2", "s3"} << true;
    // "other" is not offered to this teacher, so Fill() adds it to the list. The copy must be
    // refused by the check made on the click, not merely by the contents of the list.
    QTest::newRow("teacher, another class's student") << 1 << "other" << QStringList{"s1", "s2", "s3"} << false;
}

// Without a class key every user is in scope and the acting user's rights decide.
void MirrorTest::emptyClassKeyCoversEveryUser()
{
    QFETCH(int, actingType);
    QFETCH(QString, target);
    QFETCH(QStringList, offered);
    QFETCH(bool, copied);
    WriteClassKey(QString());
    // init() has just written the key c1. After these two lines the dialog is built with no key
    // file present.
    QFile::remove(ClassKeyFile);
    const QStringList before = ProjectOf(target);
    auto dialog = NewDialog(User(actingType, "c1", "acting"));
    const auto *targets = dialog->findChild<QComboBox *>("m_pTargetComBox");
    // NewDialog() does not wait when the key is empty, so the list may still be filling. The count
    // is awaited first and the names and their order are compared afterwards.
    QTRY_COMPARE(targets->count(), offered.size());
    QStringList shown;
    for (int i = 0; i < targets->count(); ++i)
        shown << targets->itemText(i);
    QCOMPARE(shown, offered);
    QSignalSpy mirrored(dialog.get(), &MirrorDlg::MirrorSig);
    Fill(dialog.get(), "teacher", "secret", target);

    dialog->findChild<QPushButton *>("m_pConfirmBtn")->click();

    QCOMPARE(ProjectOf(target), copied ? ProjectOf("teacher") : before);
    QCOMPARE(mirrored.count(), copied ? 1 : 0);
}

void MirrorTest::batchReportsTheFailedDestination()
{
    // s2's copy fails half-way: its own transaction leaves it as it was.
    QVERIFY(Exec(QStringLiteral("CREATE TRIGGER refuse_copy BEFORE INSERT ON tb_common_device WHEN NEW.user_id = "
                                "'%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                     .arg(Stored("s2"))));
    const QVariantList s2{Stored("s2"), Project};
    // Gives s2 something to lose. With no rows beforehand, a copy that deleted the old project and
    // then failed would look the same as one that was rolled back.
    QVERIFY(Exec("INSERT INTO HomeMap (UserId, ProjectId, MetaData) VALUES (?, ?, '{\"room\":7}')", s2));
    const QStringList s2Before = ProjectOf("s2");
    const QStringList otherBefore = ProjectOf("other");
    const QStringList teacher2Before = ProjectOf("teacher2");
    auto dialog = NewDialog(User(1, "c1", "teacher"));
    Fill(dialog.get(), "teacher", "secret", QString());

    dialog->findChild<QPushButton *>("m_pConfirmBtn_2")->click();

    // The first box is the confirmation and the second the result. The batch works on its own
    // thread, so the result has to be awaited with the event loop running.
    QTRY_COMPARE(m_boxes->Texts().size(), 2);
    const QString result = m_boxes->Texts().last();
    // Three students are in class c1 and one is refused, which leaves 2 successes and s2 named as
    // the failure. s3 is listed after s2 and is still copied, so one failure does not end the
    // batch.
    QVERIFY2(result.contains(QString::fromUtf8("成功 2 个用户")) && result.contains("s2"), qPrintable(result));
    QVERIFY(!result.contains(QString::fromUtf8("执行完成")));
    QCOMPARE(ProjectOf("s1"), ProjectOf("teacher"));
    QCOMPARE(ProjectOf("s3"), ProjectOf("teacher"));
    QCOMPARE(ProjectOf("s2"), s2Before);
    QCOMPARE(ProjectOf("other"), otherBefore);
    QCOMPARE(ProjectOf("teacher2"), teacher2Before);
}

// Destroying the dialog while its batch runs stops the batch before the next destination and
// joins the worker before the dialog's members go.
void MirrorTest::dialogDestroyedMidBatch()
{
    // 200 destinations with 2000 rows each make 400,000 rows to copy, enough work for the dialog
    // to be destroyed while the batch is still running.
    constexpr int Students = 200;
    // Removes the row init() gave "teacher". The query below counts every user except teacher3, so
    // that row would count as a finished copy before the batch had begun.
    QVERIFY(Exec("DELETE FROM SceneDevice"));
    QVERIFY(AddUser("teacher3", 1, "c3"));
    QSqlDatabase db = DataBaseManager::ThreadConnection();
    // One transaction holds the 2200 inserts, since SQLite would otherwise commit each of them
    // separately, which is slow.
    QVERIFY(db.transaction());
    for (int i = 0; i < Students; ++i)
        QVERIFY(AddUser(QStringLiteral("c3-%1").arg(i), 2, "c3"));
    const QVariantList source{Stored("teacher3"), Project};
    for (int i = 0; i < 2000; ++i) {
        QVERIFY(Exec("INSERT INTO SceneDevice (UserId, ProjectId, MetaData) VALUES (?, ?, ?)",
                     {Stored("teacher3"), Project, QStringLiteral("{\"sn\":\"D%1\"}").arg(i)}));
    }
    QVERIFY(db.commit());
    // Replaces the c1 that init() wrote, and has to come before the dialog is built, so that its
    // list covers class c3.
    WriteClassKey(QStringLiteral("c3"));
    auto dialog = NewDialog(User(1, "c3", "teacher3"));
    Fill(dialog.get(), "teacher3", "secret", QString());
    const QString copiedUsers = QStringLiteral("SELECT COUNT(DISTINCT UserId) FROM SceneDevice WHERE UserId <> ?");

    dialog->findChild<QPushButton *>("m_pConfirmBtn_2")->click();
    // Waits for the first copied destination, which proves that the worker is busy. Destroying the
    // dialog earlier could pass without any batch having started.
    QTRY_VERIFY_WITH_TIMEOUT(Column(copiedUsers, {Stored("teacher3")}).value(0).toInt() >= 1, 20000);
    dialog.reset();

    const int copied = Column(copiedUsers, {Stored("teacher3")}).value(0).toInt();
    QVERIFY2(copied < Students, qPrintable(QString::number(copied)));
    // A worker still running after the dialog's end would raise the count during this pause. An
    // unchanged number shows that it was really joined.
    QTest::qWait(200);
    QCOMPARE(Column(copiedUsers, {Stored("teacher3")}).value(0).toInt(), copied);
}

// The dialog consists of widgets, so the test needs a full QApplication. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MirrorTest)
#include "tst_mirror.moc"
