/*
 * Drives Pondrel's start inside the test process, from the hand-off argument through the user
 * check and the view for the account type to quitting and closing. InitByAccountType blocks in a
 * modal start dialog for students, so tests queue its answer beforehand; a BoxRecorder collects
 * the message boxes and its callback answers them. The tests share one student and a table of five
 * questions, while init empties the scores and the question store before each test and data row. A
 * test that empties the question table or renames the score table puts it back itself;
 * failedConnection replaces the connection settings and therefore comes last.
 */
#include "tests/support/BoxRecorder.h"
#include "tests/pondrel/PondrelTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include "pondrel/CStudentDlg.h"
#include "pondrel/CTeacherDlg.h"
#include "pondrel/DatabaseOperation.h"
#include "pondrel/MainWindow.h"
#include "pondrel/PendingPaper.h"
#include "pondrel/QuestionStore.h"
#include "pondrel/StartUp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

using namespace pondrel;

using namespace PondrelTestSupport;

// Pondrel's start: the hand-off argument and its user, the view by user type, the start
// dialog, quitting and closing.
class TestPondrelStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void parseArgument_data();
    void parseArgument();
    void handOff_data();
    void handOff();
    void viewByType_data();
    void viewByType();
    void rejectedStartDialog();
    void windowsCentred();
    void keptPaperStoredAtStart_data();
    void keptPaperStoredAtStart();
    void studentWithoutQuestions();
    void closeWindow();
    void closeWhileTheDatabaseIsDown();
    // Once the event loop is told to end, no further dialog runs in this process.
    void quitBox();
    void olderDatabaseKeepsNewestScorePerUser();
    void failedConnection();

private:
    // Answers the start dialog once it is up.
    static void AnswerStartDialog(bool accept);
    QStringList StoredScores(const QString &userId) const;

    TestWorkDir m_dir;
    QString m_student;
};

// A made-up address is enough here, because CheckHandOffUser takes the local address as a
// parameter; the tests need no real network interface.
const QString Mac = QStringLiteral("aa:bb:cc:00:11:22");

void TestPondrelStart::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
    m_student = AddUser(QStringLiteral("s1"), QStringLiteral("alice"), 2, QStringLiteral("c1"), true, Mac);
    QVERIFY(!m_student.isEmpty());
    // The table and not the question file is filled, and init leaves it alone, so later tests
    // count on these five.
    QVERIFY(DatabaseOperation::GetInstance()->ReplaceExamLib(QStringLiteral("t"), Questions(5)));
}

void TestPondrelStart::init()
{
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_score")));
    // With the store empty, a size of five after a start proves that this start loaded the bank.
    QuestionStore::GetInstance()->Clear();
}

// All scores of the user as a list: an empty list means no row, and two entries would reveal a
// duplicate.
QStringList TestPondrelStart::StoredScores(const QString &userId) const
{
    return TestDatabase::Column(QStringLiteral("SELECT user_score FROM tb_common_score WHERE user_id = ?"), {userId});
}

void TestPondrelStart::AnswerStartDialog(bool accept)
{
    // A zero timer fires only once an event loop runs, and the next one is the dialog's own. By
    // then the dialog is the active modal widget. Hence this is called before InitByAccountType,
    // which returns only after the dialog is closed.
    QTimer::singleShot(0, [accept] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

void TestPondrelStart::parseArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");

    QTest::newRow("launcher form") << QStringList{"pondrel", "alice-0a1b--"} << true << "alice" << "0a1b";
    QTest::newRow("last argument counts") << QStringList{"pondrel", "x-y--", "bob-c3d4--"} << true << "bob" << "c3d4";
    // Three parts are the least accepted: "carol-ee-" splits into carol, ee and an empty one,
    // while "alice-0a1b" below has only two.
    QTest::newRow("three parts") << QStringList{"pondrel", "carol-ee-"} << true << "carol" << "ee";
    QTest::newRow("empty name") << QStringList{"pondrel", "-ff--"} << true << "" << "ff";
    // The text is cut at every dash and the first two parts count: li, na, 99 and two empty ones
    // give the name li and the id na.
    QTest::newRow("dash in the name") << QStringList{"pondrel", "li-na-99--"} << true << "li" << "na";
    QTest::newRow("two parts") << QStringList{"pondrel", "alice-0a1b"} << false << "" << "";
    QTest::newRow("program path only") << QStringList{"/opt/brevik/bin/pondrel"} << false << "" << "";
    QTest::newRow("no arguments") << QStringList{} << false << "" << "";
}

void TestPondrelStart::parseArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(QString, name);
    QFETCH(QString, id);

    BoxRecorder boxes;
    QString userId;
    QString userName;
    QCOMPARE(ParseStartArgument(arguments, userId, userName), accepted);
    QCOMPARE(boxes.Boxes().size(), accepted ? 0 : 1);
    if (accepted) {
        QCOMPARE(userName, name);
        QCOMPARE(userId, id);
    } else {
        QCOMPARE(boxes.Boxes().first().title, QStringLiteral("考试系统"));
        QCOMPARE(boxes.Boxes().first().buttons, QMessageBox::StandardButtons(QMessageBox::Close));
    }
}

void TestPondrelStart::handOff_data()
{
    QTest::addColumn<QString>("plainId");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("storedMac");
    QTest::addColumn<QString>("handedName");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("online here") << "h1" << "bob" << true << Mac << "bob" << true;
    QTest::newRow("offline") << "h2" << "carol" << false << Mac << "carol" << false;
    // The user is online, but stored with another address than the one passed as local.
    QTest::newRow("online elsewhere") << "h3" << "dave" << true << "11:22:33:44:55:66" << "dave" << false;
    // Id and address fit; only the handed name differs from the stored one.
    QTest::newRow("name of another user") << "h4" << "erin" << true << Mac << "alice" << false;
}

void TestPondrelStart::handOff()
{
    QFETCH(QString, plainId);
    QFETCH(QString, storedName);
    QFETCH(bool, online);
    QFETCH(QString, storedMac);
    QFETCH(QString, handedName);
    QFETCH(bool, accepted);

    const QString storedId = AddUser(plainId, storedName, 2, QStringLiteral("c1"), online, storedMac);
    QVERIFY(!storedId.isEmpty());
    BoxRecorder boxes;
    QCOMPARE(CheckHandOffUser(storedId, handedName, Mac), accepted);
    // The plain id is refused in every row, even where the stored one passes. This adds one box,
    // so an accepted row ends with 1 and a refused one with 2, and the warning is always among
    // them.
    QVERIFY(!CheckHandOffUser(plainId, handedName, Mac));
    QCOMPARE(boxes.Texts().contains(QStringLiteral("警告：未接收到有效的登录用户，考试系统无法启动！")), true);
    QCOMPARE(boxes.Boxes().size(), accepted ? 1 : 2);
}

void TestPondrelStart::viewByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");

    QTest::newRow("teacher") << 1 << "考试系统-教师端[ID-v1]";
    QTest::newRow("judge") << 3 << "考试系统-教师端[ID-v3]";
    QTest::newRow("experiment-space user") << 4 << "考试系统-教师端[ID-v4]";
    // No view is built for type 0, so the title stays at the window's own default.
    QTest::newRow("administrator") << 0 << "MainWindow";
}

void TestPondrelStart::viewByType()
{
    QFETCH(int, type);
    QFETCH(QString, title);

    const QString plainId = QStringLiteral("v%1").arg(type);
    const QString storedId = AddUser(plainId, QStringLiteral("user"), type);
    QVERIFY(!storedId.isEmpty());
    MainWindow window;
    window.SetUser(storedId, QStringLiteral("user"));
    SetSessionUser(storedId);
    BoxRecorder boxes;
    QCOMPARE(window.InitByAccountType(), type != 0);
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.TeacherView() != nullptr, type != 0);
    QVERIFY(!window.StudentView());
    // The bank is filled before the user is judged.
    QCOMPARE(QuestionStore::GetInstance()->Size(), 5);
    if (type == 0) {
        QCOMPARE(boxes.Boxes().size(), 1);
        QCOMPARE(boxes.Boxes().first().title, QStringLiteral("告警"));
        QCOMPARE(boxes.Texts().first(), QStringLiteral("账号类型=0或Id=v0有误！退出！"));
    } else {
        QCOMPARE(window.centralWidget(), window.TeacherView());
        QVERIFY(boxes.Boxes().isEmpty());
    }
}

void TestPondrelStart::rejectedStartDialog()
{
    SetSessionUser(m_student);
    {
        MainWindow window;
        window.SetUser(m_student, QStringLiteral("alice"));
        AnswerStartDialog(false);
        QVERIFY(!window.InitByAccountType());
        QVERIFY(!window.StudentView());
        QVERIFY(!window.isVisible());
    }
    // The refused start has already filled the store; emptying it makes the second one load the
    // bank afresh.
    QuestionStore::GetInstance()->Clear();
    MainWindow window;
    window.SetUser(m_student, QStringLiteral("alice"));
    AnswerStartDialog(true);
    QVERIFY(window.InitByAccountType());
    QCOMPARE(window.windowTitle(), QStringLiteral("考试系统-考试端[ID-s1]"));
    QVERIFY(window.StudentView());
    QCOMPARE(window.centralWidget(), window.StudentView());
    QCOMPARE(window.StudentView()->PageCount(), 5);
}

void TestPondrelStart::windowsCentred()
{
    SetSessionUser(m_student);
    MainWindow window;
    window.SetUser(m_student, QStringLiteral("alice"));
    const QRect available = window.screen()->availableGeometry();
    QVERIFY(window.width() >= 512 && window.height() >= 384);
    QCOMPARE(window.geometry().center(), available.center());
    // The dialog exists only while InitByAccountType blocks, so the timer notes its state here and
    // the checks follow afterwards. A failed QVERIFY in the timer would leave only the lambda.
    bool onWindow = false;
    QRect dialogGeometry;
    QTimer::singleShot(0, [&window, &onWindow, &dialogGeometry] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        onWindow = dialog->parentWidget() == &window && window.isVisible();
        dialogGeometry = dialog->geometry();
        dialog->accept();
    });
    QVERIFY(window.InitByAccountType());
    QVERIFY(onWindow);
    QCOMPARE(dialogGeometry.size(), QSize(512, 512));
    QCOMPARE(dialogGeometry.center(), available.center());
}

void TestPondrelStart::keptPaperStoredAtStart_data()
{
    QTest::addColumn<QString>("storedTime");
    QTest::addColumn<QString>("score");
    // The kept paper has 40 points and a time between the two stored ones below: the older 90
    // gives way to it, the newer 90 stays.
    QTest::newRow("no score yet") << QString() << "40";
    QTest::newRow("older score") << "2026-01-01 / 10:00:00" << "40";
    QTest::newRow("newer score taken elsewhere") << "2026-01-03 / 10:00:00" << "90";
}

void TestPondrelStart::keptPaperStoredAtStart()
{
    QFETCH(QString, storedTime);
    QFETCH(QString, score);
    // SaveScore names no user: the row goes to the session user, so this has to be set first.
    SetSessionUser(m_student);
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_score")));
    if (!storedTime.isEmpty())
        QVERIFY(DatabaseOperation::GetInstance()->SaveScore(QStringLiteral("90"), storedTime, QStringLiteral("T1_B")));
    QVERIFY(PendingPaper::Write(m_student, PaperResult{QStringLiteral("40"), QStringLiteral("2026-01-02 / 10:00:00"),
                                                       QStringLiteral("T1_A")}));
    MainWindow window;
    window.SetUser(m_student, QStringLiteral("alice"));
    // No new paper is opened, so the score found afterwards can only be the stored one or the kept
    // one.
    AnswerStartDialog(false);
    window.InitByAccountType();
    QCOMPARE(StoredScores(m_student), QStringList{score});
    // The file goes in each case, also when the newer stored score wins.
    QVERIFY(!QFile::exists(PendingPaper::FilePath(m_student)));
}

void TestPondrelStart::studentWithoutQuestions()
{
    SetSessionUser(m_student);
    QVERIFY(DatabaseOperation::GetInstance()->SaveScore(QStringLiteral("90"), QStringLiteral("t"), QStringLiteral("T1_A")));
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_examlib")));
    // JSON cut off in the middle. With the table empty too, neither source can fill the bank.
    QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), "{\"Question\": ["));
    MainWindow window;
    window.SetUser(m_student, QStringLiteral("alice"));
    BoxRecorder boxes;
    // No dialog answer is queued, because the start ends at the empty bank before any start
    // dialog; one would block the test.
    QVERIFY(!window.InitByAccountType());
    QVERIFY(!window.StudentView());
    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("题库为空，无法开始考试！请联系教师重新加载题库。")});
    // The last score stays.
    QCOMPARE(StoredScores(m_student), QStringList{"90"});
    // init does not restore the questions, so the later tests need them back here.
    QVERIFY(DatabaseOperation::GetInstance()->ReplaceExamLib(QStringLiteral("t"), Questions(5)));
}

void TestPondrelStart::quitBox()
{
    SetSessionUser(m_student);
    MainWindow window;
    window.SetUser(m_student, QStringLiteral("alice"));
    AnswerStartDialog(true);
    QVERIFY(window.InitByAccountType());
    CStudentDlg *paper = window.StudentView();
    {
        // Without a callback the confirmation counts as cancelled. The score row is written before
        // the question is asked, so it is there all the same; with nothing chosen it holds 0
        // points.
        BoxRecorder boxes;
        paper->SaveScoreToDb();
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("试卷即将提交,确认交卷？")});
        QCOMPARE(boxes.Boxes().first().defaultButton, QMessageBox::Cancel);
        QVERIFY(!window.QuitRequested());
        // The stored row stays after "取消".
        QCOMPARE(StoredScores(m_student), QStringList{"0"});
    }
    // This recorder answers OK to each box, both the confirmation and the success notice after it.
    BoxRecorder boxes([](const MessageBoxRequest &) { return QMessageBox::Ok; });
    paper->SaveScoreToDb();
    QVERIFY(window.QuitRequested());
    QCOMPARE(boxes.Texts().last(), QStringLiteral("交卷成功！本次考试成绩：0分"));
}

void TestPondrelStart::closeWindow()
{
    SetSessionUser(m_student);
    MainWindow window;
    window.SetUser(m_student, QStringLiteral("alice"));
    AnswerStartDialog(true);
    QVERIFY(window.InitByAccountType());
    {
        BoxRecorder boxes([](const MessageBoxRequest &) { return QMessageBox::No; });
        QCloseEvent event;
        // Sent directly, so the event object stays here and shows whether the window accepted it.
        QApplication::sendEvent(&window, &event);
        QVERIFY(!event.isAccepted());
        QCOMPARE(boxes.Boxes().first().title, QStringLiteral("退出程序"));
        // Here nothing is stored before the question is answered, unlike in SaveScoreToDb.
        QVERIFY(StoredScores(m_student).isEmpty());
    }
    BoxRecorder boxes([](const MessageBoxRequest &) { return QMessageBox::Yes; });
    QCloseEvent event;
    QApplication::sendEvent(&window, &event);
    QVERIFY(event.isAccepted());
    QCOMPARE(StoredScores(m_student), QStringList{"0"});
}

void TestPondrelStart::closeWhileTheDatabaseIsDown()
{
    SetSessionUser(m_student);
    MainWindow window;
    window.SetUser(m_student, QStringLiteral("alice"));
    AnswerStartDialog(true);
    QVERIFY(window.InitByAccountType());
    // Renaming the table makes each save fail while the connection itself stays up.
    QVERIFY(TestDatabase::Exec(QStringLiteral("ALTER TABLE tb_common_score RENAME TO score_away")));
    // Yes only to the closing question; every other box, such as one about the failed save, is
    // cancelled.
    BoxRecorder boxes([](const MessageBoxRequest &request) {
        return request.title == QStringLiteral("退出程序") ? QMessageBox::Yes : QMessageBox::Cancel;
    });
    QCloseEvent event;
    QApplication::sendEvent(&window, &event);
    // Renamed back before the checks, since a failed one would leave the function and the later
    // tests without their table.
    QVERIFY(TestDatabase::Exec(QStringLiteral("ALTER TABLE score_away RENAME TO tb_common_score")));
    QVERIFY2(event.isAccepted(), qPrintable(boxes.Texts().join('|')));
    QCOMPARE(boxes.Texts().last(), QStringLiteral("成绩暂未保存，答卷已保留在本机，下次启动考试时自动保存。"));
    QVERIFY(QFile::exists(PendingPaper::FilePath(m_student)));
    // A leftover file would be stored as a score at this student's next start.
    QVERIFY(QFile::remove(PendingPaper::FilePath(m_student)));
}

void TestPondrelStart::failedConnection()
{
    // SQL Server without a host counts as failed.
    QVERIFY(m_dir.writeFile(QStringLiteral("InitParam/dBConfig.ini"),
                            "[HostName]\nIP=\n[DatabaseName]\nDATABASE=Exam\n[Cipher]\nKEYTEXT=k\n"));
    MainWindow window;
    BoxRecorder boxes;
    QVERIFY(!window.ConnectDatabase());
    QCOMPARE(boxes.Boxes().size(), 1);
    QCOMPARE(boxes.Boxes().first().title, QStringLiteral("数据库连接"));
    // The warning, then the reason.
    const QStringList lines = boxes.Texts().first().split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("警告：数据库连接失败"));
    QCOMPARE(lines.size(), 2);
    QVERIFY(!lines.last().trimmed().isEmpty());
}

// A database from before the unique score index: the start keeps each user's newest row
// and adds the index.
void TestPondrelStart::olderDatabaseKeepsNewestScorePerUser()
{
    QVERIFY(TestDatabase::Exec(QStringLiteral("DROP INDEX ux_tb_common_score_user_id")));
    QVERIFY(TestDatabase::Exec(QStringLiteral("CREATE INDEX ix_tb_common_score_user ON tb_common_score (user_id)")));
    // Each text is split at the bar into user and score. In order of insertion u1 has 10, 20 and
    // 30, so its last row, 30, has to remain next to u2's 50.
    for (const QString &row : {QStringLiteral("u1|10"), QStringLiteral("u2|50"), QStringLiteral("u1|20"), QStringLiteral("u1|30")})
        QVERIFY(TestDatabase::Exec(QStringLiteral("INSERT INTO tb_common_score (user_id, user_score) VALUES (?, ?)"),
                                   {row.section('|', 0, 0), row.section('|', 1)}));
    MainWindow window;
    QVERIFY(window.ConnectDatabase());
    QCOMPARE(TestDatabase::Column(QStringLiteral("SELECT user_id || '|' || user_score FROM tb_common_score ORDER BY user_id")),
             (QStringList{"u1|30", "u2|50"}));
    // Exactly one index: the plain one must be gone as well as the unique one added.
    QCOMPARE(TestDatabase::Column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                                 "'tb_common_score'")),
             QStringList{"ux_tb_common_score_user_id"});
    // The insert is meant to fail on the new index. The announced warning is expected, and Qt Test
    // fails the test if it does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("test statement failed"));
    QVERIFY(!TestDatabase::Exec(QStringLiteral("INSERT INTO tb_common_score (user_id, user_score) VALUES ('u2', '60')")));
}

QTEST_MAIN(TestPondrelStart)
#include "tst_pondrelstart.moc"
