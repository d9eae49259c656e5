/*
 * Tests what happens before the main window opens: the stored look index, the user handed over on
 * the command line, the log file and the translations. All tests share one work directory and the
 * database made in initTestCase, and the log tests write to one file name built from the current
 * date. They therefore depend on order and clean up after themselves: each sets "LOGMode/Flag",
 * calls InitLog, logs, then takes the message handler out again before reading the file. Tests
 * that come with a table of rows get one fresh call for each row.
 */
#include "tessaran/archive/ArchiveLog.h"
#include "tessaran/data/DataLog.h"
#include "tessaran/model/ModelLog.h"
#include "tessaran/scene/SceneLog.h"
#include "common/PeerText.h"
#include "tessaran/shell/AppTranslator.h"
#include "common/QtTranslation.h"
#include "tessaran/shell/ShellLog.h"
#include "tests/support/BoxRecorder.h"
#include "tests/shell/ShellTestSupport.h"
#include "tessaran/shell/StartUp.h"
#include "tests/support/TestWorkDir.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLoggingCategory>
#include <QPushButton>
#include <QThread>
#include <QtTest>

using namespace tessaran;

using namespace ShellTestSupport;

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order declared, with initTestCase first, and a slot ending
    // in _data supplies the rows for the slot it is named after. logFileKeepsWholeLines counts its
    // lines exactly, while the log tests after it only search for their own texts, so keep it
    // ahead of them.
    void initTestCase();
    void lookIndex_data();
    void lookIndex();
    void lookIndexWriteMode();
    void parseStartArgument_data();
    void parseStartArgument();
    void handOffUser_data();
    void handOffUser();
    void logLine_data();
    void logLine();
    void logFileKeepsWholeLines();
    void libraryDiagnosticsFollowTheLogFlag();
    void logCutsLongTexts();
    void logRotatesAtItsLimit();
    void translator();
    void qtTextsFollowTheLanguage();

private:
    TestWorkDir m_dir;
    // Serves as the workstation's address in handOffUser_data, in upper case so that the
    // lower-case row there shows that case does not matter.
    QString m_mac = QStringLiteral("AA:BB:CC:DD:EE:01");
};

void TestStartUp::initTestCase()
{
    // A failure here makes Qt Test skip the remaining tests, which all need the directory or could
    // not be told apart from a broken setup.
    QVERIFY(m_dir.isValid());
    QVERIFY(PrepareDatabase(m_dir));
}

void TestStartUp::lookIndex_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");

    // A missing file and an empty one both read as 0. Other numbers come back unchanged, even -1
    // or 6; it is TranslationCode that turns 5 and 11 into English and the other values here into
    // Chinese.
    QTest::newRow("missing") << false << QByteArray() << 0 << "ZH_CN";
    QTest::newRow("empty") << true << QByteArray() << 0 << "ZH_CN";
    QTest::newRow("5") << true << QByteArray("5\n") << 5 << "EN_US";
    QTest::newRow("11") << true << QByteArray("11\n") << 11 << "EN_US";
    QTest::newRow("6") << true << QByteArray("6") << 6 << "ZH_CN";
    QTest::newRow("-1") << true << QByteArray("-1\n") << -1 << "ZH_CN";
    QTest::newRow("not a number") << true << QByteArray("five\n5\n") << 0 << "ZH_CN";
    // Only line one counts: "2\n5\n" gives 2 and so Chinese, where reading on to the 5 would give
    // English.
    QTest::newRow("only the first line") << true << QByteArray("2\n5\n") << 2 << "ZH_CN";
}

void TestStartUp::lookIndex()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(int, index);
    QFETCH(QString, code);

    // Each row starts without the file, so one with present set to false cannot read what an
    // earlier row left.
    QFile::remove(QStringLiteral("ResultRecord/bkCount.dat"));
    if (present)
        QVERIFY(m_dir.writeFile(QStringLiteral("ResultRecord/bkCount.dat"), content));
    // With 1 as first argument the file is read. The 99 is a value no row expects, so a call that
    // merely handed its second argument back would fail.
    QCOMPARE(BackgroundIndexFile(1, 99), index);
    QCOMPARE(TranslationCode(index), code);
}

void TestStartUp::lookIndexWriteMode()
{
    // The old content is longer than the new on purpose: writing 17 without truncating would leave
    // "17\n456\n". The bare relative paths below have to reach the file written through m_dir, so
    // the test depends on the current directory.
    QVERIFY(m_dir.writeFile(QStringLiteral("ResultRecord/bkCount.dat"), "123456\n"));
    QCOMPARE(BackgroundIndexFile(0, 17), 17);
    QFile file(QStringLiteral("ResultRecord/bkCount.dat"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("17\n"));
    // Reading back must give the stored 17 and not the 0 passed in.
    QCOMPARE(BackgroundIndexFile(1, 0), 17);
}

// The argument is cut at each hyphen: the first part is the name, the second the id, and the
// trailing parts may be empty. "alice-3f9a0c--" has four parts and passes; "alice-3f9a0c" has two
// and is refused. A hyphen in the name adds a part, so "jean-luc-5e--" yields the name "jean" and
// the id "luc".
void TestStartUp::parseStartArgument_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("box");

    QTest::newRow("Harlowen's form") << QStringList{"/opt/tessaran", "alice-3f9a0c--"} << true << "3f9a0c" << "alice" << "";
    QTest::newRow("all four fields") << QStringList{"tessaran", "bob-77ab-x-y"} << true << "77ab" << "bob" << "";
    QTest::newRow("last argument counts") << QStringList{"tessaran", "a-1--", "carol-99--"} << true << "99" << "carol" << "";
    QTest::newRow("name with a hyphen shifts the parts") << QStringList{"tessaran", "jean-luc-5e--"} << true << "luc" << "jean" << "";
    QTest::newRow("two parts") << QStringList{"tessaran", "alice-3f9a0c"} << false << "" << ""
                               << QString::fromUtf8("警告：系统平台未登录，缺少用户信息！程序返回");
    // The program path is then the last argument and is parsed like a hand-off; it has a single
    // part, so it is refused with the same text as a short one. An empty list has a text of its
    // own.
    QTest::newRow("no hand-off") << QStringList{"/usr/bin/tessaran"} << false << "" << ""
                                 << QString::fromUtf8("警告：系统平台未登录，缺少用户信息！程序返回");
    QTest::newRow("empty name") << QStringList{"tessaran", "-3f9a0c--"} << false << "" << ""
                                << QString::fromUtf8("警告：用户名或用户Id为空！程序返回");
    QTest::newRow("empty id") << QStringList{"tessaran", "alice---"} << false << "" << ""
                              << QString::fromUtf8("警告：用户名或用户Id为空！程序返回");
    QTest::newRow("no arguments") << QStringList{} << false << "" << ""
                                  << QString::fromUtf8("警告：系统平台未登陆,未接收到用户信息！程序返回");
}

void TestStartUp::parseStartArgument()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);
    QFETCH(QString, userId);
    QFETCH(QString, userName);
    QFETCH(QString, box);

    // Has to exist before the call so that a box opened by ParseStartArgument is recorded.
    BoxRecorder boxes;
    QString id;
    QString name;
    QCOMPARE(ParseStartArgument(arguments, &id, &name), accepted);
    if (accepted) {
        QCOMPARE(id, userId);
        QCOMPARE(name, userName);
        QVERIFY(boxes.Boxes().isEmpty());
        return;
    }
    // Comparing the whole list also proves that exactly one box appeared. The id and name are not
    // looked at after a refusal.
    QCOMPARE(boxes.Texts(), QStringList{box});
    QCOMPARE(boxes.Boxes().first().title, QString::fromUtf8("VelmoraQuillmarsh-系统调试"));
    QCOMPARE(boxes.Boxes().first().buttons, QMessageBox::StandardButtons(QMessageBox::Close));
}

void TestStartUp::handOffUser_data()
{
    QTest::addColumn<QString>("plainId");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("storedMac");
    QTest::addColumn<QString>("handedName");
    QTest::addColumn<QString>("workstationMac");
    QTest::addColumn<bool>("accepted");

    // A user is accepted only if online, with the stored name equal to the one handed over and the
    // stored address equal to the workstation's apart from case. Each refused row breaks one of
    // these, and each has its own id and name because the test removes no user between rows.
    QTest::newRow("online here") << "s01" << "alice" << true << m_mac << "alice" << m_mac << true;
    QTest::newRow("address case differs") << "s02" << "bob" << true << "aa:bb:cc:dd:ee:01" << "bob" << m_mac << true;
    QTest::newRow("offline") << "s03" << "carol" << false << m_mac << "carol" << m_mac << false;
    QTest::newRow("online elsewhere") << "s04" << "dave" << true << "11:22:33:44:55:66" << "dave" << m_mac << false;
    QTest::newRow("never logged in") << "s05" << "erin" << true << "" << "erin" << m_mac << false;
    QTest::newRow("other name") << "s06" << "frank" << true << m_mac << "mallory" << m_mac << false;
    // Both addresses are empty here and would compare equal, yet the user must be refused: no
    // address is not a match.
    QTest::newRow("workstation without address") << "s07" << "gina" << true << "" << "gina" << "" << false;
}

void TestStartUp::handOffUser()
{
    QFETCH(QString, plainId);
    QFETCH(QString, storedName);
    QFETCH(bool, online);
    QFETCH(QString, storedMac);
    QFETCH(QString, handedName);
    QFETCH(QString, workstationMac);
    QFETCH(bool, accepted);

    // AddUser returns the id as the database holds it, which is the form CheckHandOffUser expects.
    const QString storedId = AddUser(plainId, storedName, 2, online, storedMac);
    QVERIFY(!storedId.isEmpty());
    QCOMPARE(CheckHandOffUser(storedId, handedName, workstationMac), accepted);
    // The plain id is never a stored id.
    QVERIFY(!CheckHandOffUser(plainId, handedName, workstationMac));
}

void TestStartUp::logLine_data()
{
    // The type travels as int, which Qt Test can store in a column as it is, and logLine casts it
    // back.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("expected");

    // "Critical:" is followed by one blank and the other labels by two; the pattern in
    // logFileKeepsWholeLines expects the same. Info has no label of its own and is written as
    // Debug. The line ending is not part of LogLine's result.
    QTest::newRow("debug") << int(QtDebugMsg) << "Debug:  F:(main.cpp) L:(42) \t(2024-05-06 07:08:09) \thello";
    QTest::newRow("warning") << int(QtWarningMsg) << "Warning:  F:(main.cpp) L:(42) \t(2024-05-06 07:08:09) \thello";
    QTest::newRow("critical") << int(QtCriticalMsg) << "Critical: F:(main.cpp) L:(42) \t(2024-05-06 07:08:09) \thello";
    QTest::newRow("fatal") << int(QtFatalMsg) << "Fatal:  F:(main.cpp) L:(42) \t(2024-05-06 07:08:09) \thello";
    QTest::newRow("info as debug") << int(QtInfoMsg) << "Debug:  F:(main.cpp) L:(42) \t(2024-05-06 07:08:09) \thello";
}

void TestStartUp::logLine()
{
    QFETCH(int, type);
    QFETCH(QString, expected);
    QCOMPARE(LogLine(static_cast<QtMsgType>(type), "main.cpp", 42, "2024-05-06 07:08:09", "hello"), expected);
}

void TestStartUp::logFileKeepsWholeLines()
{
    const QString logName = m_dir.filePath("logs/") + QDate::currentDate().toString("yyyy-MM-dd") + "-log.bin";
    QVERIFY(QDir().mkpath(m_dir.filePath("logs")));
    SetModConfig("LOGMode/Flag", true);
    InitLog(m_dir.filePath("logs/"));

    constexpr int Lines = 400;
    // Two threads log at the same time to show that their lines do not run into each other. Lines
    // needs no capture, being a compile-time constant.
    QThread *worker = QThread::create([] {
        for (int i = 0; i < Lines; ++i)
            qDebug("worker line %d", i);
    });
    worker->start();
    for (int i = 0; i < Lines; ++i)
        qDebug("gui line %d", i);
    // The worker must have finished before its lines are counted, and a QThread must not be
    // deleted while it runs.
    worker->wait();
    delete worker;
    // Logged last because a warning flushes the file: the debug lines before it may still be
    // buffered, and the file is read below while the log has not closed it.
    qWarning("a warning reaches the file at once");
    // Puts Qt's default handler back, so messages from the checks below do not go into the file
    // being read.
    qInstallMessageHandler(nullptr);
    SetModConfig("LOGMode/Flag", false);

    QFile file(logName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    int worker_lines = 0;
    int gui_lines = 0;
    bool warningSeen = false;
    // Lines end in "\r\n" and are split at '\n', so the '\r' stays on each piece and closes the
    // pattern.
    const QRegularExpression shape("^(Debug: |Warning: |Critical:|Fatal: ) F:\\(.*\\) L:\\(\\d+\\) \\t\\(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\) \\t.*\\r$");
    for (const QByteArray &raw : lines) {
        if (raw.isEmpty() || raw == "\r")
            continue;
        const QString line = QString::fromLocal8Bit(raw);
        // Messages from elsewhere are passed over. A damaged line that kept its marker fails the
        // pattern, and one that lost its marker leaves a count short of 400.
        if (!line.contains("worker line ") && !line.contains("gui line ") && !line.contains("a warning reaches"))
            continue;
        QVERIFY2(shape.match(line).hasMatch(), qPrintable(line));
        worker_lines += line.contains("worker line ");
        gui_lines += line.contains("gui line ");
        warningSeen = warningSeen || (line.startsWith("Warning: ") && line.contains("a warning reaches the file"));
    }
    QCOMPARE(worker_lines, Lines);
    QCOMPARE(gui_lines, Lines);
    QVERIFY(warningSeen);
}

// The libraries' debug lines stay quiet unless the log file is asked for; their warnings
// always pass. Runs after the log file test, whose file is still open.
void TestStartUp::libraryDiagnosticsFollowTheLogFlag()
{
    const QList<const QLoggingCategory *> categories = {&lcModel(), &lcData(), &lcArchive(),
                                                        &lcScene(), &lcShell()};
    // Filter rules outlive the test that set them, so they are cleared here and again at the end;
    // what is measured then comes from InitLog alone.
    QLoggingCategory::setFilterRules(QString());
    SetModConfig("LOGMode/Flag", false);
    InitLog(m_dir.filePath("logs/"));
    for (const QLoggingCategory *category : categories) {
        QVERIFY2(!category->isDebugEnabled(), category->categoryName());
        QVERIFY2(category->isWarningEnabled(), category->categoryName());
    }

    // Calling InitLog a second time in the same process must be enough to switch the debug lines
    // on.
    SetModConfig("LOGMode/Flag", true);
    InitLog(m_dir.filePath("logs/"));
    for (const QLoggingCategory *category : categories)
        QVERIFY2(category->isDebugEnabled(), category->categoryName());
    // The order matters: the warning pushes the debug line out to the file, which is read without
    // being closed by the log.
    qCDebug(lcData) << "a data line reaches the file";
    qCWarning(lcData) << "a data warning flushes it";
    qInstallMessageHandler(nullptr);
    QLoggingCategory::setFilterRules(QString());
    SetModConfig("LOGMode/Flag", false);

    QFile file(m_dir.filePath("logs/") + QDate::currentDate().toString("yyyy-MM-dd") + "-log.bin");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("a data line reaches the file"));
    QVERIFY(text.contains("a data warning flushes it"));
}

// A message carrying a peer's long text keeps its first 512 characters and the whole length.
void TestStartUp::logCutsLongTexts()
{
    SetModConfig("LOGMode/Flag", true);
    InitLog(m_dir.filePath("logs/"));
    // 512 + 1488 = 2000 characters, the length expected in brackets after the excerpt.
    const QByteArray text = QByteArray(PeerText::ExcerptLength, 'A') + QByteArray(1488, 'B');
    qWarning("%s", text.constData());
    qWarning("%s", QByteArray(PeerText::ExcerptLength, 'C').constData());
    qInstallMessageHandler(nullptr);
    SetModConfig("LOGMode/Flag", false);

    QFile file(m_dir.filePath("logs/") + QDate::currentDate().toString("yyyy-MM-dd") + "-log.bin");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    // The tab before and the line ending after pin down both ends, so an excerpt one character too
    // long or too short does not match. The ellipsis is not ASCII, hence the conversion to the
    // local encoding.
    const QByteArray cut = "\t" + (QString(PeerText::ExcerptLength, 'A') + " …[2000]\r\n").toLocal8Bit();
    QVERIFY(log.contains(cut));
    QVERIFY(!log.contains(QByteArray(16, 'B')));
    // A text of exactly 512 characters stays whole, without a length.
    QVERIFY(log.contains("\t" + QByteArray(PeerText::ExcerptLength, 'C') + "\r\n"));
}

// Past "LOGMode/MaxSizeMB" the file moves aside to "<name>.1" and starts anew; both hold only
// whole lines, and no line is lost between them.
void TestStartUp::logRotatesAtItsLimit()
{
    constexpr qint64 Limit = 1024 * 1024;
    constexpr int Lines = 3000; // about 1.8 MB
    SetModConfig("LOGMode/MaxSizeMB", 1);
    SetModConfig("LOGMode/Flag", true);
    InitLog(m_dir.filePath("logs/"));
    // The padding makes the file grow quickly and shows at each line's end whether it is whole. A
    // message has at most 14 + 4 + 1 + 400 = 419 characters, below the 512 at which
    // logCutsLongTexts expects a cut.
    const QByteArray padding(400, 'r');
    for (int i = 0; i < Lines; ++i)
        qWarning("rotation line %d %s", i, padding.constData());
    qInstallMessageHandler(nullptr);
    SetModConfig("LOGMode/Flag", false);
    SetModConfig("LOGMode/MaxSizeMB", DefaultLogLimitMb);

    const QString name = m_dir.filePath("logs/") + QDate::currentDate().toString("yyyy-MM-dd") + "-log.bin";
    QList<int> numbers;
    // The file moved aside holds the older lines, so it is read first and the numbers rise across
    // both.
    for (const QString &path : {name + ".1", name}) {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QVERIFY(file.size() <= Limit);
        const QByteArray content = file.readAll();
        QVERIFY(content.endsWith("\r\n"));
        for (const QByteArray &line : content.split('\n')) {
            const int at = line.indexOf("rotation line ");
            if (at < 0)
                continue;
            QVERIFY2(line.endsWith(padding + '\r'), line.constData());
            // "rotation line " has 14 characters, so the number starts at at + 14 and runs to the
            // next blank: for 2999 that blank is at at + 18, giving a length of 4.
            numbers.append(line.mid(at + 14, line.indexOf(' ', at + 14) - at - 14).toInt());
        }
    }
    // 1048576 / (400 + 100) is 2097, so at least 2098 of the 3000 lines must still be there. The
    // first number found is left open; only the end and the lack of gaps are fixed.
    QVERIFY(numbers.size() > Limit / (padding.size() + 100));
    QCOMPARE(numbers.last(), Lines - 1);
    // Steps of exactly one rule out lost, repeated and swapped lines, also where one file ends and
    // the next begins.
    for (int i = 1; i < numbers.size(); ++i)
        QCOMPARE(numbers.at(i), numbers.at(i - 1) + 1);
}

void TestStartUp::translator()
{
    QVERIFY(InstallTranslations());
    // The Chinese source text doubles as the lookup key, so it is also what translate returns when
    // no translation is installed.
    const QString start = QString::fromUtf8("系统开启");
    QVERIFY(AppTranslator::Load("EN_US"));
    QCOMPARE(AppTranslator::CurrentCode(), QString("EN_US"));
    QCOMPARE(QCoreApplication::translate("tessaran::MainWindow", "系统开启"), QString("Start"));
    QCOMPARE(QCoreApplication::translate("StartUp", "警告：系统调试程序已经开启！请勿重复启动!"),
             QString("Warning: the configuration program is already running! Do not start it twice!"));
    QVERIFY(AppTranslator::Load("ZH_CN"));
    QCOMPARE(AppTranslator::CurrentCode(), QString("ZH_CN"));
    QCOMPARE(QCoreApplication::translate("tessaran::MainWindow", "系统开启"), start);
    // English is loaded first so that the failed load has something to undo: it must return false,
    // clear the code and bring the source texts back, not leave English in place.
    QVERIFY(AppTranslator::Load("EN_US"));
    QVERIFY(!AppTranslator::Load("FR_FR"));
    QVERIFY(AppTranslator::CurrentCode().isEmpty());
    QCOMPARE(QCoreApplication::translate("tessaran::MainWindow", "系统开启"), start);
}

// Qt's own button texts follow the language: Chinese with the Chinese texts (and without a
// translation, the sources being Chinese), English with the English ones.
void TestStartUp::qtTextsFollowTheLanguage()
{
    // Checked first so that a machine without the file fails with this hint and not with a
    // puzzling text comparison further down.
    QVERIFY2(QFile::exists(QtTranslation::FilePath(QStringLiteral("zh_CN"))),
             "Qt's Chinese translation is missing (make.sh installs qttranslations5-l10n)");
    QVERIFY(InstallTranslations());
    // A lambda, so that each call looks the text up again under the language loaded at that
    // moment.
    const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    QVERIFY(AppTranslator::Load("ZH_CN"));
    QCOMPARE(cancel(), QString::fromUtf8("取消"));
    QDialogButtonBox box(QDialogButtonBox::Close);
    QCOMPARE(box.button(QDialogButtonBox::Close)->text(), QString::fromUtf8("关闭"));
    QVERIFY(AppTranslator::Load("EN_US"));
    QCOMPARE(cancel(), QString("Cancel"));
    // Qt's own source texts are English, so English needs no Qt translation and no locale is
    // reported.
    QVERIFY(QtTranslation::CurrentLocale().isEmpty());
    // An unknown language falls back to Chinese for Qt's buttons too, in step with the program's
    // Chinese source texts; coming from English makes the change visible.
    QVERIFY(!AppTranslator::Load("FR_FR"));
    QCOMPARE(cancel(), QString::fromUtf8("取消"));
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
