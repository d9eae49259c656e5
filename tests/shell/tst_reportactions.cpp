// The users page of a real main window: the teacher's score table, a report of the selected
// student shown in the web view with the score stored, and a student's own report.

#include "tessaran/data/DataBaseOperation.h"
#include "tessaran/shell/MainWindow.h"
#include "tests/score/ScoreFixture.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"
#include "tests/support/UdpPortsLock.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QWebFrame>
#include <QWebView>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;

namespace {

const QString Project = QStringLiteral("default_projecId_0001");
const QString Pc = QStringLiteral("terminal_03_pc");
// Shared by the key file and all accounts below. The log must never show it, which the first test
// checks.
const QString ClassKey = QStringLiteral("class-7f3a");

// Gives a user one PC with two parameters and a scene that holds it. Teacher and student get the
// same content, so a comparison of the two projects finds no difference.
void AddProject(const QString &userId)
{
    const QList<ScoreFixture::Param> params = {
        {QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("IP地址"), QStringLiteral("192.168.1.10")},
        {QStringLiteral("硬件配置.网卡0.FE0"), QStringLiteral("子网掩码"), QStringLiteral("255.255.255.0")}};
    ScoreFixture::AddDevice(userId, Project, Pc, QStringLiteral("PC-0001"), QStringLiteral("电脑1"), params);
    ScoreFixture::AddScene(userId, Project, QStringLiteral("1号楼"), QStringLiteral("机房A"), QString(),
                           {{Pc, QStringLiteral("电脑1"), QStringLiteral("PC-0001"), QString()}});
}

} // namespace

// All tests share the database filled once in initTestCase, and each opens a window of its own for
// the account it is about. Scores written by one test stay there for the next.
class ReportActionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void teacherReportsOnTheSelectedStudent();
    void teacherOwnReportShowsInTheTeachersRow();
    void studentReportsOnOwnProject();

private:
    template<typename T>
    T *Find(MainWindow &window, const char *name) const
    {
        return window.findChild<T *>(QString::fromLatin1(name));
    }
    QString RunInfo(MainWindow &window) const
    {
        return Find<QTextBrowser>(window, "textBrowser")->toPlainText();
    }

    UdpPortsLock ports;
    TestWorkDir dir;
    BoxRecorder boxes;
    QString teacher;
    QString student;
};

void ReportActionsTest::initTestCase()
{
    QVERIFY(ports.Locked());
    QVERIFY(dir.isValid());
    QVERIFY(PrepareDatabase(dir));
    QVERIFY(QDir().mkpath(QStringLiteral("ResultRecord")));
    QString key = ClassKey;
    DataBaseOperation::GetInstance()->ScrambledLineFile(QStringLiteral("./ResultRecord/SecretKeyDate.dat"), 0, key);
    teacher = AddUser("teacher", QStringLiteral("教师"), 1, true, QString(), Project, ClassKey);
    student = AddUser("s-rep", QStringLiteral("学生"), 2, true, QString(), Project, ClassKey);
    // A third account without a project. It brings the user table to the three rows the teacher's
    // tests wait for.
    QVERIFY(!AddUser("s-other", QStringLiteral("学生乙"), 2, false, QString(), Project, ClassKey).isEmpty());
    QVERIFY(!teacher.isEmpty() && !student.isEmpty());
    AddProject(teacher);
    AddProject(student);
}

void ReportActionsTest::teacherReportsOnTheSelectedStudent()
{
    MainWindow window(teacher);
    window.show();
    auto *table = Find<QTableWidget>(window, "userTableWidget");
    // The user list arrives after the window is shown, so the row count is polled before the table
    // is used.
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 3, 20000);
    QCOMPARE(Find<QComboBox>(window, "m_Stand")->currentText(), QStringLiteral("teacher"));
    // The row is found by its user id in column 1, so the test does not depend on the order of the
    // list.
    int row = -1;
    for (int i = 0; i < table->rowCount(); ++i) {
        if (table->item(i, 1)->text() == QLatin1String("s-rep"))
            row = i;
    }
    QVERIFY(row >= 0);
    table->selectRow(row);
    // The web view does not exist until the first report is asked for.
    QVERIFY(!window.findChild<QWebView *>(QStringLiteral("m_pWebReport")));
    Find<QAction>(window, "m_pReportAction")->trigger();
    auto *web = Find<QWebView>(window, "m_pWebReport");
    // Checked straight after the trigger, before the event loop runs again: the view is already
    // there and still blank while the report is being made.
    QCOMPARE(web->url(), QUrl(QStringLiteral("about:blank")));
    QCOMPARE(web->styleSheet(), QStringLiteral("background-color:transparent;"));
    QVERIFY(web->isVisible());
    // Attached before the wait for the log line, because the page may finish loading during that
    // wait.
    QSignalSpy loaded(web, &QWebView::loadFinished);
    QTRY_VERIFY_WITH_TIMEOUT(RunInfo(window).contains(QStringLiteral("实验报告生成完毕!")), 30000);
    QVERIFY(RunInfo(window).contains(QStringLiteral("选中用户s-rep")));
    QVERIFY(!RunInfo(window).contains(ClassKey));
    // A wait only notices signals that arrive from now on; the count covers a load that ended
    // earlier.
    QVERIFY(loaded.wait(20000) || loaded.count() > 0);
    QCOMPARE(web->url(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("Resource/index.html"))));
    QVERIFY(web->page()->mainFrame()->toPlainText().contains(QStringLiteral("设备匹配附录")));
    QVERIFY(web->page()->mainFrame()->toPlainText().contains(QStringLiteral("s-rep")));
    // The shipped rules: an identical project, no connectivity test yet.
    QCOMPARE(TestDatabase::Column(QStringLiteral("SELECT reserve2 FROM tb_common_user WHERE user_id = ?"), {student}),
             QStringList{QStringLiteral("80")});
    QVERIFY(table->isEnabled());
    QVERIFY(Find<QPushButton>(window, "btnRefresh")->isEnabled());
}

void ReportActionsTest::teacherOwnReportShowsInTheTeachersRow()
{
    MainWindow window(teacher);
    window.show();
    auto *table = Find<QTableWidget>(window, "userTableWidget");
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 3, 20000);
    // With no row selected the report is about the teacher's own project.
    table->clearSelection();
    Find<QAction>(window, "m_pReportAction")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(RunInfo(window).contains(QStringLiteral("实验报告生成完毕!")), 30000);
    // An account's report on itself is stored in reserve3, while the teacher's report on a student
    // went to reserve2.
    QCOMPARE(TestDatabase::Column(QStringLiteral("SELECT reserve3 FROM tb_common_user WHERE user_id = ?"), {teacher}),
             QStringList{QStringLiteral("80")});
    // Scores are collected in a list, so the comparison also fails if the teacher's row is missing
    // or appears twice. The stored 80 is shown as 80.00 without reloading the window.
    QStringList scores;
    for (int i = 0; i < table->rowCount(); ++i) {
        if (table->item(i, 1)->text() == QLatin1String("teacher"))
            scores << table->item(i, 4)->text();
    }
    QCOMPARE(scores, QStringList{QStringLiteral("80.00")});
}

void ReportActionsTest::studentReportsOnOwnProject()
{
    MainWindow window(student);
    window.show();
    Find<QAction>(window, "m_pReportAction")->trigger();
    // The student's closing line gives the score itself, unlike the line the teacher sees.
    QTRY_VERIFY_WITH_TIMEOUT(RunInfo(window).contains(QStringLiteral("实验报告生成完毕：参考得分80 !")), 30000);
    // Controls for choosing and comparing users stay hidden for a student. The widget's name is
    // the failure message, so a failing run tells which one was visible.
    for (const char *name : {"userTableWidget", "btnRefresh", "classCombox", "keywordLineEdit", "btnSearch", "label_8",
                             "label_7", "label_5", "stdUserIdCombox", "stdProjectIdCombox", "m_Stand", "label_6"})
        QVERIFY2(!window.findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    QCOMPARE(TestDatabase::Column(QStringLiteral("SELECT reserve3 FROM tb_common_user WHERE user_id = ?"), {student}),
             QStringList{QStringLiteral("80")});
}

QTEST_MAIN(ReportActionsTest)
#include "tst_reportactions.moc"
