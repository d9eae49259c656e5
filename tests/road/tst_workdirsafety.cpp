/*
 * Checks how the setup program and three other programs treat the access modes, ownership and
 * absence of files in a working directory. Before each test row init builds a fresh directory with
 * the setup program; the test then loosens modes, gives the database away or deletes it, and lets
 * Run start one program there. The verdict comes from the error output and the state of the files
 * afterwards. The exit code cannot tell a refusal from a normal end, because 0 is expected in both
 * cases.
 */
#include "tests/support/ProgramEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// A working directory prepared by setup-workdir, and the three programs started in it.
class TestWorkDirSafety : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void setupCreatesOwnerOnly();
    void startTightensModes_data();
    void startTightensModes();
    void startRefusesForeignReadableFile_data();
    void startRefusesForeignReadableFile();
    void missingDatabaseStopsProgram_data();
    void missingDatabaseStopsProgram();

private:
    void AddPrograms();
    QString Work(const QString &relative) const;
    // Runs the program to its end with standard input closed; its error output.
    QString Run(const QString &program, int &exitCode);

    // Replaced in init for each row; destroying the old object deletes its directory tree with
    // whatever modes or files the previous row changed.
    std::unique_ptr<QTemporaryDir> m_root;
};

namespace {

const char *const kDatabase = "SimulatorBrevikPlusX.db";
// In octal these are 0600 for files and 0700 for folders; kOthersAccess covers the bits of 0077.
const QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;
const QFileDevice::Permissions kOthersAccess =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The result is meant for exact comparison. The mask includes the owner's execute bit, so a file
// with mode 0700 does not equal kOwnerFile, and one with 0644 shows its two extra read bits.
QFileDevice::Permissions Mode(const QString &path)
{
    // Only the owner, group and other bits; Qt adds the effective user's.
    return QFileInfo(path).permissions() & (kOwnerFolder | kOthersAccess);
}

// Any name other than the first two yields the third program, so a new row in AddPrograms needs
// its own case here.
QString Executable(const QString &program)
{
    if (program == QLatin1String("harlowen"))
        return QStringLiteral(HARLOWEN_EXE);
    if (program == QLatin1String("tessaran"))
        return QStringLiteral(TESSARAN_EXE);
    return QStringLiteral(PONDREL_EXE);
}

} // namespace

void TestWorkDirSafety::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // Lies beside the working directory, not in it. Run hands it to the environment of the started
    // program.
    QVERIFY(QDir(m_root->path()).mkdir(QStringLiteral("tmp")));
    QProcess setup;
    // The target "work" does not exist yet, so this covers setup from nothing;
    // setupCreatesOwnerOnly repeats the command on the existing directory.
    setup.start(QStringLiteral(SETUP_WORKDIR_EXE), {QStringLiteral(WORKDIR_TEMPLATE), Work(QString())});
    // Also false when the setup program could not be started, so a wrong path fails here and not
    // at the exit code.
    QVERIFY(setup.waitForFinished(120000));
    QVERIFY2(setup.exitCode() == 0, setup.readAllStandardError().constData());
}

QString TestWorkDirSafety::Work(const QString &relative) const
{
    // An empty argument gives the working directory itself, which is how init and Run name it.
    return QDir(m_root->filePath(QStringLiteral("work"))).filePath(relative);
}

// Sets exitCode to the program's own code only after a normal end. It stays -1 when the program
// did not start, crashed or ran longer than 60 s, so a caller that expects 0 catches all three.
QString TestWorkDirSafety::Run(const QString &program, int &exitCode)
{
    QProcess process;
    process.setProcessEnvironment(UnattendedProgramEnvironment(m_root->filePath(QStringLiteral("tmp"))));
    process.setWorkingDirectory(Work(QString()));
    process.start(Executable(program), {QStringLiteral("name-id--")});
    // A program that reads standard input sees its end at once and does not block until the time
    // limit.
    process.closeWriteChannel();
    exitCode = -1;
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits for the killed process to go, so that its last error output can be read and no
        // running process is left to the destructor.
        process.waitForFinished();
        return QStringLiteral("did not end: ") + QString::fromUtf8(process.readAllStandardError());
    }
    if (process.exitStatus() == QProcess::NormalExit)
        exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardError());
}

void TestWorkDirSafety::AddPrograms()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("harlowen") << "harlowen";
    QTest::newRow("tessaran") << "tessaran";
    QTest::newRow("pondrel") << "pondrel";
}

void TestWorkDirSafety::setupCreatesOwnerOnly()
{
    QCOMPARE(Mode(Work(QStringLiteral("InitParam"))), kOwnerFolder);
    for (const QString &file : {QStringLiteral("InitParam/dBConfig.ini"), QString::fromLatin1(kDatabase),
                                QStringLiteral("demo-accounts.txt")})
        QVERIFY2(Mode(Work(file)) == kOwnerFile, qPrintable(file));
    // The settings reader rewrites the file in place of the old one and keeps its mode.
    {
        // The inner block matters: QSettings writes pending changes at the latest in its
        // destructor, so the file has to be closed off before its mode is compared.
        QSettings settings(Work(QStringLiteral("InitParam/dBConfig.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Password/PWD"), QStringLiteral("changed"));
    }
    QCOMPARE(Mode(Work(QStringLiteral("InitParam/dBConfig.ini"))), kOwnerFile);
    // A second run over an existing directory keeps it so.
    QProcess setup;
    setup.start(QStringLiteral(SETUP_WORKDIR_EXE), {QStringLiteral(WORKDIR_TEMPLATE), Work(QString())});
    QVERIFY(setup.waitForFinished(120000));
    QCOMPARE(setup.exitCode(), 0);
    QCOMPARE(Mode(Work(QStringLiteral("InitParam/dBConfig.ini"))), kOwnerFile);
    QCOMPARE(Mode(Work(QString::fromLatin1(kDatabase))), kOwnerFile);
}

void TestWorkDirSafety::startTightensModes_data()
{
    AddPrograms();
}

// An older installation with the secrets readable by everyone.
void TestWorkDirSafety::startTightensModes()
{
    QFETCH(QString, program);
    // Equals 0644; the folder below gets 0755. Both are readable by group and others, which the
    // program has to take back to 0600 and 0700.
    const QFileDevice::Permissions open = kOwnerFile | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(Work(QStringLiteral("InitParam")), kOwnerFolder | QFileDevice::ReadGroup
                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    QVERIFY(QFile::setPermissions(Work(QStringLiteral("InitParam/dBConfig.ini")), open));
    QVERIFY(QFile::setPermissions(Work(QString::fromLatin1(kDatabase)), open));

    int exitCode = -1;
    const QString errors = Run(program, exitCode);
    QCOMPARE(exitCode, 0);
    QCOMPARE(Mode(Work(QStringLiteral("InitParam"))), kOwnerFolder);
    QCOMPARE(Mode(Work(QStringLiteral("InitParam/dBConfig.ini"))), kOwnerFile);
    QCOMPARE(Mode(Work(QString::fromLatin1(kDatabase))), kOwnerFile);
    // Each of the two files must be reported with its absolute path. For the folder only the mode
    // is checked, not a message.
    for (const QString &path : {Work(QStringLiteral("InitParam/dBConfig.ini")), Work(QString::fromLatin1(kDatabase))})
        QVERIFY2(errors.contains(QStringLiteral("access of other users removed from ") + QFileInfo(path).absoluteFilePath()),
                 qPrintable(errors));
}

void TestWorkDirSafety::startRefusesForeignReadableFile_data()
{
    AddPrograms();
}

// A database of another owner that others can read: the program cannot mend it and stops.
void TestWorkDirSafety::startRefusesForeignReadableFile()
{
    QFETCH(QString, program);
    const QString database = Work(QString::fromLatin1(kDatabase));
    // Checked before anything is changed, since chown to another user fails without root and the
    // row would then report a failure instead of a skip.
    if (::geteuid() != 0)
        QSKIP("giving a file to another owner needs root");
    QVERIFY(::chown(QFile::encodeName(database).constData(), 65534, 65534) == 0);
    // Gives mode 0604: one bit for others is enough to make the program refuse.
    QVERIFY(QFile::setPermissions(database, kOwnerFile | QFileDevice::ReadOther));

    int exitCode = -1;
    const QString errors = Run(program, exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY2(errors.contains(QFileInfo(database).absoluteFilePath()
                             + QString::fromUtf8(" 可被其他用户访问,且不属于当前用户")),
             qPrintable(errors));
    // The program runs as root here and could change the mode of a file it does not own. The
    // unchanged mode and the absent message show that it left the file alone.
    QCOMPARE(Mode(database), kOwnerFile | QFileDevice::ReadOther);
    QVERIFY2(!errors.contains(QStringLiteral("access of other users removed")), qPrintable(errors));
}

void TestWorkDirSafety::missingDatabaseStopsProgram_data()
{
    AddPrograms();
}

void TestWorkDirSafety::missingDatabaseStopsProgram()
{
    QFETCH(QString, program);
    const QString database = Work(QString::fromLatin1(kDatabase));
    QVERIFY(QFile::remove(database));

    int exitCode = -1;
    const QString errors = Run(program, exitCode);
    QCOMPARE(exitCode, 0);
    // The message names the database by its bare file name, unlike the refusal for foreign files,
    // which gives the absolute path.
    QVERIFY2(errors.contains(QString::fromUtf8("数据库文件 %1 不存在").arg(QString::fromLatin1(kDatabase))),
             qPrintable(errors));
    // The run must not have created a new database in place of the missing one.
    QVERIFY(!QFileInfo::exists(database));
}

QTEST_GUILESS_MAIN(TestWorkDirSafety)
#include "tst_workdirsafety.moc"
