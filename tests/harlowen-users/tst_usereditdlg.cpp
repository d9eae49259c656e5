/*
 * Drives the user dialog through its own widgets and checks the places where the outcome shows:
 * the user table, the message boxes and the RefreshUserInfo signal. Before a case runs, init()
 * opens a database under a new name, writes class key C1 and stores one teacher, who is the actor
 * of the cases here. A case builds an EditForm in add or edit mode, sets the fields, clicks a
 * button and reads the row back by its plain id. Row counts include the teacher, so a count of 1
 * means that nothing was added.
 */
#include "common/ScrambledLineFile.h"
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/UserEditDlg.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace harlowen;

using namespace TestDatabase;
using namespace UsersTestSupport;

namespace {

// Holds a dialog together with the spy on its signal. The spy is built from the dialog's address,
// so dialog has to stay declared before refreshed: members are built in that order and destroyed
// in reverse.
struct EditForm
{
    EditForm(int mode, const UserInfo_t &record, const UserInfo_t &actor)
        : dialog(mode, record, UserAdmin(actor))
        , refreshed(&dialog, &UserEditDlg::RefreshUserInfo)
    {
    }
    QLineEdit *Field(const char *name) { return dialog.findChild<QLineEdit *>(QLatin1String(name)); }
    QComboBox *Types() { return dialog.findChild<QComboBox *>(QStringLiteral("comboBox")); }
    void Fill(const QString &name, const QString &id, const QString &password, const QString &again)
    {
        Field("lineEdit")->setText(name);
        // setText also works on a disabled field, so without this test Fill would replace an id
        // that the dialog has locked, as it does in edit mode.
        if (Field("lineEdit_2")->isEnabled())
            Field("lineEdit_2")->setText(id);
        Field("lineEdit_3")->setText(password);
        Field("lineEdit_4")->setText(again);
    }
    void Confirm() { QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton); }
    UserEditDlg dialog;
    QSignalSpy refreshed;
};

// The path is relative, so the key lands below the current directory of the process. mkpath comes
// first because opening a file for writing does not create its directory; it also succeeds on an
// existing one, so a case may write a second key.
void WriteClassKey(const QString &key)
{
    QDir().mkpath(QStringLiteral("ResultRecord"));
    QString scrambled = key;
    ScrambledLineFile(QStringLiteral("ResultRecord/SecretKeyDate.dat"), 0, scrambled);
}

} // namespace

class UserEditDlgTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void addRefusesBadInput_data();
    void addRefusesBadInput();
    void addStoresAStudentOfTheWorkstationClass();
    void addWithAStoredIdKeepsTheDialogOpen();
    void blanksAroundIdAndPasswordAreDroppedAsAtTheLogin();
    void editKeepsUntouchedFields();
    void editWithNewPassword();
    void editRefusedByRights();
    void cancelStoresNothing();

private:
    TestWorkDir m_dir;
    int m_serial = 0;
    UserInfo_t m_teacher;
};

void UserEditDlgTest::initTestCase()
{
    // QSignalSpy keeps signal arguments as QVariant and needs the type registered for that; a case
    // below reads the record back from the recorded signal.
    qRegisterMetaType<UserInfo_t>("UserInfo_t");
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("edit0")));
}

void UserEditDlgTest::init()
{
    // Qt Test calls init() before each data row too, so the seven rows of addRefusesBadInput use
    // edit1 to edit7 and start with the teacher as the sole user.
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("edit%1").arg(++m_serial)));
    WriteClassKey(QStringLiteral("C1"));
    m_teacher = User(QStringLiteral("teacher"), QStringLiteral("pw"), UserTypeTeacher, QStringLiteral("C1"));
    QVERIFY(InsertRow(m_teacher));
}

void UserEditDlgTest::addRefusesBadInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("title");

    QTest::newRow("empty name") << "" << "s1" << "pw" << "pw" << QString::fromUtf8("信息为空");
    QTest::newRow("empty id") << "Li" << "" << "pw" << "pw" << QString::fromUtf8("信息为空");
    QTest::newRow("empty repeat") << "Li" << "s1" << "pw" << "" << QString::fromUtf8("信息为空");
    // Both fields hold the same two blanks and would pass as equal; the expected title shows that
    // blanks are dropped before the test for emptiness.
    QTest::newRow("blank password") << "Li" << "s1" << "  " << "  " << QString::fromUtf8("信息为空");
    QTest::newRow("blank id") << "Li" << " " << "pw" << "pw" << QString::fromUtf8("信息为空");
    QTest::newRow("case differs") << "Li" << "s1" << "pw" << "PW" << QString::fromUtf8("密码错误");
    QTest::newRow("name with a dash") << "Li-Na" << "s1" << "pw" << "pw" << QString::fromUtf8("信息核实");
}

void UserEditDlgTest::addRefusesBadInput()
{
    QFETCH(QString, name);
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(QString, again);
    QFETCH(QString, title);
    BoxRecorder boxes;
    EditForm form(UserEditDlg::AddMode, UserInfo_t(), m_teacher);
    form.Fill(name, id, password, again);
    form.Confirm();
    // In the "empty repeat" row the two passwords differ as well, yet one box is expected, with
    // the title for a missing value: that check comes first and ends the attempt.
    QCOMPARE(boxes.Boxes().size(), 1);
    QCOMPARE(boxes.Boxes().first().title, title);
    QCOMPARE(boxes.Boxes().first().buttons, QMessageBox::StandardButtons(QMessageBox::Close));
    QCOMPARE(form.refreshed.count(), 0);
    QCOMPARE(Count(QStringLiteral("tb_common_user")), 1);
}

void UserEditDlgTest::addStoresAStudentOfTheWorkstationClass()
{
    BoxRecorder boxes;
    EditForm form(UserEditDlg::AddMode, UserInfo_t(), m_teacher);
    QCOMPARE(form.Types()->count(), 1);
    form.Fill(QString::fromUtf8("李娜"), QStringLiteral("s1"), QStringLiteral("pw1"), QStringLiteral("pw1"));
    form.Confirm();
    QCOMPARE(boxes.Boxes().size(), 0);
    QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
    const UserInfo_t stored = StoredRow(QStringLiteral("s1"));
    QCOMPARE(stored.user_name, QString::fromUtf8("李娜"));
    // Stored() gives the form a value has in the table, so a plain password or id goes through it
    // before a comparison.
    QCOMPARE(stored.user_password, Stored(QStringLiteral("pw1")));
    QCOMPARE(stored.user_type, int(UserTypeStudent));
    QCOMPARE(stored.user_class, QStringLiteral("C1"));
    QCOMPARE(stored.user_projectid, QStringLiteral("default_projecId_0001"));
    QVERIFY(!stored.user_online);
    QCOMPARE(form.refreshed.count(), 1);
    QCOMPARE(form.refreshed.first().first().value<UserInfo_t>().user_id, stored.user_id);
}

void UserEditDlgTest::addWithAStoredIdKeepsTheDialogOpen()
{
    QVERIFY(InsertRow(User(QStringLiteral("s1"), QStringLiteral("pw"), UserTypeStudent, QStringLiteral("C1"), "Old")));
    BoxRecorder boxes;
    EditForm form(UserEditDlg::AddMode, UserInfo_t(), m_teacher);
    form.Fill(QStringLiteral("New"), QStringLiteral("s1"), QStringLiteral("x"), QStringLiteral("x"));
    form.Confirm();
    QCOMPARE(boxes.Texts(), QStringList{QString::fromUtf8("当前用户Id:s1;用户名:New已存在，请更换ID！")});
    QCOMPARE(form.refreshed.count(), 0);
    // A dialog starts with result 0 and accept() would make it 1, so the refused record has not
    // closed it as accepted.
    QCOMPARE(form.dialog.result(), 0);
    QCOMPARE(Count(QStringLiteral("tb_common_user")), 2);
    QCOMPARE(StoredRow(QStringLiteral("s1")).user_name, QStringLiteral("Old"));
}

void UserEditDlgTest::blanksAroundIdAndPasswordAreDroppedAsAtTheLogin()
{
    BoxRecorder boxes;
    EditForm form(UserEditDlg::AddMode, UserInfo_t(), m_teacher);
    // Trimmed, both passwords are "pw 1": the outer blanks go, the inner one stays. Trimming has
    // to precede the comparison, as the two texts differ when typed. The id loses its blank and
    // its tab, so the row is found under s1.
    form.Fill(QStringLiteral("Li"), QStringLiteral(" s1\t"), QStringLiteral(" pw 1 "), QStringLiteral("pw 1  "));
    form.Confirm();
    QCOMPARE(boxes.Texts(), QStringList());
    QCOMPARE(StoredRow(QStringLiteral("s1")).user_password, Stored(QStringLiteral("pw 1")));

    EditForm edit(UserEditDlg::EditMode, StoredRow(QStringLiteral("s1")), m_teacher);
    edit.Field("lineEdit_3")->setText(QStringLiteral("new "));
    edit.Field("lineEdit_4")->setText(QStringLiteral(" new"));
    edit.Confirm();
    QCOMPARE(boxes.Texts(), QStringList());
    QCOMPARE(StoredRow(QStringLiteral("s1")).user_password, Stored(QStringLiteral("new")));
}

void UserEditDlgTest::editKeepsUntouchedFields()
{
    UserInfo_t judge = User(QStringLiteral("j1"), QStringLiteral("pw"), UserTypeJudge, QStringLiteral("C1"), "Judge");
    judge.user_projectid = QStringLiteral("proj-9");
    judge.user_online = true;
    QVERIFY(InsertRow(judge));
    // The key changes after the judge was stored with C1. An edit that took the class from the key
    // would write C7, which the check of user_class below would catch.
    WriteClassKey(QStringLiteral("C7"));
    BoxRecorder boxes;
    EditForm form(UserEditDlg::EditMode, StoredRow(QStringLiteral("j1")), m_teacher);
    QCOMPARE(form.Field("lineEdit_2")->text(), QStringLiteral("j1"));
    QVERIFY(!form.Field("lineEdit_2")->isEnabled());
    // The stored password is not shown, and leaving both fields empty keeps it, as the comparison
    // with the original further down confirms.
    QVERIFY(form.Field("lineEdit_3")->text().isEmpty() && form.Field("lineEdit_4")->text().isEmpty());
    QCOMPARE(form.Types()->currentText(), QString::fromUtf8("评委"));
    form.Field("lineEdit")->setText(QStringLiteral("Renamed"));
    form.Confirm();
    QCOMPARE(boxes.Texts(), QStringList());
    const UserInfo_t stored = StoredRow(QStringLiteral("j1"));
    QCOMPARE(stored.user_name, QStringLiteral("Renamed"));
    QCOMPARE(stored.user_type, int(UserTypeJudge));
    QCOMPARE(stored.user_class, QStringLiteral("C1"));
    QCOMPARE(stored.user_projectid, QStringLiteral("proj-9"));
    QVERIFY(stored.user_online);
    QCOMPARE(stored.user_password, judge.user_password);
    QCOMPARE(form.refreshed.count(), 1);
}

void UserEditDlgTest::editWithNewPassword()
{
    QVERIFY(InsertRow(User(QStringLiteral("s1"), QStringLiteral("pw"), UserTypeStudent, QStringLiteral("C1"))));
    BoxRecorder boxes;
    EditForm form(UserEditDlg::EditMode, StoredRow(QStringLiteral("s1")), m_teacher);
    form.Field("lineEdit_3")->setText(QStringLiteral("new"));
    // With one password field filled, the pair no longer means "keep the password". The refusal
    // leaves the form usable, so the second Confirm() works on the same dialog.
    form.Confirm();
    QCOMPARE(boxes.Boxes().first().title, QString::fromUtf8("信息为空"));
    form.Field("lineEdit_4")->setText(QStringLiteral("new"));
    form.Confirm();
    QCOMPARE(StoredRow(QStringLiteral("s1")).user_password, Stored(QStringLiteral("new")));
}

void UserEditDlgTest::editRefusedByRights()
{
    const UserInfo_t admin = User(QStringLiteral("a1"), QStringLiteral("pw"), UserTypeAdministrator, QStringLiteral("C1"));
    QVERIFY(InsertRow(admin));
    BoxRecorder boxes;
    // A teacher can open the dialog on an administrator of the same class; the refusal comes on
    // confirming. User() without a name takes the id as the name, hence the expected a1 below.
    EditForm form(UserEditDlg::EditMode, StoredRow(QStringLiteral("a1")), m_teacher);
    form.Field("lineEdit")->setText(QStringLiteral("Hacked"));
    form.Confirm();
    QCOMPARE(boxes.Texts(), QStringList{QString::fromUtf8("权限不足：不能操作该用户！")});
    QCOMPARE(StoredRow(QStringLiteral("a1")).user_name, QStringLiteral("a1"));
    QCOMPARE(form.refreshed.count(), 0);
}

void UserEditDlgTest::cancelStoresNothing()
{
    EditForm form(UserEditDlg::AddMode, UserInfo_t(), m_teacher);
    // These values would pass the input checks, so the cancel button is what keeps the table at
    // one row, not a refusal.
    form.Fill(QStringLiteral("Li"), QStringLiteral("s5"), QStringLiteral("pw"), QStringLiteral("pw"));
    QTest::mouseClick(form.dialog.findChild<QPushButton *>(QStringLiteral("cancelBtn")), Qt::LeftButton);
    QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
    QCOMPARE(form.refreshed.count(), 0);
    QCOMPARE(Count(QStringLiteral("tb_common_user")), 1);
}

QTEST_MAIN(UserEditDlgTest)
#include "tst_usereditdlg.moc"
