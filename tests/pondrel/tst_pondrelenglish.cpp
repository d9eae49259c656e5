/*
 * Builds Pondrel's windows and message boxes with the English translation loaded and searches the
 * texts they show for Chinese characters. The questions are written in Chinese on purpose: the
 * collectors leave them out, and separate checks make sure they still appear untranslated.
 * initTestCase() prepares the database, the users and the translation file, and init() loads
 * English before every test but language(), which picks the language itself from a look file.
 * BoxRecorder stands in for the user, recording each message box and answering it.
 */
#include "tests/support/BoxRecorder.h"
#include "tests/pondrel/PondrelTestSupport.h"
#include "tests/support/TestWorkDir.h"

#include "common/QtTranslation.h"
#include "pondrel/BasePageDialog.h"
#include "pondrel/CStudentDlg.h"
#include "pondrel/CTeacherDlg.h"
#include "pondrel/DatabaseOperation.h"
#include "pondrel/MainWindow.h"
#include "pondrel/QuestionStore.h"
#include "pondrel/StartUp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace pondrel;

using namespace PondrelTestSupport;

namespace {

// Both users are stored with this address, and startBoxes() passes the same one, so that only the
// name is wrong there.
const QString Mac = QStringLiteral("aa:bb:cc:00:11:22");

bool HasChinese(const QString &text)
{
    // Besides Han characters this covers CJK punctuation and full-width forms, so a leftover "？"
    // or "：" is found even in a text without any Han character.
    static const QRegularExpression chinese(QStringLiteral("[\\p{Han}\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}]"));
    return chinese.match(text).hasMatch();
}

bool InQuestionPage(const QWidget *widget)
{
    // The walk starts at the widget itself, so the page counts as well as everything nested in it.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<const BasePageDialog *>(w))
            return true;
    }
    return false;
}

// The window's own texts: title, labels, buttons, tool tips and table headers; the questions'
// texts (pages and table cells) are data and left out.
QStringList OwnTexts(const QWidget *window)
{
    // findChildren() does not return the window itself, so its title is added here. Hidden
    // children are included, which means pages not currently shown are searched too.
    QStringList texts{window->windowTitle()};
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        if (InQuestionPage(widget))
            continue;
        texts << widget->toolTip() << widget->windowTitle();
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        if (const auto *table = qobject_cast<const QTableWidget *>(widget)) {
            // Only the headers are read, since the cells hold question data. A column without a
            // header item has a null pointer and gives an empty text.
            for (int column = 0; column < table->columnCount(); ++column)
                texts << (table->horizontalHeaderItem(column) ? table->horizontalHeaderItem(column)->text() : QString());
        }
    }
    return texts;
}

QStringList ChineseTexts(const QStringList &texts)
{
    QStringList found;
    for (const QString &text : texts) {
        if (HasChinese(text))
            found << text;
    }
    return found;
}

QStringList BoxTexts(const BoxRecorder &boxes)
{
    QStringList texts;
    for (const MessageBoxRequest &box : boxes.Boxes())
        texts << box.title << box.text << box.buttonTexts.values();
    return texts;
}

} // namespace

// Pondrel in English: the look of "ResultRecord/bkCount.dat" chooses the language, and the
// windows and boxes of the program then speak English; the questions stay as written.
class TestPondrelEnglish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void language_data();
    void language();
    void teacherWindow();
    void studentWindow();
    void startBoxes();

private:
    static void ArmUser(MainWindow &window, const QString &userId);

    TestWorkDir m_dir;
    // Owned here so that it outlives init(): a QTranslator removes itself from the application
    // when destroyed, and the texts would fall back to Chinese.
    std::unique_ptr<QTranslator> m_english;
    QString m_teacher;
    QString m_student;
};

void TestPondrelEnglish::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
    m_teacher = AddUser(QStringLiteral("t1"), QStringLiteral("teacher"), 1, QStringLiteral("c1"), true, Mac);
    m_student = AddUser(QStringLiteral("s1"), QStringLiteral("alice"), 2, QStringLiteral("c1"), true, Mac);
    QVERIFY(!m_teacher.isEmpty() && !m_student.isEmpty());
    QList<QuestionRecord> questions = Questions(3);
    // Chinese titles and options make a question text that slips into the collected window texts
    // fail the test.
    for (QuestionRecord &question : questions) {
        question.title = QStringLiteral("哪一项是正确的？") + question.id;
        question.content = QStringLiteral("甲;乙;丙;丁");
    }
    QVERIFY(DatabaseOperation::GetInstance()->ReplaceExamLib(QStringLiteral("t"), questions));
    // QFile::copy() creates no directories, so the target directory has to exist first.
    QVERIFY(QDir().mkpath(QStringLiteral("Resource")));
    QVERIFY(QFile::copy(QStringLiteral(BREVIK_TRANSLATION_DIR "/pondrel_EN_US.qm"), EnglishFilePath()));
}

void TestPondrelEnglish::init()
{
    QuestionStore::GetInstance()->Clear();
    // The language test chooses its own; the others run in English.
    m_english = std::make_unique<QTranslator>();
    // For language() the new translator stays empty, and replacing the old one has already taken
    // its English texts out of the application.
    if (QTest::currentTestFunction() != QLatin1String("language"))
        QVERIFY(LoadLanguage(5, *m_english));
}

// The database session and the window have to name the same user, and both must be set before
// InitByAccountType().
void TestPondrelEnglish::ArmUser(MainWindow &window, const QString &userId)
{
    SetSessionUser(userId);
    window.SetUser(userId, QStringLiteral("user"));
}

void TestPondrelEnglish::language_data()
{
    QTest::addColumn<QByteArray>("lookFile");
    QTest::addColumn<bool>("translationPresent");
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("loaded");

    QTest::newRow("look 5") << QByteArray("5\n") << true << true << true;
    // The index may exceed the number of looks: 17 selects English just as 5 does.
    QTest::newRow("look 5 of a later round") << QByteArray("17\n") << true << true << true;
    // For other, negative or unreadable values the program stays Chinese, which counts as loaded
    // because its source texts need no file.
    QTest::newRow("look 4") << QByteArray("4\n") << true << false << true;
    QTest::newRow("negative index") << QByteArray("-1\n") << true << false << true;
    QTest::newRow("not a number") << QByteArray("five\n") << true << false << true;
    QTest::newRow("no look file") << QByteArray() << true << false << true;
    // The one case that reports failure: English is chosen but its file is missing, so the texts
    // stay Chinese.
    QTest::newRow("English without its file") << QByteArray("5\n") << false << false << false;
}

void TestPondrelEnglish::language()
{
    QFETCH(QByteArray, lookFile);
    QFETCH(bool, translationPresent);
    QFETCH(bool, english);
    QFETCH(bool, loaded);

    const QString lookPath = QStringLiteral("ResultRecord/bkCount.dat");
    // The rows share one directory, so the file of the row before is removed; an empty lookFile
    // then means that none exists.
    QFile::remove(lookPath);
    if (!lookFile.isEmpty())
        QVERIFY(m_dir.writeFile(lookPath, lookFile));
    const QString aside = EnglishFilePath() + QStringLiteral(".aside");
    if (!translationPresent)
        QVERIFY(QFile::rename(EnglishFilePath(), aside));
    // A local translator leaves the application when the row ends, so the next row starts without
    // English.
    QTranslator translator;
    const bool result = LoadLanguage(LookIndex(), translator);
    // The file is put back before the comparisons, because a failing QCOMPARE returns at once and
    // would leave the later tests without their translation.
    if (!translationPresent)
        QVERIFY(QFile::rename(aside, EnglishFilePath()));
    QCOMPARE(result, loaded);
    // translate() returns the source text when no translation is found, so the Chinese wording
    // means that English is not active.
    QCOMPARE(QCoreApplication::translate("pondrel::MainWindow", "退出程序"),
             english ? QStringLiteral("Quit") : QStringLiteral("退出程序"));
    // Qt's own texts follow: none for English, Debian's Chinese ones otherwise.
    const QString qtChinese = QFile::exists(QtTranslation::FilePath(QStringLiteral("zh_CN"))) ? QStringLiteral("zh_CN") : QString();
    // On a system without Qt's Chinese file the expected locale is empty in both cases.
    QCOMPARE(QtTranslation::CurrentLocale(), english ? QString() : qtChinese);
}

void TestPondrelEnglish::teacherWindow()
{
    MainWindow window;
    ArmUser(window, m_teacher);
    QVERIFY(window.InitByAccountType());
    window.show();
    CTeacherDlg *view = window.TeacherView();
    QVERIFY(view);
    // The title shows the plain id t1, although the window was given the stored, ciphered one.
    QCOMPARE(window.windowTitle(), QStringLiteral("Exam System - Teacher [ID-t1]"));
    QStringList texts = OwnTexts(&window);
    QStringList pageTitles{view->PageLabelText()};
    // The first page's label is already in the list, so two steps complete the three pages.
    for (int page = 1; page < 3; ++page) {
        view->NextPage();
        pageTitles << view->PageLabelText();
    }
    QCOMPARE(pageTitles, (QStringList{"Question bank", "Scores", "Answers"}));
    // Cancel is the answer to every box, so the question about quitting does not end the program
    // and the window can be searched again.
    BoxRecorder boxes([](const MessageBoxRequest &) { return QMessageBox::Cancel; });
    // A faulty question file is named in English; the bank stays.
    QVERIFY(m_dir.writeFile(QuestionStore::QuestionFilePath(), "{\"Question\": [{\"id\": \"Q1\"}]}"));
    // The entry written above has an id but no title, which gives the first of the two boxes;
    // SysQuitExtr() gives the second.
    view->ReloadExamLib();
    view->SysQuitExtr();
    texts << OwnTexts(&window) << BoxTexts(boxes);
    QCOMPARE(boxes.Boxes().size(), 2);
    QCOMPARE(boxes.Texts().first(),
             QStringLiteral("The question file is faulty; the question bank is unchanged:\n"
                            "Entry 1 (question ID \"Q1\"): the question text is missing"));
    QCOMPARE(boxes.Texts().last(), QStringLiteral("The program will end. Quit now?"));
    QVERIFY2(ChineseTexts(texts).isEmpty(), qPrintable(ChineseTexts(texts).join(QLatin1Char('\n'))));
    // The questions are data: the table shows them as written.
    QCOMPARE(view->QuestionTable()->item(0, 1)->text(), QStringLiteral("哪一项是正确的？T1"));
}

void TestPondrelEnglish::studentWindow()
{
    MainWindow window;
    ArmUser(window, m_student);
    QStringList startTexts;
    // InitByAccountType() blocks in the modal start dialog, so the timer must be set beforehand;
    // it fires inside the dialog's event loop, reads its texts and accepts it.
    QTimer::singleShot(0, [&startTexts] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        startTexts = OwnTexts(dialog);
        dialog->accept();
    });
    QVERIFY(window.InitByAccountType());
    // A QVERIFY that fails in the lambda leaves only the lambda, so this check also catches a
    // start dialog that was never read.
    QVERIFY(startTexts.contains(QStringLiteral("Start exam")));
    CStudentDlg *paper = window.StudentView();
    QVERIFY(paper);
    // Moves from question 1 to question 2, which the page label below has to show.
    paper->NextPage();
    paper->UpdateTime();
    QStringList texts = startTexts + OwnTexts(&window);
    QVERIFY(texts.contains(QStringLiteral("- Question 2 of 3 -")));
    QVERIFY(paper->RemainingLabelText().startsWith(QStringLiteral("Time left: ")));
    BoxRecorder boxes([](const MessageBoxRequest &) { return QMessageBox::Cancel; });
    // Cancel leaves the paper unsubmitted, so the close event that follows has to ask the same
    // question again; two equal texts are expected.
    paper->SaveScoreToDb();
    QCloseEvent close;
    QApplication::sendEvent(&window, &close);
    texts << BoxTexts(boxes);
    QCOMPARE(boxes.Texts(), (QStringList{"The paper will be submitted. Submit it now?",
                                         "The paper will be submitted. Submit it now?"}));
    QVERIFY2(ChineseTexts(texts).isEmpty(), qPrintable(ChineseTexts(texts).join(QLatin1Char('\n'))));
    // The page shows its question as written.
    QVERIFY(HasChinese(paper->Page(0)->OptionBox(0)->text()));
}

void TestPondrelEnglish::startBoxes()
{
    BoxRecorder boxes;
    QString userId;
    QString userName;
    QVERIFY(!ParseStartArgument({}, userId, userName));
    // The stored name is alice, while the id and the address fit, so the name alone makes the
    // check fail.
    QVERIFY(!CheckHandOffUser(m_student, QStringLiteral("mallory"), Mac));
    // Type 0 has neither a teacher nor a student view, so the window refuses this account even
    // though its row exists.
    const QString admin = AddUser(QStringLiteral("a1"), QStringLiteral("admin"), 0);
    MainWindow window;
    ArmUser(window, admin);
    QVERIFY(!window.InitByAccountType());
    // One box for each refusal: the missing start argument, the wrong name and the account type.
    QCOMPARE(boxes.Boxes().size(), 3);
    QCOMPARE(boxes.Boxes().first().title, QStringLiteral("Exam System"));
    QCOMPARE(boxes.Texts().last(), QStringLiteral("Account type 0 or ID a1 is not valid. The program ends."));
    QVERIFY2(ChineseTexts(BoxTexts(boxes)).isEmpty(), qPrintable(ChineseTexts(BoxTexts(boxes)).join('\n')));
}

QTEST_MAIN(TestPondrelEnglish)
#include "tst_pondrelenglish.moc"
