#include "common/CipherKeyText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

QString ReadCipherKeyText(const QString &iniPath)
{
    if (!QFileInfo(iniPath).isFile())
        return QString();
    QSettings settings(iniPath, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    if (settings.status() != QSettings::NoError)
        return QString();
    const QVariant value = settings.value(QStringLiteral("Cipher/KEYTEXT"));
    // The INI reader splits a value at commas; put such a text back together.
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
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
