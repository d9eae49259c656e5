/*
 * Reads the cipher key text from an ini file and checks that it is set, supplying the message for
 * the user when it is not.
 */
#include "common/CipherKeyText.h"

#include "common/IniText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

QString ReadCipherKeyText(const QString &iniPath)
{
    // QSettings reports no error for a file that does not exist, so this is tested separately.
    if (!QFileInfo(iniPath).isFile())
        return QString();
    QSettings settings(iniPath, QSettings::IniFormat);
    // Must precede the first read of a value, or non-ASCII text would be decoded differently.
    settings.setIniCodec("UTF-8");
    if (settings.status() != QSettings::NoError)
        return QString();
    return IniText(settings, QStringLiteral("Cipher/KEYTEXT"));
}

bool CheckCipherKeyText(const QString &keyText, QString &message)
{
    if (!keyText.isEmpty()) {
        message.clear();
        return true;
    }
    message = QCoreApplication::translate(
        "CipherKeyText",
        "加密密钥未设置，请在InitParam/dBConfig.ini中设置Cipher/KEYTEXT后重新启动程序！");
    return false;
}
