#pragma once

#include <QString>

// The cipher key text of the installation, "Cipher/KEYTEXT" of "InitParam/dBConfig.ini",
// shared by the three programs. Empty when the file or the key is missing or unreadable.
QString ReadCipherKeyText(const QString &iniPath = QStringLiteral("InitParam/dBConfig.ini"));

// False, with the message to show, when the key text cannot be used (it is empty); the
// program then stops.
bool CheckCipherKeyText(const QString &keyText, QString &message);
