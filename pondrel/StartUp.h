#pragma once

#include <QString>
#include <QStringList>

class QTranslator;

// Start-up steps of Pondrel before its window is shown.

namespace pondrel {

// Title of the start-up boxes.
QString StartUpTitle();

// The look index Harlowen keeps in "ResultRecord/bkCount.dat": the decimal integer of its first
// line, 0 when the file is missing or holds no number.
int LookIndex();
// Look 5 of the six looks is the English one (index % 6, so a negative index is never English).
bool IsEnglishLook(int lookIndex);
// "./Resource/pondrel_EN_US.qm", relative to the working directory.
QString EnglishFilePath();
// Installs the program's English texts into translator for the English look, and Qt's own
// texts of the same language; false when the English look finds no readable translation (the
// texts then stay Chinese).
bool LoadLanguage(int lookIndex, QTranslator &translator);

// Reads the hand-off argument "<name>-<stored id>-<x>-<y>", the last element of the argument
// list, split on "-" keeping empty parts. False (after the warning) with fewer than three parts.
bool ParseStartArgument(const QStringList &arguments, QString &userId, QString &userName);

// True when the handed-over user exists under that name and is online on this workstation;
// otherwise the refusal warning is shown.
bool CheckHandOffUser(const QString &userId, const QString &userName, const QString &macAddress);

} // namespace pondrel
