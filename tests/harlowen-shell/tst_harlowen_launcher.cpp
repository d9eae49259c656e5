#include "common/widgets/DialogSeam.h"
#include "harlowen/shell/ProgramLauncher.h"
#include "tests/support/TestWorkDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

using namespace harlowen;

namespace {

void SetProgramSetting(const QString &key, const QString &value)
{
    QSettings settings(QStringLiteral("InitParam/modConfig.ini"), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

} // namespace

// The hand-off argument, which executable each launch stands for, real starts of those
// executables with their one argument, and the learning addresses.
class TestHarlowenLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void handOffArgument_data();
    void handOffArgument();
    void defaultPrograms_data();
    void defaultPrograms();
    void configuredProgram();
    void launches_data();
    void launches();
    void learningAddresses_data();
    void learningAddresses();

private:
    TestWorkDir m_dir;
};

void TestHarlowenLauncher::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestHarlowenLauncher::handOffArgument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("usable");

    const QString id = QStringLiteral("0a1b2c3d4e5f60718293a4b5c6d7e8f9");
    QTest::newRow("ordinary") << "alice" << "alice-" + id + "--" << true;
    QTest::newRow("Chinese name") << QString::fromUtf8("张三") << QString::fromUtf8("张三-") + id + "--" << true;
    QTest::newRow("name with spaces and percent") << "a b %1" << "a b %1-" + id + "--" << true;
    QTest::newRow("name with a hyphen is refused") << "anne-marie" << "anne-marie-" + id + "--" << false;
}

void TestHarlowenLauncher::handOffArgument()
{
    QFETCH(QString, name);
    QFETCH(QString, argument);
    QFETCH(bool, usable);

    ProgramLauncher *launcher = ProgramLauncher::GetInstance();
    launcher->SetStartArgs(QStringLiteral("0a1b2c3d4e5f60718293a4b5c6d7e8f9"), name, QString(), QString());
    QCOMPARE(launcher->StartArgs(), argument);
    QCOMPARE(launcher->HandOffUsable(), usable);
    if (usable) {
        const QStringList parts = argument.split(QLatin1Char('-'));
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts.at(0), name);
    } else {
        QVERIFY(!launcher->StartConfig());
        QVERIFY(!launcher->StartExam());
    }
}

void TestHarlowenLauncher::defaultPrograms_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("executable");

    QTest::newRow("Tessaran") << "Tessaran.exe" << "tessaran";
    QTest::newRow("Pondrel") << "Pondrel.exe" << "pondrel";
    QTest::newRow("Brannock is the stand-in") << "Brannock.exe" << "brannock-sim";
    QTest::newRow("other programs of the line") << "Kestova.exe" << "";
}

void TestHarlowenLauncher::defaultPrograms()
{
    QFETCH(QString, fileName);
    QFETCH(QString, executable);

    const ProgramCommand command = ProgramLauncher::ResolveProgram(fileName);
    if (executable.isEmpty()) {
        QVERIFY(command.program.isEmpty());
        QVERIFY(!StartProgram(fileName, QString()));
        return;
    }
    QCOMPARE(command.program, QDir(QCoreApplication::applicationDirPath()).filePath(executable));
    QCOMPARE(command.leadingArguments, QStringList());
}

void TestHarlowenLauncher::configuredProgram()
{
    SetProgramSetting(QStringLiteral("Programs/PONDREL"), QStringLiteral("\"/opt/exam tools/pondrel\" --fullscreen"));
    const ProgramCommand command = ProgramLauncher::ResolveProgram(QStringLiteral("Pondrel.exe"));
    QCOMPARE(command.program, QStringLiteral("/opt/exam tools/pondrel"));
    QCOMPARE(command.leadingArguments, QStringList{QStringLiteral("--fullscreen")});
    SetProgramSetting(QStringLiteral("Programs/PONDREL"), QString());
}

void TestHarlowenLauncher::launches_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");

    QTest::newRow("install: one empty argument") << "Programs/BRANNOCK" << "install" << "1|";
    QTest::newRow("config: the hand-off argument") << "Programs/TESSARAN" << "config" << "1|bob-0a1b--";
    QTest::newRow("exam: the hand-off argument") << "Programs/PONDREL" << "exam" << "1|bob-0a1b--";
}

void TestHarlowenLauncher::launches()
{
    QFETCH(QString, key);
    QFETCH(QString, button);
    QFETCH(QString, expected);

    const QString record = m_dir.filePath(button + QStringLiteral(".txt"));
    const QString script = button + QStringLiteral(".sh");
    QVERIFY(m_dir.writeFile(script, QStringLiteral("printf '%s|%s' \"$#\" \"$1\" > \"%1\"\n").arg(record).toUtf8()));
    const QString command = QStringLiteral("/bin/sh \"%1\"").arg(m_dir.filePath(script));
    SetProgramSetting(key, command);
    ProgramLauncher *launcher = ProgramLauncher::GetInstance();
    launcher->SetStartArgs(QStringLiteral("0a1b"), QStringLiteral("bob"), QString(), QString());
    const bool started = button == QLatin1String("install") ? launcher->StartInstall()
                         : button == QLatin1String("config") ? launcher->StartConfig()
                                                             : launcher->StartExam();
    QVERIFY(started);
    QTRY_VERIFY(QFile::exists(record) && QFileInfo(record).size() > 0);
    QFile file(record);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), expected);
    SetProgramSetting(key, QString());
}

void TestHarlowenLauncher::learningAddresses_data()
{
    QTest::addColumn<QByteArray>("netAddress");
    QTest::addColumn<QStringList>("opened");

    const QString learning = QStringLiteral("ftp://learner:s3cret@learning.example:5683");
    QTest::newRow("web address") << QByteArray("https://rail.example/course\nsecond line\n")
                                 << QStringList{learning, QStringLiteral("https://rail.example/course")};
    QTest::newRow("not a web address") << QByteArray("file:///etc/passwd\n") << QStringList{learning, learning};
    QTest::newRow("a command") << QByteArray("calc.exe\n") << QStringList{learning, learning};
    QTest::newRow("empty file") << QByteArray() << QStringList{learning, learning};
    QTest::newRow("no file") << QByteArray("-") << QStringList{learning, learning};
}

void TestHarlowenLauncher::learningAddresses()
{
    QFETCH(QByteArray, netAddress);
    QFETCH(QStringList, opened);

    SetProgramSetting(QStringLiteral("Learning/ACCOUNT"), QStringLiteral("learner"));
    SetProgramSetting(QStringLiteral("Learning/PASSWORD"), QStringLiteral("s3cret"));
    SetProgramSetting(QStringLiteral("Learning/HOST"), QStringLiteral("learning.example"));
    const QString file = QStringLiteral("Dunmere/Varto/NetAdress.dat");
    QFile::remove(file);
    if (netAddress != "-")
        QVERIFY(m_dir.writeFile(file, netAddress));
    QStringList seen;
    DialogSeam::SetHandler([&seen](const DialogSeam::Request &request) {
        if (request.kind == DialogSeam::Desktop)
            seen.append(request.initial);
        return QStringList();
    });
    ProgramLauncher::GetInstance()->OpenLearning();
    DialogSeam::SetHandler({});
    QCOMPARE(seen, opened);
}

QTEST_GUILESS_MAIN(TestHarlowenLauncher)
#include "tst_harlowen_launcher.moc"
