/*
 * Runs CTeacherDlg against a test database and compares its score, answer and question tables with
 * what the database and QuestionStore hold. initTestCase() adds four users in two classes and one
 * stored score, which the tests only read; init() puts the bank back to T1 to T3 in both the store
 * and the table and removes the class key file. Whether that file exists decides which users the
 * view lists first, so a test that wants one class calls WriteClassKey(). The reload tests write a
 * question file, call ReloadExamLib() and check view, store and table together.
 */
#include "tests/support/BoxRecorder.h"
#include "tests/pondrel/PondrelTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include "pondrel/CTeacherDlg.h"
#include "pondrel/DatabaseOperation.h"
#include "pondrel/QuestionStore.h"

#include <QFile>
#include <QMainWindow>
#include <QTableWidget>
#include <QtTest>

using namespace pondrel;

using namespace PondrelTestSupport;

namespace {

// A cell without an item and a cell with empty text both compare equal to "", so the tests do not
// depend on which one the view uses.
QStringList RowTexts(const QTableWidget *table, int row)
{
    QStringList texts;
    for (int column = 0; column < table->columnCount(); ++column)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

QStringList ColumnTexts(const QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

} // namespace

// The teacher's view on real widgets: scores of the class or of all users, one user's answers
// and the reload of the bank.
class TestTeacherView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void scoresOfClassAndAll();
    void escapeKeepsTheView();
    void emptyListClearsTable();
    void answerDetails();
    void pages();
    void longOptionsShownWhole();
    void reloadGoodFile();
    void reloadBadFile_data();
    void reloadBadFile();

private:
    void WriteClassKey(const QString &key) const;
    QStringList StoredIds() const;

    TestWorkDir m_dir;
    QString m_student;
};

// s1, s2 and t1 share class c1, and s9 is alone in c2. SaveScore() is given no user, so the
// session user is set first and the score goes to s1. The record has an answered part, an
// unanswered one (T2_) and one without an underscore, which answerDetails() relies on.
void TestTeacherView::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
    m_student = AddUser(QStringLiteral("s1"), QStringLiteral("Li Lei"), 2, QStringLiteral("c1"));
    QVERIFY(!m_student.isEmpty());
    QVERIFY(!AddUser(QStringLiteral("s2"), QStringLiteral("Han Meimei"), 2, QStringLiteral("c1")).isEmpty());
    QVERIFY(!AddUser(QStringLiteral("t1"), QStringLiteral("Teacher Wang"), 1, QStringLiteral("c1")).isEmpty());
    QVERIFY(!AddUser(QStringLiteral("s9"), QStringLiteral("Other"), 2, QStringLiteral("c2")).isEmpty());
    SetSessionUser(m_student);
    QVERIFY(DatabaseOperation::GetInstance()->SaveScore(QStringLiteral("87.5"), QStringLiteral("t"),
                                                        QStringLiteral("T1_A-T2_-T3_C-broken")));
}

void TestTeacherView::init()
{
    QFile::remove(QStringLiteral("ResultRecord/SecretKeyDate.dat"));
    QuestionStore::GetInstance()->Replace(Questions(3));
    QVERIFY(DatabaseOperation::GetInstance()->ReplaceExamLib(QStringLiteral("t"), Questions(3)));
}

// Writes the key to the file that init() removes; the folder has to exist first.
void TestTeacherView::WriteClassKey(const QString &key) const
{
    QDir().mkpath(QStringLiteral("ResultRecord"));
    QString scrambled = key;
    DatabaseOperation::GetInstance()->ScrambledLineFile(QStringLiteral("./ResultRecord/SecretKeyDate.dat"), 0, scrambled);
}

QStringList TestTeacherView::StoredIds() const
{
    return TestDatabase::Column(QStringLiteral("SELECT exam_quesid FROM tb_common_examlib ORDER BY id"));
}

// The view opens with the three users of class c1. Each UpdateScoreCheckPage() switches between
// the class and all users, so the counts go 3, 4, 3.
void TestTeacherView::scoresOfClassAndAll()
{
    WriteClassKey(QStringLiteral("c1"));
    CTeacherDlg view;
    const QTableWidget *table = view.ScoreTable();
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(RowTexts(table, 0), (QStringList{"1", "s1", "Li Lei", "87.5"}));
    QCOMPARE(RowTexts(table, 2), (QStringList{"3", "t1", "Teacher Wang", ""}));
    view.UpdateScoreCheckPage();
    QCOMPARE(ColumnTexts(table, 1), (QStringList{"s1", "s2", "t1", "s9"}));
    QCOMPARE(view.CurrentPage(), 0);
    view.UpdateScoreCheckPage();
    QCOMPARE(table->rowCount(), 3);
}

// A list without users leaves no rows of the previous list behind.
void TestTeacherView::emptyListClearsTable()
{
    CTeacherDlg view;
    // Without a key file the class list holds all four users. The key is written after the view is
    // made, yet the second update below gives 0 rows, so it is read again at each switch to the
    // class. The first update only switches to the list of all users.
    QCOMPARE(view.ScoreTable()->rowCount(), 4);
    WriteClassKey(QStringLiteral("class without users"));
    view.UpdateScoreCheckPage();
    QCOMPARE(view.ScoreTable()->rowCount(), 4);
    view.UpdateScoreCheckPage();
    QCOMPARE(view.ScoreTable()->rowCount(), 0);
}

void TestTeacherView::answerDetails()
{
    CTeacherDlg view;
    view.NextPage();
    // Row 0 is s1, whose record T1_A-T2_-T3_C-broken splits at the hyphens into four rows. The
    // last two columns are the correct and the chosen answer: B and A for T1, C and nothing for
    // T2. The part without an underscore keeps only the user id.
    view.GetStudentChoose(0, 2);
    QCOMPARE(view.CurrentPage(), 2);
    QCOMPARE(view.PageLabelText(), QStringLiteral("答题情况"));
    const QTableWidget *table = view.AnswerTable();
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(RowTexts(table, 0), (QStringList{"s1", "T1", "Question 1", "B", "A"}));
    QCOMPARE(RowTexts(table, 1), (QStringList{"s1", "T2", "Question 2", "C", ""}));
    QCOMPARE(RowTexts(table, 3), (QStringList{"s1", "", "", "", ""}));

    // A user without a score row: one row with the shown id only.
    view.GetStudentChoose(1, 0);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(RowTexts(table, 0), (QStringList{"s2", "", "", "", ""}));
}

// The three pages do not wrap around: PrevPage() stays on 0 and NextPage() stays on 2.
void TestTeacherView::pages()
{
    CTeacherDlg view;
    QCOMPARE(view.PageLabelText(), QStringLiteral("题库"));
    view.PrevPage();
    QCOMPARE(view.CurrentPage(), 0);
    view.NextPage();
    QCOMPARE(view.PageLabelText(), QStringLiteral("成绩统计"));
    view.NextPage();
    view.NextPage();
    QCOMPARE(view.CurrentPage(), 2);
    view.PrevPage();
    QCOMPARE(view.CurrentPage(), 1);
    QCOMPARE(ColumnTexts(view.QuestionTable(), 0), (QStringList{"T1", "T2", "T3"}));
}

void TestTeacherView::longOptionsShownWhole()
{
    QList<QuestionRecord> records = Questions(2);
    records[0].content = QStringLiteral("A.交换机根据目的MAC地址转发数据帧;B.路由器根据目的IP地址选择下一跳转发;"
                                        "C.集线器把收到的信号从所有其他端口广播出去;D.网桥只在同一网段内过滤帧");
    QuestionStore::GetInstance()->Replace(records);
    CTeacherDlg view;
    view.resize(1024, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QTableWidget *table = view.QuestionTable();
    QCOMPARE(table->textElideMode(), Qt::ElideNone);
    QVERIFY(table->wordWrap());
    const int width = table->columnWidth(2);
    // Measures the wrapped text a little narrower than the column. Less width can only add lines,
    // so the height asked of the row is not too small.
    const QRect needed = table->fontMetrics().boundingRect(QRect(0, 0, width - 8, 10000), Qt::TextWordWrap,
                                                           records[0].content);
    // Guards the test itself: if the text fitted on one line, the row height below would prove
    // nothing.
    QVERIFY2(needed.height() > table->fontMetrics().height(), "the options fit on one line");
    QVERIFY2(table->rowHeight(0) >= needed.height(),
             qPrintable(QStringLiteral("row %1 < text %2").arg(table->rowHeight(0)).arg(needed.height())));
}

void TestTeacherView::reloadGoodFile()
{
    QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), QuestionFile(Questions(5, QStringLiteral("N")))));
    CTeacherDlg view;
    BoxRecorder boxes;
    view.ReloadExamLib();
    QVERIFY(boxes.Boxes().isEmpty());
    QCOMPARE(ColumnTexts(view.QuestionTable(), 0), (QStringList{"N1", "N2", "N3", "N4", "N5"}));
    QCOMPARE(QuestionStore::GetInstance()->Size(), 5);
    QCOMPARE(StoredIds(), (QStringList{"N1", "N2", "N3", "N4", "N5"}));
    QCOMPARE(view.ReloadButtonText(), QStringLiteral("更新加载题库"));
    // Pressed again, it reloads again.
    QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), QuestionFile(Questions(2, QStringLiteral("M")))));
    // The second file is shorter, so rows left over from the first reload would show up here.
    view.ReloadExamLib();
    QCOMPARE(StoredIds(), (QStringList{"M1", "M2"}));
}

// The messages count entries from 1 while the lists count from 0: duplicate[3] is reported as
// entry 4 repeating entry 2. Good entries come before the bad one in two of the rows, so a reload
// that stored as it read would leave traces. Empty bytes stand for a missing file.
void TestTeacherView::reloadBadFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");

    QList<QuestionRecord> duplicate = Questions(4, QStringLiteral("N"));
    duplicate[3].id = QStringLiteral("N2");
    QTest::newRow("duplicate id") << QuestionFile(duplicate) << "第4条（题号\"N2\"）：题号与第2条重复";
    QList<QuestionRecord> noAnswer = Questions(4, QStringLiteral("N"));
    noAnswer[2].answer.clear();
    QTest::newRow("missing answer") << QuestionFile(noAnswer) << "第3条（题号\"N3\"）：缺少答案";
    QList<QuestionRecord> outside = Questions(4, QStringLiteral("N"));
    outside[0].answer = QStringLiteral("F");
    QTest::newRow("answer not among the choices") << QuestionFile(outside) << "第1条（题号\"N1\"）：答案\"F\"不在选项中";
    QTest::newRow("missing file") << QByteArray() << "无法打开题库文件";
}

void TestTeacherView::reloadBadFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);

    if (bytes.isEmpty())
        QFile::remove(QuestionStore::QuestionFilePath());
    else
        QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), bytes));
    // The bank holds three T questions and the bad files four entries, N ones except where
    // changed, so a partial reload would show in both ids and size.
    CTeacherDlg view;
    BoxRecorder boxes;
    view.ReloadExamLib();
    QCOMPARE(boxes.Boxes().size(), 1);
    QVERIFY2(boxes.Texts().first().contains(named), qPrintable(boxes.Texts().first()));
    QVERIFY(boxes.Texts().first().contains(QStringLiteral("题库未更改")));
    // The bank is as it was: table, store and view.
    QCOMPARE(StoredIds(), (QStringList{"T1", "T2", "T3"}));
    QCOMPARE(QuestionStore::GetInstance()->Size(), 3);
    QCOMPARE(ColumnTexts(view.QuestionTable(), 0), (QStringList{"T1", "T2", "T3"}));
}

// By default Escape would hide the dialog and leave the main window empty; isVisible() is the
// check that catches it.
void TestTeacherView::escapeKeepsTheView()
{
    QMainWindow window;
    auto *view = new CTeacherDlg;
    window.setCentralWidget(view);
    window.show();
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(view->isVisible());
    QCOMPARE(view->result(), 0);
}

QTEST_MAIN(TestTeacherView)
#include "tst_teacherview.moc"
