/*
 * Feeds a UnattendedScript by appending bytes to a file named program in a temporary directory,
 * then checks the widgets and the report text. init builds a fresh window, report stream and
 * script for each test, and the script comes last because it is handed the stream. The buttons and
 * the menu action log their names in m_clicked, so tests can compare the order of clicks as well
 * as the clicks themselves. Tests append lines and spin the event loop until the expected state
 * appears, except showsWidgetText, which calls Poll directly.
 */
#include "common/widgets/DialogSeam.h"
#include "common/widgets/MessageBoxSeam.h"
#include "common/widgets/UnattendedScript.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The script driver against real widgets: a window with buttons, a menu action, a table and
// buttons that ask a message box, an input dialog and a modal dialog.
class TestUnattendedScript : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clicks_data();
    void clicks();
    void answersBoxes();
    void answersDialogs();
    void showsWidgetText();
    void fills_data();
    void fills();
    void followsLinesInsideModalDialog();
    void waitsForWholeLines();

private:
    // Writes the bytes exactly as given and adds no line end, so a test can leave a line half
    // written.
    void Append(const QByteArray &text) const;
    QPushButton *AddButton(const QString &name, const QString &text);

    QTemporaryDir m_dir;
    // Backing string of m_report. It is declared before the stream so that it also outlives it on
    // destruction.
    QString m_reportText;
    std::unique_ptr<QTextStream> m_report;
    std::unique_ptr<QMainWindow> m_window;
    std::unique_ptr<QWidget> m_hidden;
    std::unique_ptr<UnattendedScript> m_script;
    // Names in the order their signals fired. The lambdas in init and AddButton are its only
    // writers.
    QStringList m_clicked;
};

void TestUnattendedScript::init()
{
    QVERIFY(m_dir.isValid());
    // The directory is shared by all tests, so lines left by the previous one have to go. The
    // result is ignored because the first test has no such file. Tests append only after init, so
    // the script is constructed while the file does not exist.
    QFile::remove(m_dir.filePath(QStringLiteral("program")));
    m_clicked.clear();
    m_reportText.clear();
    m_report = std::make_unique<QTextStream>(&m_reportText);
    m_window = std::make_unique<QMainWindow>();
    auto *central = new QWidget;
    new QVBoxLayout(central);
    m_window->setCentralWidget(central);
    // AddButton reaches for the central widget's layout, so both must be in place by now.
    AddButton(QStringLiteral("startBtn"), QStringLiteral("开始"));
    AddButton(QStringLiteral("saveBtn"), QStringLiteral("&Save"));
    AddButton(QStringLiteral("offBtn"), QStringLiteral("Off"))->setEnabled(false);
    // An explicit hide survives the later show() of the window, so this button stays invisible
    // while its siblings appear.
    AddButton(QStringLiteral("hiddenBtn"), QStringLiteral("Hidden"))->setVisible(false);
    QAction *action = m_window->menuBar()->addMenu(QStringLiteral("系统"))->addAction(QStringLiteral("系统自检"));
    action->setObjectName(QStringLiteral("m_pSystemCheckAction"));
    connect(action, &QAction::triggered, this, [this]() { m_clicked.append(QStringLiteral("action")); });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // A window that is not shown: its buttons are out of the script's reach.
    m_hidden = std::make_unique<QWidget>();
    auto *other = new QPushButton(QStringLiteral("Other"), m_hidden.get());
    other->setObjectName(QStringLiteral("otherBtn"));
    // Connected although no click is expected: a wrong click would turn up in m_clicked and fail
    // the comparison.
    connect(other, &QPushButton::clicked, this, [this]() { m_clicked.append(QStringLiteral("otherBtn")); });

    m_script = std::make_unique<UnattendedScript>(m_dir.filePath(QStringLiteral("program")), *m_report);
}

void TestUnattendedScript::cleanup()
{
    // The script was given a reference to the stream, so it goes first and the stream last.
    m_script.reset();
    m_hidden.reset();
    m_window.reset();
    m_report.reset();
}

// Adding the button to the layout makes the central widget its owner. The returned pointer is only
// for further setup, such as disabling it. The name is captured by value, since the lambda
// outlives this call.
QPushButton *TestUnattendedScript::AddButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    m_window->centralWidget()->layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, name]() { m_clicked.append(name); });
    return button;
}

void TestUnattendedScript::Append(const QByteArray &text) const
{
    QFile file(m_dir.filePath(QStringLiteral("program")));
    // A failed check returns from this helper only; the calling test is marked failed but runs on.
    // The file is closed on return, so the bytes are written out before the event loop runs again.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    QCOMPARE(file.write(text), text.size());
}

// Each row gives a script line, the names it should log and its report line. A null report skips
// that check.
void TestUnattendedScript::clicks_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("clicked");
    QTest::addColumn<QString>("reported");

    QTest::newRow("object name") << "startBtn" << QStringList{"startBtn"} << "script: clicked startBtn";
    QTest::newRow("text") << "开始" << QStringList{"startBtn"} << "script: clicked 开始";
    QTest::newRow("text without its shortcut mark") << "Save" << QStringList{"saveBtn"} << "script: clicked Save";
    QTest::newRow("action by text") << "系统自检" << QStringList{"action"} << "script: triggered 系统自检";
    QTest::newRow("action by object name") << "m_pSystemCheckAction" << QStringList{"action"}
                                           << "script: triggered m_pSystemCheckAction";
    // A disabled button is found but not clicked, while a hidden one is reported as if it did not
    // exist.
    QTest::newRow("disabled button") << "offBtn" << QStringList() << "script: offBtn is disabled";
    QTest::newRow("hidden button") << "hiddenBtn" << QStringList() << "script: nothing named hiddenBtn";
    QTest::newRow("window not shown") << "otherBtn" << QStringList() << "script: nothing named otherBtn";
    QTest::newRow("unknown name") << "noSuchBtn" << QStringList() << "script: nothing named noSuchBtn";
    // With the line end that clicks() adds, this becomes a comment line followed by an empty one.
    QTest::newRow("comment and empty line") << "# startBtn\n" << QStringList() << QString();
}

void TestUnattendedScript::clicks()
{
    QFETCH(QString, line);
    QFETCH(QStringList, clicked);
    QFETCH(QString, reported);

    // The trailing saveBtn marks that the line under test has been passed. Without it, rows
    // expecting no click would succeed before the script had read anything. For offBtn the
    // expected list is just saveBtn; for Save it is saveBtn twice.
    Append(line.toUtf8() + "\nsaveBtn\n");
    QTRY_COMPARE(m_clicked, clicked + QStringList{"saveBtn"});
    if (!reported.isEmpty())
        QVERIFY2(m_reportText.contains(reported + "\n"), qPrintable(m_reportText));

    // Each line runs once.
    QTest::qWait(3 * UnattendedScript::PollMs);
    // A line run again during the three poll intervals would add a name here.
    QCOMPARE(m_clicked, clicked + QStringList{"saveBtn"});
}

// The password and user columns hold the state after the line has run. admin is the box's first
// item and so its initial choice, which a refused fill must leave alone. The value is all that
// follows the equals sign, blanks included.
void TestUnattendedScript::fills_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("reported");

    QTest::newRow("line edit") << "+pwdEdit=s3cret word" << "s3cret word" << "admin" << "script: filled pwdEdit";
    QTest::newRow("combo box item") << "+userBox=teacher" << QString() << "teacher" << "script: filled userBox";
    QTest::newRow("item the box lacks") << "+userBox=nobody" << QString() << "admin" << "script: cannot fill userBox";
    QTest::newRow("disabled line edit") << "+offEdit=x" << QString() << "admin" << "script: cannot fill offEdit";
    QTest::newRow("unknown name") << "+noSuchEdit=x" << QString() << "admin" << "script: cannot fill noSuchEdit";
}

void TestUnattendedScript::fills()
{
    QFETCH(QString, line);
    QFETCH(QString, password);
    QFETCH(QString, user);
    QFETCH(QString, reported);

    auto *secret = new QLineEdit;
    secret->setObjectName(QStringLiteral("pwdEdit"));
    secret->setEchoMode(QLineEdit::Password);
    auto *off = new QLineEdit;
    off->setObjectName(QStringLiteral("offEdit"));
    off->setEnabled(false);
    auto *box = new QComboBox;
    box->setObjectName(QStringLiteral("userBox"));
    box->addItems({QStringLiteral("admin"), QStringLiteral("teacher")});
    // The window is already visible, so the layout shows the added widgets once the event loop
    // runs, and it hands their ownership to the central widget.
    for (QWidget *widget : QList<QWidget *>{secret, off, box})
        m_window->centralWidget()->layout()->addWidget(widget);

    Append(line.toUtf8() + "\n");
    QTRY_VERIFY2(m_reportText.contains(reported + "\n"), qPrintable(m_reportText));
    // Rows that leave the password alone pass a null string, which compares equal to the empty
    // text.
    QCOMPARE(secret->text(), password);
    QCOMPARE(box->currentText(), user);
    QVERIFY(off->text().isEmpty());
    // What is typed is never reported.
    QVERIFY2(!m_reportText.contains(QStringLiteral("s3cret")), qPrintable(m_reportText));
}

void TestUnattendedScript::answersBoxes()
{
    // Captured by reference, so the clicks must be over before this function returns; waiting for
    // four answers sees to that.
    QList<QMessageBox::StandardButton> answers;
    connect(m_window->findChild<QPushButton *>("startBtn"), &QPushButton::clicked, this, [&answers]() {
        // Ok is relabelled, so its text and its name differ and the script can be tried with
        // either.
        answers.append(MessageBoxSeam::Question(nullptr, QStringLiteral("提示"), QStringLiteral("确认交卷？"),
                                                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
                                                {{QMessageBox::Ok, QStringLiteral("确定")}}));
    });

    // By the button's text, by its name, none (the default), then a button the box lacks.
    Append("!确定\nstartBtn\n!Ok\nstartBtn\nstartBtn\n!Retry\nstartBtn\n");
    QTRY_COMPARE(answers.size(), 4);
    QCOMPARE(answers, (QList<QMessageBox::StandardButton>{QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Cancel,
                                                          QMessageBox::Cancel}));
    QVERIFY2(m_reportText.contains("script: message box 提示 | 确认交卷？ answered 确定\n"), qPrintable(m_reportText));
    QVERIFY2(m_reportText.contains("script: message box 提示 has no button Retry\n"), qPrintable(m_reportText));
}

// An answer line serves one dialog: the first saveBtn takes the text, the second finds none left
// and is cancelled.
void TestUnattendedScript::answersDialogs()
{
    QStringList texts;
    connect(m_window->findChild<QPushButton *>("saveBtn"), &QPushButton::clicked, this, [&texts]() {
        bool ok = false;
        const QString text = DialogSeam::GetText(nullptr, QStringLiteral("输入存档名"), QStringLiteral("名称"), &ok);
        texts.append(ok ? text : QStringLiteral("<cancelled>"));
    });

    Append("=road archive\nsaveBtn\nsaveBtn\n");
    QTRY_COMPARE(texts.size(), 2);
    QCOMPARE(texts, (QStringList{"road archive", "<cancelled>"}));
    QVERIFY(m_reportText.contains("script: dialog 输入存档名 answered road archive\n"));
    QVERIFY(m_reportText.contains("script: dialog 输入存档名 cancelled\n"));

    // The desktop is never asked to open anything.
    DialogSeam::OpenUrl(QUrl(QStringLiteral("file:///tmp")));
    // The call needs no event loop: its report line is there as soon as it returns.
    QVERIFY(m_reportText.contains("script: not opened file:///tmp\n"));
}

void TestUnattendedScript::showsWidgetText()
{
    auto *table = new QTableWidget(2, 2);
    table->setObjectName(QStringLiteral("alarmTable"));
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("10003")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("IP 地址冲突")));
    table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("10002")));
    table->setItem(1, 1, new QTableWidgetItem(QStringLiteral("网关不可达")));
    // A hidden table can still be queried, unlike a hidden button, which cannot be clicked.
    table->setVisible(false);
    m_window->centralWidget()->layout()->addWidget(table);

    Append("?alarmTable\n?startBtn\n?noSuchView\n");
    // One call handles all the lines waiting in the file.
    m_script->Poll();
    // The first section keeps what follows the opening "script: following", the second drops the
    // rest of that line. From "script: following X\nA" this leaves "A", so the answers are
    // compared in full and in order.
    QCOMPARE(m_reportText.section(QStringLiteral("script: following"), 1).section(QLatin1Char('\n'), 1),
             QString::fromUtf8("script: alarmTable: 10003 | IP 地址冲突\n"
                               "script: alarmTable: 10002 | 网关不可达\n"
                               "script: end of alarmTable\n"
                               "script: startBtn: 开始\n"
                               "script: end of startBtn\n"
                               "script: nothing named noSuchView\n"));
}

void TestUnattendedScript::followsLinesInsideModalDialog()
{
    // Neither Accepted (1) nor Rejected (0), so a dialog that never finished is noticed.
    int result = -1;
    connect(m_window->findChild<QPushButton *>("startBtn"), &QPushButton::clicked, this, [this, &result]() {
        QDialog dialog(m_window.get());
        // Not made by AddButton, so clicking it leaves no entry in m_clicked. startBtn is logged
        // before exec() blocks because AddButton connected its slot first.
        auto *accept = new QPushButton(QStringLiteral("开始考试"), &dialog);
        connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
        result = dialog.exec();
    });

    // The dialog's own event loop follows the lines written while it is open.
    Append("startBtn\n");
    // Fires while the click on startBtn is still waiting in exec(), so the script must take new
    // lines before the earlier one has returned.
    QTimer::singleShot(3 * UnattendedScript::PollMs, this, [this]() { Append("开始考试\nsaveBtn\n"); });
    QTRY_COMPARE_WITH_TIMEOUT(m_clicked, (QStringList{"startBtn", "saveBtn"}), 5000);
    // The wait above sits outside the nested loop, so it can see its condition hold only after
    // exec() has returned and result is set.
    QCOMPARE(result, int(QDialog::Accepted));
}

void TestUnattendedScript::waitsForWholeLines()
{
    Append("start");
    QTest::qWait(3 * UnattendedScript::PollMs);
    QVERIFY(m_clicked.isEmpty());
    // Completes the first name, with a carriage return that must not count as part of it, and
    // starts another that has to be kept until its own line end arrives.
    Append("Btn\r\nsave");
    QTRY_COMPARE(m_clicked, QStringList{"startBtn"});
    QTest::qWait(3 * UnattendedScript::PollMs);
    QCOMPARE(m_clicked, QStringList{"startBtn"});
    Append("Btn\n");
    QTRY_COMPARE(m_clicked, (QStringList{"startBtn", "saveBtn"}));
}

QTEST_MAIN(TestUnattendedScript)
#include "tst_unattendedscript.moc"
