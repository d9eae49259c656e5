/*
 * Runs CStudentDlg and its BasePageDialog pages without a user and reads the outcome back from the
 * score table and the student's PendingPaper file. init() gives each test an empty table, three
 * questions, a 2700-second limit and no kept paper; a test that needs other conditions sets them
 * before it constructs a CStudentDlg, which takes them up at that point. Answer() and AnswerAll()
 * then choose options, SaveScoreToDb() submits and StoredRow() shows what was stored. Time moves
 * by direct UpdateTime() calls, except in the one test that waits for the real clock.
 */
#include "tests/support/BoxRecorder.h"
#include "tests/pondrel/PondrelTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include "pondrel/BasePageDialog.h"
#include "pondrel/CStudentDlg.h"
#include "pondrel/DatabaseOperation.h"
#include "pondrel/PendingPaper.h"
#include "pondrel/QuestionStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

using namespace pondrel;

using namespace PondrelTestSupport;

// The student's paper on real widgets: its size and time, the pages, the score stored at a
// submit, the submit at the end of the time and a store that fails.
class TestStudentPaper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void settings_data();
    void settings();
    void navigation();
    void pagesBuiltWhenShown();
    void pageOptions_data();
    void pageOptions();
    void submitStores();
    void emptyBank();
    void clockTrailsByOneSecond();
    void timerSubmitsAtZero();
    void failedSaveRetried();
    void failedSaveKept();
    void escapeKeepsThePaper();
    void titleShownAsPlainText();
    void paperInProgressContinues();
    void keptPaperOfAnotherBankIsDrawnAnew();

private:
    static void Answer(CStudentDlg &paper, int page, const QString &letter);
    static void AnswerAll(CStudentDlg &paper, int right);
    QStringList StoredRow() const;

    TestWorkDir m_dir;
    QString m_student;
};

// Runs once for all tests. The session user is set before any paper exists because a CStudentDlg
// is given no user: it stores score and pending file for the session user.
void TestStudentPaper::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
    m_student = AddUser(QStringLiteral("s1"), QStringLiteral("student"), 2);
    QVERIFY(!m_student.isEmpty());
    SetSessionUser(m_student);
}

// A CStudentDlg writes its pending file as soon as it is made, and the next paper of the same
// student continues it. Without the removal below, a test would inherit the questions, answers and
// time of an earlier one.
void TestStudentPaper::init()
{
    QVERIFY(TestDatabase::Exec(QStringLiteral("DELETE FROM tb_common_score")));
    QuestionStore::GetInstance()->Replace(Questions(3));
    QVERIFY(WriteExamSettings(m_dir, QStringLiteral("3"), QStringLiteral("2700")));
    // Each test takes a new paper.
    PendingPaper::Remove(m_student);
}

QStringList TestStudentPaper::StoredRow() const
{
    return TestDatabase::Column(
        QStringLiteral("SELECT user_score || '|' || record_result FROM tb_common_score WHERE user_id = ?"), {m_student});
}

// The letter's place in ABCD is the box index, so C clicks box 2. OptionBox() also works on a page
// that was never shown, which lets tests answer without navigating. A failing QVERIFY returns from
// this helper only; the calling test runs on.
void TestStudentPaper::Answer(CStudentDlg &paper, int page, const QString &letter)
{
    QCheckBox *box = paper.Page(page)->OptionBox(QStringLiteral("ABCD").indexOf(letter));
    QVERIFY(box);
    box->click();
}

// Answers the first `right` pages correctly and the others wrongly.
void TestStudentPaper::AnswerAll(CStudentDlg &paper, int right)
{
    for (int i = 0; i < paper.PageCount(); ++i) {
        const QString correct = paper.Page(i)->CorrectAnswer();
        // A is the wrong choice unless it is the correct one, so each question needs at least two
        // options.
        const QString wrong = correct == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
        Answer(paper, i, i < right ? correct : wrong);
    }
}

// Zero, negative or non-numeric texts and values above 200 questions or 86400 seconds fall back to
// 100 questions and 2700 seconds; the limits themselves are accepted. The bank of 250 exceeds all
// these counts, so the bank limits the paper in the last row only: 50 asked for, 10 available, 10
// pages.
void TestStudentPaper::settings_data()
{
    QTest::addColumn<QString>("em");
    QTest::addColumn<QString>("tm");
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("seconds");

    QTest::newRow("absent") << QString() << QString() << 250 << 100 << 2700;
    QTest::newRow("zero") << "0" << "0" << 250 << 100 << 2700;
    QTest::newRow("negative") << "-4" << "-60" << 250 << 100 << 2700;
    QTest::newRow("above the limits") << "201" << "86401" << 250 << 100 << 2700;
    QTest::newRow("at the limits") << "200" << "86400" << 250 << 200 << 86400;
    QTest::newRow("not numbers") << "many" << "long" << 250 << 100 << 2700;
    QTest::newRow("small paper") << "7" << "60" << 250 << 7 << 60;
    QTest::newRow("bank smaller than the paper") << "50" << "600" << 10 << 10 << 600;
}

void TestStudentPaper::settings()
{
    QFETCH(QString, em);
    QFETCH(QString, tm);
    QFETCH(int, bank);
    QFETCH(int, pages);
    QFETCH(int, seconds);

    QuestionStore::GetInstance()->Replace(Questions(bank));
    QVERIFY(WriteExamSettings(m_dir, em, tm));
    CStudentDlg paper;
    QCOMPARE(paper.QuestionCount(), pages);
    QCOMPARE(paper.PageCount(), pages);
    QCOMPARE(paper.RemainingSeconds(), seconds);
    // The opening text ends in 00秒, so the seconds column must hold whole minutes: 86400 gives
    // 1440分 00秒.
    QCOMPARE(paper.RemainingLabelText(), QStringLiteral("剩余时间：%1分 00秒").arg(seconds / 60));
    QSet<QString> ids;
    for (int i = 0; i < paper.PageCount(); ++i)
        ids.insert(paper.Page(i)->Id());
    QCOMPARE(ids.size(), pages);
}

// Steps past both ends of a three-page paper: PrevPage() at index 0 and NextPage() at index 2
// change nothing. Submit shows on the last page and is hidden again on stepping back.
void TestStudentPaper::navigation()
{
    CStudentDlg paper;
    QCOMPARE(paper.CurrentIndex(), 0);
    QVERIFY(!paper.SubmitVisible());
    paper.PrevPage();
    QCOMPARE(paper.CurrentIndex(), 0);
    paper.NextPage();
    QCOMPARE(paper.CurrentIndex(), 1);
    QVERIFY(!paper.SubmitVisible());
    paper.NextPage();
    QCOMPARE(paper.CurrentIndex(), 2);
    QVERIFY(paper.SubmitVisible());
    paper.NextPage();
    QCOMPARE(paper.CurrentIndex(), 2);
    QVERIFY(paper.SubmitVisible());
    paper.PrevPage();
    QCOMPARE(paper.CurrentIndex(), 1);
    QVERIFY(!paper.SubmitVisible());
    const QLabel *pageLabel = nullptr;
    for (const QLabel *label : paper.findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("-第")))
            pageLabel = label;
    }
    QVERIFY(pageLabel);
    QCOMPARE(pageLabel->text(), QStringLiteral("-第2/3题-"));
}

// A page builds its widgets when it is first shown, so that a long paper opens at once; built
// inside a shown paper, they show with their page.
void TestStudentPaper::pagesBuiltWhenShown()
{
    CStudentDlg paper;
    QCOMPARE(paper.PageCount(), 3);
    // The constructor has already built the first page, before show(). The boxes are counted with
    // findChildren() because OptionBox() would build the page it is asked about and spoil the
    // checks for empty pages.
    QCOMPARE(paper.Page(0)->findChildren<QCheckBox *>().size(), 4);
    QVERIFY(paper.Page(1)->findChildren<QWidget *>().isEmpty());
    QVERIFY(paper.Page(2)->findChildren<QWidget *>().isEmpty());
    paper.show();
    paper.NextPage();
    QCOMPARE(paper.Page(1)->findChildren<QCheckBox *>().size(), 4);
    QVERIFY(paper.Page(2)->findChildren<QWidget *>().isEmpty());
    // Qt keeps a child hidden when it is added to a parent that is already visible, so content
    // built too late would exist but not appear.
    for (QWidget *widget : paper.Page(1)->findChildren<QWidget *>())
        QVERIFY(widget->isVisible());
    QVERIFY(!paper.Page(0)->isVisible());
}

// The content is split at semicolons and an empty part counts too: "a;b;" gives three boxes and an
// empty text gives one. Parts after the fourth get no box.
void TestStudentPaper::pageOptions_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("boxes");

    QTest::newRow("four") << "a;b;c;d" << 4;
    QTest::newRow("no separator") << "only" << 1;
    QTest::newRow("trailing separator") << "a;b;" << 3;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("more than four") << "a;b;c;d;e;f" << 4;
}

void TestStudentPaper::pageOptions()
{
    QFETCH(QString, content);
    QFETCH(int, boxes);

    QuestionRecord record{QStringLiteral("P1"), QStringLiteral("title"), content, QString(), QStringLiteral("A")};
    BasePageDialog page(0, record);
    for (int slot = 0; slot < BasePageDialog::OptionSlots; ++slot)
        QCOMPARE(page.OptionBox(slot) != nullptr, slot < boxes);
    QVERIFY(page.ChosenAnswer().isEmpty());
    page.OptionBox(0)->click();
    QCOMPARE(page.ChosenAnswer(), QStringLiteral("A"));
    if (boxes > 1) {
        // The options exclude each other.
        page.OptionBox(boxes - 1)->click();
        QCOMPARE(page.ChosenAnswer(), QString(QLatin1Char("ABCD"[boxes - 1])));
        QVERIFY(!page.OptionBox(0)->isChecked());
    }
}

void TestStudentPaper::submitStores()
{
    CStudentDlg paper;
    QSignalSpy quit(&paper, &CStudentDlg::sendQuitSignal);
    AnswerAll(paper, 2);
    paper.SaveScoreToDb();
    QCOMPARE(quit.count(), 1);
    QStringList items;
    for (int i = 0; i < paper.PageCount(); ++i)
        items << paper.Page(i)->Id() + QLatin1Char('_') + paper.Page(i)->ChosenAnswer();
    // Two of three correct gives 66.6667. The answers follow as id_letter in page order, joined by
    // hyphens.
    QCOMPARE(StoredRow(), QStringList{QStringLiteral("66.6667|") + items.join(QLatin1Char('-'))});
    QVERIFY(!QFile::exists(PendingPaper::FilePath(m_student)));

    // A second submit replaces the row.
    Answer(paper, 2, paper.Page(2)->CorrectAnswer());
    paper.SaveScoreToDb();
    QCOMPARE(quit.count(), 2);
    QCOMPARE(TestDatabase::Count(QStringLiteral("tb_common_score")), 1);
    QVERIFY(StoredRow().first().startsWith(QStringLiteral("100|")));
}

// With no questions there is no last page to reach, so submit shows at once. The score must come
// out as 0 although there are no pages to divide by.
void TestStudentPaper::emptyBank()
{
    QuestionStore::GetInstance()->Clear();
    CStudentDlg paper;
    QCOMPARE(paper.PageCount(), 0);
    QVERIFY(paper.SubmitVisible());
    paper.SaveScoreToDb();
    QCOMPARE(StoredRow(), QStringList{"0|"});
}

// No event loop runs here, so each UpdateTime() call counts as exactly one second. The label shows
// the time before the tick: 75 ticks leave 2700 - 75 = 2625 seconds, or 43分 45秒, while the label
// still reads 43分 46秒.
void TestStudentPaper::clockTrailsByOneSecond()
{
    CStudentDlg paper;
    paper.UpdateTime();
    QCOMPARE(paper.RemainingLabelText(), QStringLiteral("剩余时间：45分 0秒"));
    for (int tick = 2; tick <= 75; ++tick)
        paper.UpdateTime();
    QCOMPARE(paper.RemainingLabelText(), QStringLiteral("剩余时间：43分 46秒"));
    QCOMPARE(paper.RemainingSeconds(), 43 * 60 + 45);
    QVERIFY(!paper.TimeIsUp());
}

void TestStudentPaper::timerSubmitsAtZero()
{
    QVERIFY(WriteExamSettings(m_dir, QStringLiteral("3"), QStringLiteral("2")));
    CStudentDlg paper;
    QSignalSpy timeUp(&paper, &CStudentDlg::sendTimeUpSignal);
    QSignalSpy quit(&paper, &CStudentDlg::sendQuitSignal);
    AnswerAll(paper, 3);
    QVERIFY(timeUp.wait(5000));
    QVERIFY(paper.TimeIsUp());
    QCOMPARE(paper.RemainingSeconds(), 0);
    QVERIFY(StoredRow().first().startsWith(QStringLiteral("100|")));
    QCOMPARE(paper.LastResult().scoreText, QStringLiteral("100"));
    // The paper is closed for answers and the clock has stopped.
    QVERIFY(!paper.Page(0)->isEnabled());
    // Long enough for one more tick, which would show a clock that is still running.
    QTest::qWait(1500);
    QCOMPARE(timeUp.count(), 1);
    QCOMPARE(paper.RemainingSeconds(), 0);
    QCOMPARE(quit.count(), 0);
}

void TestStudentPaper::failedSaveRetried()
{
    CStudentDlg paper;
    QSignalSpy quit(&paper, &CStudentDlg::sendQuitSignal);
    AnswerAll(paper, 1);
    // Renaming the table makes the store fail. It must have its old name again before the test
    // ends, because init() deletes from it.
    QVERIFY(TestDatabase::Exec(QStringLiteral("ALTER TABLE tb_common_score RENAME TO score_away")));
    bool keptWhileFailing = false;
    // Stands in for the user at the message box: it restores the table before it returns Retry, so
    // the second attempt succeeds. The file check goes into a flag because QVERIFY returns no
    // value and cannot be used in this lambda.
    BoxRecorder boxes([this, &keptWhileFailing](const MessageBoxRequest &) {
        keptWhileFailing = QFile::exists(PendingPaper::FilePath(m_student));
        TestDatabase::Exec(QStringLiteral("ALTER TABLE score_away RENAME TO tb_common_score"));
        return QMessageBox::Retry;
    });
    paper.SaveScoreToDb();
    QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("成绩保存失败，答卷已保留。是否重试？")});
    QVERIFY(keptWhileFailing);
    QCOMPARE(quit.count(), 1);
    QVERIFY(StoredRow().first().startsWith(QStringLiteral("33.3333|")));
    QVERIFY(!QFile::exists(PendingPaper::FilePath(m_student)));
}

void TestStudentPaper::failedSaveKept()
{
    CStudentDlg paper;
    QSignalSpy quit(&paper, &CStudentDlg::sendQuitSignal);
    AnswerAll(paper, 3);
    QVERIFY(TestDatabase::Exec(QStringLiteral("ALTER TABLE tb_common_score RENAME TO score_away")));
    {
        BoxRecorder boxes([](const MessageBoxRequest &) { return QMessageBox::Cancel; });
        paper.SaveScoreToDb();
        QCOMPARE(boxes.Boxes().size(), 1);
    }
    QVERIFY(TestDatabase::Exec(QStringLiteral("ALTER TABLE score_away RENAME TO tb_common_score")));
    // Nothing is lost: the paper stays open with its answers and the user's file holds them.
    QCOMPARE(quit.count(), 0);
    PaperResult kept;
    QVERIFY(PendingPaper::Read(m_student, kept));
    QCOMPARE(kept.scoreText, QStringLiteral("100"));
    QCOMPARE(kept.answerText, paper.LastResult().answerText);
    QVERIFY(StoredRow().isEmpty());

    paper.SaveScoreToDb();
    QCOMPARE(quit.count(), 1);
    QCOMPARE(StoredRow(), QStringList{QStringLiteral("100|") + kept.answerText});
    QVERIFY(!QFile::exists(PendingPaper::FilePath(m_student)));
}

// By default a QDialog hides itself on Escape, which would take the paper away in the middle of an
// exam. The isVisible() checks catch this; result() is 0 for a rejected dialog too. The window
// owns the paper and deletes it.
void TestStudentPaper::escapeKeepsThePaper()
{
    QMainWindow window;
    auto *paper = new CStudentDlg;
    window.setCentralWidget(paper);
    window.show();
    paper->show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(paper->Page(0), Qt::Key_Escape);
    QVERIFY(paper->Page(0)->isVisible());
    QCOMPARE(paper->Page(0)->result(), 0);
    QTest::keyClick(paper, Qt::Key_Escape);
    QVERIFY(paper->isVisible());
    QCOMPARE(paper->result(), 0);
}

void TestStudentPaper::titleShownAsPlainText()
{
    QuestionRecord record;
    record.id = QStringLiteral("Q1");
    record.title = QStringLiteral("<b>a</b> & <i>b</i>");
    record.content = QStringLiteral("x;y");
    record.answer = QStringLiteral("A");
    BasePageDialog page(0, record);
    page.BuildContent();
    const QList<QLabel *> labels = page.findChildren<QLabel *>();
    QCOMPARE(labels.size(), 1);
    // The number is the page index plus 1. With QLabel's default AutoText this title would appear
    // as bold and italic text without its tags.
    QCOMPARE(labels.first()->text(), QStringLiteral("1：<b>a</b> & <i>b</i>"));
    QCOMPARE(labels.first()->textFormat(), Qt::PlainText);
}

// A paper that ends without being submitted (a crash) is continued by the next paper of the
// same student: the same questions in the same order, the answers and the time left.
void TestStudentPaper::paperInProgressContinues()
{
    QuestionStore::GetInstance()->Replace(Questions(8));
    QVERIFY(WriteExamSettings(m_dir, QStringLiteral("5"), QStringLiteral("2700")));
    QStringList ids;
    QStringList chosen;
    {
        CStudentDlg paper;
        QVERIFY(QFile::exists(PendingPaper::FilePath(m_student)));
        for (int tick = 0; tick < 10; ++tick)
            paper.UpdateTime();
        Answer(paper, 0, QStringLiteral("B"));
        Answer(paper, 3, QStringLiteral("A"));
        // The last answer comes after the last tick, so the file must take it in without waiting
        // for another. Ten ticks and this one leave 2700 - 11 = 2689 seconds.
        paper.UpdateTime();
        Answer(paper, 1, QStringLiteral("C"));
        for (int i = 0; i < paper.PageCount(); ++i) {
            ids << paper.Page(i)->Id();
            chosen << paper.Page(i)->ChosenAnswer();
        }
        QCOMPARE(QFileInfo(PendingPaper::FilePath(m_student)).permissions()
                     & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }
    PaperInProgress kept;
    QVERIFY(PendingPaper::ReadInProgress(m_student, kept));
    QCOMPARE(kept.remainingSeconds, 2700 - 11);
    // Read() must refuse a paper that was never submitted, so that it cannot pass for a result.
    PaperResult submitted;
    QVERIFY(!PendingPaper::Read(m_student, submitted));

    CStudentDlg again;
    QCOMPARE(again.PageCount(), 5);
    QStringList idsAgain;
    QStringList chosenAgain;
    for (int i = 0; i < again.PageCount(); ++i) {
        idsAgain << again.Page(i)->Id();
        chosenAgain << again.Page(i)->ChosenAnswer();
    }
    QCOMPARE(idsAgain, ids);
    QCOMPARE(chosenAgain, chosen);
    QCOMPARE(chosen.mid(0, 2), (QStringList{"B", "C"}));
    QVERIFY(again.Page(1)->OptionBox(2)->isChecked());
    QCOMPARE(again.RemainingSeconds(), 2700 - 11);
    // A continued paper shows the kept time without the lag of a tick: 2689 seconds are 44分 49秒.
    QCOMPARE(again.RemainingLabelText(), QStringLiteral("剩余时间：44分 49秒"));
    again.SaveScoreToDb();
    QVERIFY(!QFile::exists(PendingPaper::FilePath(m_student)));
    QCOMPARE(TestDatabase::Count(QStringLiteral("tb_common_score")), 1);
}

// The kept question is unknown to the bank, so the whole kept state is dropped, its 30 seconds
// included, and a new paper starts with three pages and the full time.
void TestStudentPaper::keptPaperOfAnotherBankIsDrawnAnew()
{
    PaperInProgress kept;
    kept.idAndChosen = {{QStringLiteral("not-in-the-bank"), QStringLiteral("A")}};
    kept.remainingSeconds = 30;
    QVERIFY(PendingPaper::WriteInProgress(m_student, kept));
    // Must be registered before the constructor logs the warning; the test fails if the warning
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no longer has"));
    CStudentDlg paper;
    QCOMPARE(paper.PageCount(), 3);
    QCOMPARE(paper.RemainingSeconds(), 2700);
}

QTEST_MAIN(TestStudentPaper)
#include "tst_studentpaper.moc"
