/*
 * Drives the login dialog through its own widgets and checks what a click leaves behind: message
 * boxes, field texts, the dialog result, the class file, UserId.txt, the current group and the
 * account row. init() opens a newly numbered database and resets singletons and files before every
 * test and data row, because those outlive a single test. Tests then build a LoginForm, which
 * finds the inner widgets, usually beside a BoxRecorder whose requests are compared with the
 * expected title and text.
 */
#include "common/ScrambledLineFile.h"
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/DialogLogin.h"
#include "harlowen/users/LoginThrottle.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace harlowen;

using namespace TestDatabase;
using namespace UsersTestSupport;

namespace {

const QString kClassFile = QStringLiteral("ResultRecord/SecretKeyDate.dat");
const QString kMac = QStringLiteral("52:54:00:aa:bb:cc");

QString ClassFile()
{
    QString unused;
    return ScrambledLineFile(kClassFile, 1, unused);
}

// An empty key stands for a machine not yet bound to a class, so the old file is removed and none
// is written, rather than one with an empty line.
void WriteClassFile(const QString &key)
{
    QFile::remove(kClassFile);
    if (key.isEmpty())
        return;
    QString scrambled = key;
    ScrambledLineFile(kClassFile, 0, scrambled);
}

// The dialog is never run with exec(): clicks go straight to child widgets found by object name,
// and the outcome is read from result() and the fields. The UserInfo_t belongs to the caller and
// must outlive the form.
struct LoginForm
{
    explicit LoginForm(UserInfo_t *result)
        : dialog(result, QStringLiteral("_K_Y"), QString(), QString())
    {
    }
    QLineEdit *Name() { return dialog.findChild<QLineEdit *>(QStringLiteral("input_name")); }
    QLineEdit *Password() { return dialog.findChild<QLineEdit *>(QStringLiteral("input_password")); }
    void Click(const char *button)
    {
        QTest::mouseClick(dialog.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    }
    void Type(const QString &id, const QString &password)
    {
        Name()->setText(id);
        Password()->setText(password);
    }
    DialogLogin dialog;
};

} // namespace

class DialogLoginTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void login_data();
    void login();
    void englishLook_data();
    void englishLook();
    void refreshClearsAStaleOnlineFlag();
    void refreshTakesTheFieldsAsTyped();
    void passwordFieldIsMasked();
    void guessingWaitsDoublingPerId();

private:
    TestWorkDir m_dir;
    int m_serial = 0;
};

void DialogLoginTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("login0")));
}

// Seeds the accounts that login_data() relies on: s1 is an ordinary member of C1, s2 is marked
// online on another machine, s3 has no class, 学生01 belongs to C2, and admin exists with the very
// pair that login must refuse. Removing an absent file just returns false, so those results are
// not checked.
void DialogLoginTest::init()
{
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("login%1").arg(++m_serial)));
    // Each test has its own accounts; wrong passwords of an earlier one do not count.
    LoginThrottle::GetInstance()->Succeeded(QStringLiteral("s1"));
    DataBaseOperation::GetInstance()->SetLocalMac(kMac);
    DataBaseOperation::GetInstance()->SetCurrentGroup(QString());
    QFile::remove(QStringLiteral("UserId.txt"));
    QFile::remove(QStringLiteral("ResultRecord/bkCount.dat"));
    WriteClassFile(QString());
    QVERIFY(InsertRow(User(QStringLiteral("s1"), QStringLiteral("pw"), 2, QStringLiteral("C1"))));
    UserInfo_t online = User(QStringLiteral("s2"), QStringLiteral("pw"), 2, QStringLiteral("C1"));
    online.user_online = true;
    online.bak_1 = QStringLiteral("11:11:11:11:11:11");
    QVERIFY(InsertRow(online));
    QVERIFY(InsertRow(User(QStringLiteral("s3"), QStringLiteral("pw"), 2, QString())));
    QVERIFY(InsertRow(User(QString::fromUtf8("学生01"), QStringLiteral("pw"), 2, QStringLiteral("C2"),
                           QString::fromUtf8("王小明"))));
    QVERIFY(InsertRow(User(QStringLiteral("admin"), QStringLiteral("admin"), 0, QStringLiteral("C1"))));
}

// An empty classBefore means no class file. nameAfter and passwordAfter are the raw texts left in
// the fields, and box is title and text joined by a bar, or empty when no box may appear.
void DialogLoginTest::login_data()
{
    QTest::addColumn<QString>("classBefore");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("passwordAfter");
    QTest::addColumn<QString>("classAfter");

    const QString invalid = QString::fromUtf8("警告|警告:用户ID不合法,请联系教师提供正确账号信息!");
    QTest::newRow("right password") << "" << "s1" << "pw" << true << "" << "s1" << "pw" << "C1";
    QTest::newRow("blanks are trimmed") << "C1" << " s1 " << " pw\t" << true << "" << " s1 " << " pw\t" << "C1";
    // The key on disk wins over the account's class: s1 belongs to C1, yet the file and the
    // current group end as C9.
    QTest::newRow("stored key is kept") << "C9" << "s1" << "pw" << true << "" << "s1" << "pw" << "C9";
    QTest::newRow("wrong password") << "" << "s1" << "PW" << false << QString::fromUtf8("提示|密码错") << "s1" << ""
                                    << "";
    // With a key on disk an unknown ID is reported as such and both fields are emptied. The next
    // row has no key, gets the invalid-ID warning and keeps its fields.
    QTest::newRow("unknown user") << "C1" << "s9" << "pw" << false << QString::fromUtf8("提示|用户ID不存在") << ""
                                  << "" << "C1";
    QTest::newRow("unknown user without key") << "" << "s9" << "pw" << false << invalid << "s9" << "pw" << "";
    QTest::newRow("online elsewhere")
        << "" << "s2" << "pw" << false
        << QString::fromUtf8("提示|当前用户已登录，请输入用户名和密码,点击刷新按钮!") << "s2" << "pw" << "";
    QTest::newRow("empty class key") << "" << "s3" << "pw" << false << invalid << "s3" << "pw" << "";
    QTest::newRow("chinese name") << "" << QString::fromUtf8("学生01") << "pw" << true << "" << QString::fromUtf8("学生01")
                                  << "pw" << "C2";
    // init() stores this account with this password, and still the answer is that the ID does not
    // exist, with both fields emptied although no key is on disk.
    QTest::newRow("default administrator pair")
        << "" << "admin" << "admin" << false << QString::fromUtf8("提示|用户ID不存在") << "" << "" << "";
    QTest::newRow("empty password") << "" << "s1" << " " << false << QString::fromUtf8("警告|警告:用户名或密码为空!")
                                    << "s1" << " " << "";
}

void DialogLoginTest::login()
{
    QFETCH(QString, classBefore);
    QFETCH(QString, id);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    QFETCH(QString, box);
    QFETCH(QString, nameAfter);
    QFETCH(QString, passwordAfter);
    QFETCH(QString, classAfter);
    WriteClassFile(classBefore);
    const QDateTime written = QDateTime::currentDateTime().addDays(-1);
    if (!classBefore.isEmpty()) {
        QFile file(kClassFile);
        // setFileTime() needs an open file, and ReadWrite opens it without truncating, which
        // WriteOnly would do to the key.
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(written, QFileDevice::FileModificationTime));
    }

    UserInfo_t result;
    result.user_name = QStringLiteral("untouched");
    BoxRecorder boxes;
    LoginForm form(&result);
    form.Type(id, password);
    form.Click("onok");

    // result() is 0, the value of Rejected, until the dialog is accepted, so false also covers a
    // dialog still open.
    QCOMPARE(form.dialog.result() == QDialog::Accepted, accepted);
    QStringList shown;
    for (const MessageBoxRequest &request : boxes.Boxes()) {
        shown << request.title + QLatin1Char('|') + request.text;
        QCOMPARE(request.buttonTexts.value(QMessageBox::Ok), QString::fromUtf8("确定"));
    }
    QCOMPARE(shown, box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(form.Name()->text(), nameAfter);
    QCOMPARE(form.Password()->text(), passwordAfter);
    QCOMPARE(ClassFile(), classAfter);
    // A stored key is not written again.
    if (!classBefore.isEmpty())
        QCOMPARE(QFileInfo(kClassFile).lastModified(), written);
    // A refusal leaves the group empty even with a key on disk, as in the unknown user row with
    // C1.
    QCOMPARE(DataBaseOperation::GetInstance()->CurrentGroup(), accepted ? classAfter : QString());

    QFile lastUser(QStringLiteral("UserId.txt"));
    QCOMPARE(lastUser.exists(), accepted);
    if (accepted) {
        // The typed ID may carry blanks, so it is trimmed for the lookup. The caller and
        // UserId.txt get the stored form, not the typed text, and reading the file as Latin-1 must
        // give that form back even for 学生01.
        const UserInfo_t stored = StoredRow(id.trimmed());
        QCOMPARE(result.user_id, Stored(id.trimmed()));
        QCOMPARE(result.user_name, stored.user_name);
        QVERIFY(result.user_online && stored.user_online);
        QCOMPARE(stored.bak_1, kMac);
        QVERIFY(lastUser.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(lastUser.readAll()), result.user_id + QLatin1Char('\n'));
    } else {
        QCOMPARE(result.user_name, QStringLiteral("untouched"));
    }
}

// 5, 11 and 17 each leave 5 when divided by 6, while 0 and 4 do not, and -1 % 6 is -1 in C++. The
// 11 row ends in a newline to show that this does not spoil the number.
void DialogLoginTest::englishLook_data()
{
    QTest::addColumn<QString>("look");
    QTest::addColumn<bool>("english");
    QTest::newRow("5") << "5" << true;
    QTest::newRow("11") << "11\n" << true;
    QTest::newRow("17") << "17" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("4") << "4" << false;
    QTest::newRow("-1") << "-1" << false;
    QTest::newRow("not a number") << "five" << false;
}

// Each of the seven rows spends one wrong password on s1. Without the reset in init() the third
// would start a wait, and the next row could miss its password box.
void DialogLoginTest::englishLook()
{
    QFETCH(QString, look);
    QFETCH(bool, english);
    QVERIFY(m_dir.writeFile(QStringLiteral("ResultRecord/bkCount.dat"), look.toUtf8()));
    WriteClassFile(QStringLiteral("C1"));
    UserInfo_t result;
    BoxRecorder boxes;
    LoginForm form(&result);
    QCOMPARE(form.dialog.findChild<QLabel *>(QStringLiteral("label"))->text(),
             english ? QStringLiteral("User ID") : QString::fromUtf8("用户ID"));
    QCOMPARE(form.dialog.findChild<QPushButton *>(QStringLiteral("refreshBtn"))->text(),
             english ? QStringLiteral("Update") : QString::fromUtf8("刷新"));
    // Each caption shows its whole text and stays left of its field.
    for (const char *name : {"label", "label_2"}) {
        const auto *caption = form.dialog.findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(caption->width() >= caption->sizeHint().width(), name);
        QVERIFY2(caption->geometry().right() < form.dialog.findChild<QLineEdit *>(QStringLiteral("input_name"))->x(), name);
    }
    form.Type(QStringLiteral("s1"), QStringLiteral("bad"));
    form.Click("onok");
    QCOMPARE(boxes.Texts(), QStringList{english ? QStringLiteral("Password is Error") : QString::fromUtf8("密码错")});
    QCOMPARE(boxes.Boxes().first().title, QString::fromUtf8("提示"));
    QCOMPARE(form.dialog.GetErrorText(9), QString::fromUtf8("教师机不在线，请联系老师开机！"));
    QCOMPARE(form.dialog.GetErrorText(0), QString::fromUtf8("其他"));
}

// s2 starts marked online elsewhere, which makes onok refuse it. A refresh with the wrong password
// leaves that mark, one with the right password clears it. Both fields stay filled, so the last
// click logs in without retyping.
void DialogLoginTest::refreshClearsAStaleOnlineFlag()
{
    UserInfo_t result;
    BoxRecorder boxes;
    LoginForm form(&result);
    form.Type(QStringLiteral("s2"), QStringLiteral("wrong"));
    form.Click("refreshBtn");
    QCOMPARE(boxes.Texts(), QStringList{QString::fromUtf8("您输入的用户ID或密码不正确！")});
    QVERIFY(StoredRow(QStringLiteral("s2")).user_online);

    boxes.Clear();
    form.Type(QStringLiteral("s2"), QStringLiteral("pw"));
    form.Click("refreshBtn");
    QCOMPARE(boxes.Texts(), QStringList{QString::fromUtf8("用户登录状态更新成功,请重新登录！")});
    QVERIFY(!StoredRow(QStringLiteral("s2")).user_online);
    // A refresh binds nothing.
    QCOMPARE(ClassFile(), QString());

    boxes.Clear();
    form.Click("onok");
    QCOMPARE(boxes.Texts(), QStringList());
    QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(StoredRow(QStringLiteral("s2")).bak_1, kMac);
}

// Unlike onok, the refresh does not trim: an ID with a leading blank matches no account, though a
// login would find s2. An empty ID gets a box with another title, and s2 stays online after both
// tries.
void DialogLoginTest::refreshTakesTheFieldsAsTyped()
{
    UserInfo_t result;
    BoxRecorder boxes;
    LoginForm form(&result);
    WriteClassFile(QStringLiteral("C1"));
    form.Type(QStringLiteral(" s2"), QStringLiteral("pw"));
    form.Click("refreshBtn");
    QCOMPARE(boxes.Texts(), QStringList{QString::fromUtf8("您输入的用户ID或密码不正确！")});
    boxes.Clear();
    form.Type(QString(), QStringLiteral("pw"));
    form.Click("refreshBtn");
    QCOMPARE(boxes.Boxes().first().title, QString::fromUtf8("在线提示更新"));
    QVERIFY(StoredRow(QStringLiteral("s2")).user_online);
}

void DialogLoginTest::passwordFieldIsMasked()
{
    UserInfo_t result;
    LoginForm form(&result);
    QCOMPARE(form.Password()->echoMode(), QLineEdit::Password);
    form.dialog.reject();
    QCOMPARE(form.dialog.result(), int(QDialog::Rejected));
}

// Wrong passwords for one ID: from the fourth try on each try waits, 1 s doubling up to 30 s;
// the wait is shown in the dialog, and a right password after it logs in.
void DialogLoginTest::guessingWaitsDoublingPerId()
{
    // The clock counts milliseconds and is moved by hand, so 91 seconds of waiting take no real
    // time.
    qint64 now = 5000;
    LoginThrottle::GetInstance()->SetClock([&now] { return now; });
    WriteClassFile(QStringLiteral("C1"));
    QVERIFY(InsertRow(User(QStringLiteral("g1"), QStringLiteral("pw"), 2, QStringLiteral("C1"))));
    const QString wrong = QString::fromUtf8("提示|密码错");
    const auto shownWait = [](int seconds) { return QString::fromUtf8("密码错误次数过多，请%1秒后再登录！").arg(seconds); };

    UserInfo_t result;
    BoxRecorder boxes;
    LoginForm form(&result);
    QLabel *waitLabel = form.dialog.findChild<QLabel *>(QStringLiteral("waitLabel"));
    QVERIFY(waitLabel);
    const auto attempt = [&](const QString &password) {
        boxes.Clear();
        form.Type(QStringLiteral("g1"), password);
        form.Click("onok");
        QStringList shown;
        for (const MessageBoxRequest &request : boxes.Boxes())
            shown << request.title + QLatin1Char('|') + request.text;
        return shown;
    };
    // The first two misses cost nothing; the third, made in the loop below, sets the first wait.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(attempt(QStringLiteral("x")), QStringList{wrong});
        QCOMPARE(waitLabel->text(), QString());
    }
    const QList<int> waits = {1, 2, 4, 8, 16, 30, 30};
    // First round: the miss at 5000 sets a wait of 1 s. At 5999 the right password brings no box
    // and the label shows 1, the last millisecond rounded up. At 6000 the next miss is judged and
    // shows 2, not 4, so a try made during a wait does not count as a miss.
    for (int seconds : waits) {
        QCOMPARE(attempt(QStringLiteral("x")), QStringList{wrong});
        QCOMPARE(waitLabel->text(), shownWait(seconds));
        // Before the wait is over even the right password is not looked at.
        now += seconds * 1000 - 1;
        QCOMPARE(attempt(QStringLiteral("pw")), QStringList());
        QCOMPARE(waitLabel->text(), shownWait(1));
        QVERIFY(form.dialog.result() != QDialog::Accepted);
        now += 1;
    }
    {
        // Another ID is not held up.
        UserInfo_t other;
        LoginForm otherForm(&other);
        otherForm.Type(QStringLiteral("s1"), QStringLiteral("pw"));
        otherForm.Click("onok");
        QCOMPARE(otherForm.dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(attempt(QStringLiteral("pw")), QStringList());
    QCOMPARE(form.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(waitLabel->text(), QString());
    // The singleton outlives this function while now does not, so the clock that refers to it is
    // replaced here.
    LoginThrottle::GetInstance()->SetClock({});
}

QTEST_MAIN(DialogLoginTest)
#include "tst_dialoglogin.moc"
