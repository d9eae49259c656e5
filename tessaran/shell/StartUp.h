#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QMessageLogContext;

// Start-up steps of Tessaran before the main window exists.

namespace tessaran {

// Title of the start-up warning boxes.
QString StartUpTitle();

// Mode 1 reads the look index from "ResultRecord/bkCount.dat" (0 when the file is missing,
// empty or holds no number). Mode 0 writes the value as one line and returns it.
int BackgroundIndexFile(int mode, int value);
// The translation of a look index: "EN_US" when index % 6 == 5, otherwise "ZH_CN".
QString TranslationCode(int lookIndex);

// Reads "LOGMode/Flag" of "InitParam/modConfig.ini"; when true, the debug lines of the
// "brevik.*" categories are turned on and every diagnostic goes to the file
// <directory>yyyy-MM-dd-log.bin, opened for appending, with at most the first 512
// characters of each message. A file that would grow beyond "LOGMode/MaxSizeMB" (default
// DefaultLogLimitMb) is moved aside to "<name>.1" and started anew.
// Size in MB at which the log file is rotated when "LOGMode/MaxSizeMB" does not say.
constexpr int DefaultLogLimitMb = 64;

void InitLog(const QString &directory);
// The installed message handler: one line per message under the log lock.
void LogMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);
// One log line without its line end: kind, position, tab, time, tab, text.
QString LogLine(QtMsgType type, const QString &file, int line, const QString &time, const QString &text);

// Opens the database; on failure tells the user that the program ends and returns false.
bool CheckDbConnect();

// Reads the hand-off argument "<name>-<stored id>-<x>-<y>", the last element of the argument
// list. False (after the matching warning) when it is missing or incomplete.
bool ParseStartArgument(const QStringList &arguments, QString *userId, QString *userName);
// True when the stored id names an existing user of that name who is online on the
// workstation with this MAC address.
bool CheckHandOffUser(const QString &userId, const QString &userName, const QString &macAddress);
// The warning shown when no valid user was handed over.
void ShowStartFailure();

} // namespace tessaran
