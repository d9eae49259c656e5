/*
 * Turns a fixed program name into a command and starts it detached, or opens the learning pages
 * through DialogSeam. SetStartArgs has to run before StartConfig or StartExam, because both pass
 * on the argument it stored; StartInstall passes an empty one and needs no user. Program starts
 * end in StartProgram, which asks ResolveProgram for the configured or default command and reports
 * failure as false.
 */
#include "harlowen/shell/ProgramLauncher.h"

#include "common/IniText.h"
#include "common/widgets/DialogSeam.h"
#include "harlowen/shell/ShellLog.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTextStream>
#include <QUrl>

namespace harlowen {

namespace {

// A relative path, so it is looked up from the working directory, while the default executables
// are looked up beside the application.
const QString ModConfig = QStringLiteral("InitParam/modConfig.ini");
constexpr int LearningPort = 5683;

struct KnownProgram
{
    QString fileName;
    QString settingKey;
    QString executable;
};

const QList<KnownProgram> &KnownPrograms()
{
    static const QList<KnownProgram> programs = {
        {QStringLiteral("Tessaran.exe"), QStringLiteral("Programs/TESSARAN"), QStringLiteral("tessaran")},
        {QStringLiteral("Pondrel.exe"), QStringLiteral("Programs/PONDREL"), QStringLiteral("pondrel")},
        {QStringLiteral("Brannock.exe"), QStringLiteral("Programs/BRANNOCK"), QStringLiteral("brannock-sim")},
    };
    return programs;
}

bool IsWebAddress(const QString &text)
{
    // Strict parsing makes a malformed line invalid, and the host test refuses text such as
    // "http:". An ftp address fails on the scheme.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString SettingText(const QString &key)
{
    const QSettings settings(ModConfig, QSettings::IniFormat);
    return IniText(settings, key);
}

} // namespace

void ProgramLauncher::SetStartArgs(const QString &userId, const QString &userName, const QString &field3,
                                   const QString &field4)
{
    m_userId = userId;
    m_userName = userName;
    m_field3 = field3;
    m_field4 = field4;
    // The multi-argument arg() replaces the markers in one pass, so a name containing "%2" stays
    // as typed. Name Li, id 42 and two empty fields give "Li-42--".
    m_startArgs = QStringLiteral("%1-%2-%3-%4").arg(m_userName, m_userId, m_field3, m_field4);
}

QString ProgramLauncher::StartArgs() const
{
    return m_startArgs;
}

bool ProgramLauncher::HandOffUsable() const
{
    return !m_userName.contains(QLatin1Char('-'));
}

bool ProgramLauncher::StartInstall()
{
    return StartProgram(QStringLiteral("Brannock.exe"), QString());
}

bool ProgramLauncher::StartConfig()
{
    return StartHandOff(QStringLiteral("Tessaran.exe"));
}

bool ProgramLauncher::StartExam()
{
    return StartHandOff(QStringLiteral("Pondrel.exe"));
}

bool ProgramLauncher::StartHandOff(const QString &fileName)
{
    if (!HandOffUsable()) {
        qCWarning(lcHarlowenShell) << "not started, the user name holds \"-\":" << fileName;
        return false;
    }
    return StartProgram(fileName, m_startArgs);
}

void ProgramLauncher::OpenLearning()
{
    QUrl address;
    address.setScheme(QStringLiteral("ftp"));
    address.setUserName(SettingText(QStringLiteral("Learning/ACCOUNT")));
    address.setPassword(SettingText(QStringLiteral("Learning/PASSWORD")));
    address.setHost(SettingText(QStringLiteral("Learning/HOST")));
    address.setPort(LearningPort);
    OpenLearningUrl(address.toString());
}

ProgramCommand ProgramLauncher::ResolveProgram(const QString &fileName)
{
    for (const KnownProgram &known : KnownPrograms()) {
        if (known.fileName != fileName)
            continue;
        // splitCommand keeps double-quoted parts together, so the text "/opt/my app/run" -v
        // becomes that program with -v as its leading argument. A missing or blank setting gives
        // an empty list and falls through to the default executable.
        const QStringList configured = QProcess::splitCommand(SettingText(known.settingKey).trimmed());
        if (!configured.isEmpty())
            return {configured.first(), configured.mid(1)};
        return {QDir(QCoreApplication::applicationDirPath()).filePath(known.executable), QStringList()};
    }
    return {};
}

bool StartProgram(const QString &fileName, const QString &argument)
{
    const ProgramCommand command = ProgramLauncher::ResolveProgram(fileName);
    // An unknown name resolves to an empty program and is refused before startDetached. The
    // one-element list keeps an empty argument as a real argument, placed after the configured
    // ones.
    if (command.program.isEmpty() || !QProcess::startDetached(command.program, command.leadingArguments + QStringList{argument})) {
        qCWarning(lcHarlowenShell).noquote() << "cannot start" << fileName << "as" << command.program;
        return false;
    }
    qCDebug(lcHarlowenShell).noquote() << "started" << fileName << "as" << command.program;
    return true;
}

void OpenLearningUrl(const QString &address)
{
    DialogSeam::OpenUrl(QUrl(address, QUrl::TolerantMode));
    QFile file(QStringLiteral("./Dunmere/Varto/NetAdress.dat"));
    QString further;
    // A missing file or blank first line leaves the text empty, which IsWebAddress rejects, so the
    // address opens twice.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        further = QTextStream(&file).readLine().trimmed();
    DialogSeam::OpenUrl(QUrl(IsWebAddress(further) ? further : address, QUrl::TolerantMode));
}

} // namespace harlowen
