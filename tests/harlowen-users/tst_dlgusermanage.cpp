/*
 * Runs the user management window on a seeded class and checks its table, the database, the
 * message boxes and the close signal. Loading and deletion can finish later than the call that
 * starts them, so ManageWindow waits on visible signs: the window title for a load, the enabled
 * delete button for a deletion. init() renews the accounts and the class key for every test, and
 * the window is built after that, since it loads its list from them. Row numbers change with
 * deletions, so tests look rows up by ID.
 */
#include "common/ScrambledLineFile.h"
#include "tests/harlowen-users/UsersTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "harlowen/users/DataBaseOperation.h"
#include "harlowen/users/DlgUserManage.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace harlowen;

using namespace TestDatabase;
using namespace UsersTestSupport;

namespace {

const char *const kLoaded = "用户管理流程完成";

// An empty key leaves no file at all, the state in which the window does not get past loading. The
// folder is made first because a new work directory may lack it.
void WriteClassKey(const QString &key)
{
    QFile::remove(QStringLiteral("ResultRecord/SecretKeyDate.dat"));
    if (key.isEmpty())
        return;
    QDir().mkpath(QStringLiteral("ResultRecord"));
    QString scrambled = key;
    ScrambledLineFile(QStringLiteral("ResultRecord/SecretKeyDate.dat"), 0, scrambled);
}

// The spy needs a live window, so window is declared before closing: members are built in that
// order and destroyed in reverse. Clicks reach the buttons without the window being shown.
struct ManageWindow
{
    explicit ManageWindow(const UserInfo_t &actor)
        : window(QString(), actor)
        , closing(&window, &DlgUserManage::CloseSoftwareSignal)
    {
    }
    QTableWidget *Table() { return window.findChild<QTableWidget *>(QStringLiteral("userTableWidget")); }
    QPushButton *Button(const char *name) { return window.findChild<QPushButton *>(QLatin1String(name)); }
    void Click(const char *name) { QTest::mouseClick(Button(name), Qt::LeftButton); }
    // Just the title is looked at, so one left by an earlier load satisfies this at once; clear
    // the title before waiting for a second load.
    bool Loaded() { return QTest::qWaitFor([&] { return window.windowTitle() == QString::fromUtf8(kLoaded); }, 10000); }
    QStringList Column(int column)
    {
        QStringList texts;
        for (int row = 0; row < Table()->rowCount(); ++row)
            texts << Table()->item(row, column)->text();
        return texts;
    }
    // Selects a single cell in column 1 for each row, after dropping the old selection; the tests
    // expect the window to act on the whole row.
    void SelectRows(const QList<int> &rows)
    {
        Table()->clearSelection();
        for (int row : rows)
            Table()->item(row, 1)->setSelected(true);
    }
    // Gives -1 for an ID that is not listed. Ask again after a deletion, since the rows below move
    // up.
    int RowOf(const QString &plainId) { return Column(2).indexOf(plainId); }
    // Call it after the click: it takes an enabled btnDelUser as the end of the deletion, with a
    // limit of ten seconds.
    bool DeletionDone()
    {
        return QTest::qWaitFor([&] { return Button("btnDelUser")->isEnabled(); }, 10000);
    }
    DlgUserManage window;
    QSignalSpy closing;
};

} // namespace

class DlgUserManageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void withoutClassKeyTheWindowStaysLoading();
    void listsTheClassWithoutPasswords();
    void deleteSelectedRows();
    void teacherCannotDeleteAnAdministrator();
    void setSelectedOffline();
    void allOffline();
    void rowsOfIdsStoredInPlainText_data();
    void rowsOfIdsStoredInPlainText();
    void deletesRunsOfRows();
    void clearUsersNeedsTheRightsOfADeletion();
    void keywordMarksCells();
    void moreButtonsToggle();

private:
    TestWorkDir m_dir;
    int m_serial = 0;
    UserInfo_t m_teacher;
};

void DlgUserManageTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("manage0")));
}

// Class C1 gets five accounts: t1 and the three students online, the administrator a1 offline. x1
// sits in C2 and must neither be listed nor touched by the class-wide buttons. The students' names
// start with 学生, which the keyword test searches for.
void DlgUserManageTest::init()
{
    QVERIFY(OpenDatabase(m_dir, QStringLiteral("manage%1").arg(++m_serial)));
    WriteClassKey(QStringLiteral("C1"));
    m_teacher = User(QStringLiteral("t1"), QStringLiteral("pw"), UserTypeTeacher, QStringLiteral("C1"), "Teacher");
    m_teacher.user_online = true;
    QVERIFY(InsertRow(m_teacher));
    QVERIFY(InsertRow(User(QStringLiteral("a1"), QStringLiteral("pw"), UserTypeAdministrator, QStringLiteral("C1"), "Admin")));
    for (const QString &id : QStringList{"s1", "s2", "s3"}) {
        UserInfo_t student = User(id, QStringLiteral("pw"), UserTypeStudent, QStringLiteral("C1"), QString::fromUtf8("学生") + id);
        student.user_online = true;
        QVERIFY(InsertRow(student));
    }
    QVERIFY(InsertRow(User(QStringLiteral("x1"), QStringLiteral("pw"), UserTypeStudent, QStringLiteral("C2"))));
}

void DlgUserManageTest::withoutClassKeyTheWindowStaysLoading()
{
    WriteClassKey(QString());
    ManageWindow manage(m_teacher);
    // Nothing signals that a load did not happen, so the test gives one 200 ms to show up.
    QTest::qWait(200);
    QCOMPARE(manage.window.windowTitle(), QString::fromUtf8("云加载中..."));
    QCOMPARE(manage.Table()->columnCount(), 7);
    QCOMPARE(manage.Table()->rowCount(), 0);
    QVERIFY(!manage.Button("exitBtn")->isEnabled() && !manage.Button("hideBtn")->isEnabled());
}

void DlgUserManageTest::listsTheClassWithoutPasswords()
{
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    QCOMPARE(manage.Table()->rowCount(), 5);
    QCOMPARE(manage.Column(0), QStringList({"1", "2", "3", "4", "5"}));
    QStringList ids = manage.Column(2);
    ids.sort();
    QCOMPARE(ids, QStringList({"a1", "s1", "s2", "s3", "t1"}));
    const QSet<QString> masked = {QStringLiteral("******")};
    const QStringList passwords = manage.Column(3);
    QCOMPARE(QSet<QString>(passwords.begin(), passwords.end()), masked);
    const int row = manage.RowOf(QStringLiteral("a1"));
    QCOMPARE(manage.Table()->item(row, 4)->text(), QString::fromUtf8("管理员"));
    QCOMPARE(manage.Table()->item(row, 5)->text(), QString::fromUtf8("离线"));
    QCOMPARE(manage.Table()->item(manage.RowOf(QStringLiteral("s1")), 5)->text(), QString::fromUtf8("在线"));
    QVERIFY(manage.Button("exitBtn")->isEnabled());
}

void DlgUserManageTest::deleteSelectedRows()
{
    // The actor deletes his own row along with two others, and the close signal comes once; in the
    // next test the teacher keeps his row and the count stays 0.
    const UserInfo_t admin = StoredRow(QStringLiteral("a1"));
    BoxRecorder boxes([](const MessageBoxRequest &) { return QMessageBox::Yes; });
    ManageWindow manage(admin);
    QVERIFY(manage.Loaded());
    manage.SelectRows({manage.RowOf(QStringLiteral("s3")), manage.RowOf(QStringLiteral("a1")),
                       manage.RowOf(QStringLiteral("s1"))});
    // A second selected cell in the row of s1 must not make that row count twice.
    manage.Table()->item(manage.RowOf(QStringLiteral("s1")), 2)->setSelected(true);
    manage.Click("btnDelUser");
    QVERIFY(manage.DeletionDone());
    QStringList ids = manage.Column(2);
    ids.sort();
    QCOMPARE(ids, QStringList({"s2", "t1"}));
    QCOMPARE(manage.closing.count(), 1);
    QVERIFY(StoredRow(QStringLiteral("s1")).user_id.isEmpty());
    QVERIFY(StoredRow(QStringLiteral("a1")).user_id.isEmpty());
    QCOMPARE(boxes.Boxes().size(), 2);
}

void DlgUserManageTest::teacherCannotDeleteAnAdministrator()
{
    BoxRecorder boxes([](const MessageBoxRequest &request) {
        return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Close;
    });
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    // A mixed selection is carried out in part: s2 goes, a1 stays, and the last box names the
    // missing right.
    manage.SelectRows({manage.RowOf(QStringLiteral("a1")), manage.RowOf(QStringLiteral("s2"))});
    manage.Click("btnDelUser");
    QVERIFY(manage.DeletionDone());
    QVERIFY(manage.RowOf(QStringLiteral("a1")) >= 0);
    QCOMPARE(manage.RowOf(QStringLiteral("s2")), -1);
    QVERIFY(!StoredRow(QStringLiteral("a1")).user_id.isEmpty());
    QVERIFY(boxes.Texts().last().contains(QString::fromUtf8("权限不足")));
    QCOMPARE(manage.closing.count(), 0);

    // The administrator alone: refused at once, without the two questions.
    BoxRecorder refused([](const MessageBoxRequest &) { return QMessageBox::Yes; });
    manage.SelectRows({manage.RowOf(QStringLiteral("a1"))});
    manage.Click("btnDelUser");
    // No wait for a deletion is needed, as the refusal comes within the click.
    QCOMPARE(refused.Boxes().size(), 1);
    QVERIFY(refused.Texts().first().contains(QString::fromUtf8("权限不足")));
    QVERIFY(manage.RowOf(QStringLiteral("a1")) >= 0);
}

void DlgUserManageTest::setSelectedOffline()
{
    BoxRecorder boxes;
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    // t1 is the acting teacher, so setting that row offline also brings the close signal, while
    // s2, not selected, stays online.
    manage.SelectRows({manage.RowOf(QStringLiteral("s1")), manage.RowOf(QStringLiteral("t1"))});
    manage.Click("btnOffline");
    QVERIFY(!StoredRow(QStringLiteral("s1")).user_online);
    QVERIFY(StoredRow(QStringLiteral("s2")).user_online);
    QCOMPARE(manage.Table()->item(manage.RowOf(QStringLiteral("s1")), 5)->text(), QString::fromUtf8("离线"));
    QCOMPARE(manage.closing.count(), 1);
    QCOMPARE(boxes.Boxes().size(), 0);
}

void DlgUserManageTest::allOffline()
{
    // a1 and x1 start offline, so all six accounts are set online first. Two must remain so at the
    // end: a1 as an administrator and x1 as a member of another class.
    QVERIFY(Exec(QStringLiteral("UPDATE tb_common_user SET user_online = 1")));
    BoxRecorder boxes([](const MessageBoxRequest &request) {
        return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Close;
    });
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    manage.Click("btnAllOffline");
    QCOMPARE(manage.closing.count(), 1);
    QTRY_COMPARE(manage.Table()->item(manage.RowOf(QStringLiteral("s3")), 5)->text(), QString::fromUtf8("离线"));
    QTRY_VERIFY(boxes.Boxes().size() == 2);
    QCOMPARE(manage.Table()->item(manage.RowOf(QStringLiteral("a1")), 5)->text(), QString::fromUtf8("在线"));
    QCOMPARE(Count(QStringLiteral("tb_common_user"), QStringLiteral("user_online = 1")), 2);
}

void DlgUserManageTest::rowsOfIdsStoredInPlainText_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("all offline") << QStringLiteral("btnAllOffline");
    QTest::newRow("delete") << QStringLiteral("btnDelUser");
}

// A row whose stored id is not cipher text (written by another tool) is still the row of that id.
void DlgUserManageTest::rowsOfIdsStoredInPlainText()
{
    QFETCH(QString, button);
    UserInfo_t legacy = User(QStringLiteral("s9"), QStringLiteral("pw"), UserTypeStudent, QStringLiteral("C1"), "Legacy");
    // Replaces the stored form that User() filled in with readable text, which the table must then
    // show unchanged.
    legacy.user_id = QStringLiteral("legacy-s9");
    legacy.user_online = true;
    QVERIFY(InsertRow(legacy));
    BoxRecorder boxes([](const MessageBoxRequest &request) {
        return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Close;
    });
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    const int row = manage.RowOf(legacy.user_id);
    QVERIFY(row >= 0);
    manage.SelectRows({row});
    manage.Click(button.toLatin1().constData());
    const QString online = QStringLiteral("user_id = 'legacy-s9' AND user_online = 1");
    if (button == QLatin1String("btnDelUser")) {
        QVERIFY(manage.DeletionDone());
        QCOMPARE(manage.RowOf(legacy.user_id), -1);
        QCOMPARE(Count(QStringLiteral("tb_common_user"), QStringLiteral("user_id = 'legacy-s9'")), 0);
    } else {
        // No row is removed here, so the number found above still points at the same user.
        QTRY_COMPARE(manage.Table()->item(row, 5)->text(), QString::fromUtf8("离线"));
        QCOMPARE(Count(QStringLiteral("tb_common_user"), online), 0);
    }
}

void DlgUserManageTest::deletesRunsOfRows()
{
    for (int i = 0; i < 40; ++i)
        QVERIFY(InsertRow(User(QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("pw"),
                               UserTypeStudent, QStringLiteral("C1"))));
    BoxRecorder boxes([](const MessageBoxRequest &) { return QMessageBox::Yes; });
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    QList<int> rows;
    QStringList kept;
    for (int row = 0; row < manage.Table()->rowCount(); ++row) {
        const QString id = manage.Table()->item(row, 2)->text();
        // Of every seven IDs the first four go and three stay: r00 to r03 are deleted, r04 to r06
        // kept. Over r00 to r39 that makes 24 deletions and 16 kept, and with the five accounts of
        // init() 21 rows remain.
        if (id.startsWith(QLatin1Char('r')) && id.mid(1).toInt() % 7 < 4)
            rows << row;
        else
            kept << id;
    }
    manage.SelectRows(rows);
    manage.Click("btnDelUser");
    QVERIFY(manage.DeletionDone());
    // Compares order as well as content, so a removal that hits a shifted row shows up.
    QCOMPARE(manage.Column(2), kept);
    QCOMPARE(Count(QStringLiteral("tb_common_user"), QStringLiteral("user_class = 'C1'")), kept.size());
    QCOMPARE(boxes.Boxes().size(), 2);
}

void DlgUserManageTest::clearUsersNeedsTheRightsOfADeletion()
{
    BoxRecorder boxes([](const MessageBoxRequest &request) {
        return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Close;
    });
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    // The title still says loaded; emptying it makes the next Loaded() wait for the reload after
    // the clearing.
    manage.window.setWindowTitle(QString());
    manage.Click("btnClrUser");
    QVERIFY(manage.Loaded());
    QStringList ids = manage.Column(2);
    ids.sort();
    QCOMPARE(ids, QStringList({"a1", "t1"}));
    // Besides a1 and t1 the table keeps x1, as the clearing stops at the class.
    QCOMPARE(Count(QStringLiteral("tb_common_user")), 3);
    QCOMPARE(manage.closing.count(), 1);
}

void DlgUserManageTest::keywordMarksCells()
{
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    manage.window.findChild<QLineEdit *>(QStringLiteral("keywordLineEdit"))->setText(QString::fromUtf8("学生"));
    manage.Click("btnKeyWord");
    const QColor green(0, 255, 0, 255);
    int marked = 0;
    for (int row = 0; row < manage.Table()->rowCount(); ++row) {
        for (int column = 0; column < 7; ++column)
            marked += manage.Table()->item(row, column)->background().color() == green ? 1 : 0;
    }
    QCOMPARE(marked, 6);
    manage.window.findChild<QLineEdit *>(QStringLiteral("keywordLineEdit"))->clear();
    manage.Click("btnKeyWord");
    // An empty keyword resets the mark to transparent. A default QBrush would report opaque black,
    // so this also tells a reset cell from one never painted.
    QCOMPARE(manage.Table()->item(0, 4)->background().color(), QColor(0, 0, 0, 0));
}

void DlgUserManageTest::moreButtonsToggle()
{
    ManageWindow manage(m_teacher);
    QVERIFY(manage.Loaded());
    // isVisible() is false for the children of a window that is not shown, so the checks below
    // need it on screen.
    manage.window.show();
    QVERIFY(!manage.Button("btnDelUser")->isVisible());
    manage.Click("hideBtn");
    QVERIFY(manage.Button("btnDelUser")->isVisible());
    QCOMPARE(manage.Button("hideBtn")->text(), QString::fromUtf8("隐藏按钮<<"));
    manage.Click("hideBtn");
    QVERIFY(!manage.Button("btnDelUser")->isVisible());
    QVERIFY(manage.Button("exitBtn")->isVisible());
}

QTEST_MAIN(DlgUserManageTest)
#include "tst_dlgusermanage.moc"
