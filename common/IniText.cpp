/*
 * Reads a setting as text; a value split into "a" and "b" comes back as "a,b".
 */
#include "common/IniText.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

QString IniText(const QSettings &settings, const QString &key, const QString &fallback)
{
    const QVariant value = settings.value(key, fallback);
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}
