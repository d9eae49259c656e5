/*
 * Prepares the program before its main window: it diverts Qt's messages to a daily log file, opens
 * the database and takes the user from the last program argument. The log's file, size limit and
 * mutex are function-local statics shared by InitLog and the message handler, and both touch them
 * under the mutex. InitLog opens the file before it installs the handler, because the handler
 * drops messages while the file is closed. The check steps return false on failure; ending the
 * program is left to the caller.
 */
#include "tessaran/shell/StartUp.h"

#include "common/HandOffUser.h"
#include "common/widgets/MessageBoxSeam.h"
#include "common/PeerText.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/shell/ShellLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QTextStream>

namespace tessaran {

namespace {

// Guards LogFile and LogSizeLimit. The mutex is not recursive, so code holding it must not emit a
// Qt message once the handler is installed: the handler would wait for its own thread.
QMutex &LogLock()
{
    static QMutex lock;
    return lock;
}

QFile &LogFile()
{
    static QFile file;
    return file;
}

// Size at which the log file is moved aside to "<name>.1" and started anew.
qint64 &LogSizeLimit()
{
    static qint64 limit = qint64(DefaultLogLimitMb) * 1024 * 1024;
    return limit;
}

// The caller holds LogLock and passes an open file. The old ".1" goes first because QFile::rename
// does not overwrite an existing file; just one earlier log is kept. The name is read before
// closing and used again, so writing goes on under the same name.
void RotateLog(QFile &log)
{
    const QString name = log.fileName();
    log.close();
    QFile::remove(name + QStringLiteral(".1"));
    QFile::rename(name, name + QStringLiteral(".1"));
    log.open(QIODevice::WriteOnly | QIODevice::Append);
}

// Info messages fall to the default and are labelled "Debug: ".
QString KindText(QtMsgType type)
{
    switch (type) {
    case QtWarningMsg:
        return QStringLiteral("Warning: ");
    case QtCriticalMsg:
        return QStringLiteral("Critical:");
    case QtFatalMsg:
        return QStringLiteral("Fatal: ");
    default:
        return QStringLiteral("Debug: ");
    }
}

void WarnClose(const QString &text)
{
    MessageBoxSeam::Warning(nullptr, StartUpTitle(), text, QMessageBox::Close);
}

} // namespace

QString StartUpTitle()
{
    return QCoreApplication::translate("StartUp", "VelmoraQuillmarsh-系统调试");
}

// Any mode but 0 reads. The path is relative, so it depends on the working directory. In mode 0
// the value comes back even if the file can't be opened.
int BackgroundIndexFile(int mode, int value)
{
    QFile file(QStringLiteral("ResultRecord/bkCount.dat"));
    if (mode == 0) {
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            QTextStream(&file) << value << '\n';
        return value;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QString firstLine = QString::fromUtf8(file.readLine()).trimmed();
    return firstLine.toInt();
}

QString TranslationCode(int lookIndex)
{
    // Indexes 5, 11 and 17 give English. A negative index never does, since -1 % 6 is -1 in C++.
    return lookIndex % 6 == 5 ? QStringLiteral("EN_US") : QStringLiteral("ZH_CN");
}

QString LogLine(QtMsgType type, const QString &file, int line, const QString &time, const QString &text)
{
    const QString position = QStringLiteral("F:(%1) L:(%2)").arg(file).arg(line);
    return QStringLiteral("%1 %2 \t%3 \t%4").arg(KindText(type), position, QStringLiteral("(%1)").arg(time), text);
}

void LogMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QString file = context.file ? QString::fromUtf8(context.file) : QString();
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Messages carry texts from peers: one line keeps their first characters and their length.
    const QByteArray bytes =
        (LogLine(type, file, context.line, time, PeerText::Excerpt(text)) + QStringLiteral("\r\n")).toLocal8Bit();
    // The line is built before locking, so other threads wait for the file work alone.
    QMutexLocker locker(&LogLock());
    QFile &log = LogFile();
    if (!log.isOpen())
        return;
    // The new line counts before it is written: with a limit of 67108864 bytes and 67108800 in the
    // file, 64 more bytes still fit, while 65 rotate first.
    if (log.size() + bytes.size() > LogSizeLimit())
        RotateLog(log);
    log.write(bytes);
    // Warnings and worse reach the file at once, which matters for a fatal message, as Qt aborts
    // after the handler returns. Debug and info lines may wait in the buffer.
    if (type != QtDebugMsg && type != QtInfoMsg)
        log.flush();
}

void InitLog(const QString &directory)
{
    const QSettings settings(QStringLiteral("InitParam/modConfig.ini"), QSettings::IniFormat);
    const bool flag = settings.value(QStringLiteral("LOGMode/Flag"), false).toBool();
    qCDebug(lcShell) << "Flag" << flag;
    // Without the flag Qt's current message handler and filter rules stay in force.
    if (!flag)
        return;
    const int limitMb = settings.value(QStringLiteral("LOGMode/MaxSizeMB"), DefaultLogLimitMb).toInt();
    {
        QMutexLocker locker(&LogLock());
        // Zero, a negative number or a text that is no number gives the default. The cast comes
        // before the product because 2048 * 1024 * 1024 is already too large for a 32-bit int.
        LogSizeLimit() = qint64(limitMb > 0 ? limitMb : DefaultLogLimitMb) * 1024 * 1024;
    }
    {
        QMutexLocker locker(&LogLock());
        QFile &log = LogFile();
        if (!log.isOpen()) {
            // No separator is added, so the directory must end in a slash to name a folder. The
            // date is taken once: a run past midnight stays with the file of its first day.
            const QString name = directory + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
                                 + QStringLiteral("-log.bin");
            log.setFileName(name);
            log.open(QIODevice::WriteOnly | QIODevice::Append);
        }
    }
    // The log file takes the libraries' debug lines too; QT_LOGGING_RULES still has the last word.
    QLoggingCategory::setFilterRules(QStringLiteral("brevik.*.debug=true"));
    // The lock must be free by now, since the next debug line goes through the handler, which
    // takes it. The filter rule above has to come first, or that line would not pass the
    // category's warning level.
    qInstallMessageHandler(LogMessageHandler);
    qCDebug(lcShell) << "\n\n\nStrart Time:" << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool CheckDbConnect()
{
    if (DataBaseManager::Connect())
        return true;
    MessageBoxSeam::Information(nullptr, QCoreApplication::translate("StartUp", "提示"),
                                QCoreApplication::translate("StartUp", "数据库连接失败！程序即将退出！"),
                                QMessageBox::Ok, QMessageBox::NoButton,
                                {{QMessageBox::Ok, QCoreApplication::translate("StartUp", "确定")}});
    return false;
}

// Splits at each hyphen, so neither name nor id may contain one. "Ann-7-a-b" gives name "Ann" and
// id "7", while "Ann-7" has two parts and is refused. Both pointers must be valid; they are
// written once there are three parts, even if an empty value then makes the result false.
bool ParseStartArgument(const QStringList &arguments, QString *userId, QString *userName)
{
    if (arguments.isEmpty()) {
        WarnClose(QCoreApplication::translate("StartUp", "警告：系统平台未登陆,未接收到用户信息！程序返回"));
        return false;
    }
    const QString handOff = arguments.last();
    // Empty parts are kept, so "-7-x" still has three parts and ends at the warning about an empty
    // name or id instead of shifting the id into the name.
    const QStringList parts = handOff.split(QLatin1Char('-'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() < 3) {
        WarnClose(QCoreApplication::translate("StartUp", "警告：系统平台未登录，缺少用户信息！程序返回"));
        qCDebug(lcShell).noquote() << "argsList(" + arguments.join(QStringLiteral(", ")) + ")\nuserList:("
                                  + parts.join(QStringLiteral(", ")) + ")\n"
                                  + QCoreApplication::applicationFilePath() + "\n" + handOff;
        return false;
    }
    *userName = parts.at(0);
    *userId = parts.at(1);
    if (!userName->isEmpty() && !userId->isEmpty())
        return true;
    WarnClose(QCoreApplication::translate("StartUp", "警告：用户名或用户Id为空！程序返回"));
    return false;
}

bool CheckHandOffUser(const QString &userId, const QString &userName, const QString &macAddress)
{
    return IsHandOffUserOnline(DataBaseManager::ThreadConnection(), userId, userName, macAddress);
}

void ShowStartFailure()
{
    WarnClose(QCoreApplication::translate("StartUp", "警告：未接收到有效的登录用户，系统调试程序无法启动！"));
}

} // namespace tessaran
