/*
 * Reads the database settings from an INI file and turns them into a connection text or a file
 * name. Load resets the object, refuses a file that is absent or holds none of the known keys, and
 * then takes the values one by one through IniText. Check its result before using the getters: a
 * bad port is found last, when the other fields are already filled.
 */
#include "common/platform/DbSettings.h"

#include "common/IniText.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace {

const QStringList &KnownKeys()
{
    static const QStringList keys = {
        QStringLiteral("Driver/TYPE"),          QStringLiteral("HostName/IP"),
        QStringLiteral("Port/PORT"),            QStringLiteral("DatabaseName/DATABASE"),
        QStringLiteral("UserName/UID"),         QStringLiteral("Password/PWD"),
    };
    return keys;
}

// QSettings can report no error for a text without usable entries, so Load also asks for at least
// one known key. One is enough, as the others have defaults.
bool HoldsAnyKnownKey(const QSettings &settings)
{
    for (const QString &key : KnownKeys()) {
        if (settings.contains(key))
            return true;
    }
    return false;
}

} // namespace

QString DbSettings::DefaultIniPath()
{
    return QStringLiteral("InitParam/dBConfig.ini");
}

bool DbSettings::Load(const QString &iniPath)
{
    *this = DbSettings();
    // Set after the reset, which clears it, so that a failed load still tells its path.
    m_iniPath = iniPath;
    if (!QFileInfo(iniPath).isFile()) {
        m_error = tr("找不到数据库配置文件 %1").arg(iniPath);
        return false;
    }
    QSettings settings(iniPath, QSettings::IniFormat);
    // Has to precede the first read of a value, or non-ASCII text such as a Chinese database name
    // would be misread.
    settings.setIniCodec("UTF-8");
    if (settings.status() != QSettings::NoError || !HoldsAnyKnownKey(settings)) {
        m_error = tr("数据库配置文件 %1 已损坏或无法读取").arg(iniPath);
        return false;
    }
    // Spaces and case do not matter: " sqlite " selects SQLite too.
    m_sqlite = IniText(settings, QStringLiteral("Driver/TYPE")).trimmed()
                   .compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0;
    m_host = IniText(settings, QStringLiteral("HostName/IP"));
    m_database = IniText(settings, QStringLiteral("DatabaseName/DATABASE"), m_database);
    m_user = IniText(settings, QStringLiteral("UserName/UID"), m_user);
    m_password = IniText(settings, QStringLiteral("Password/PWD"));
    if (settings.contains(QStringLiteral("Port/PORT"))) {
        const QString portText = IniText(settings, QStringLiteral("Port/PORT")).trimmed();
        bool ok = false;
        const int port = portText.toInt(&ok);
        // A missing key keeps 1433, but a key with an empty or non-numeric text fails the load. 1
        // and 65535 pass; 0 and 65536 do not.
        if (!ok || port < 1 || port > 65535) {
            m_error = tr("数据库配置文件 %1 中的端口 \"%2\" 无效").arg(iniPath, portText);
            return false;
        }
        m_port = port;
    }
    return true;
}

QString DbSettings::IniPath() const
{
    return m_iniPath;
}

QString DbSettings::ErrorText() const
{
    return m_error;
}

bool DbSettings::IsSqlite() const
{
    return m_sqlite;
}

QString DbSettings::Host() const
{
    return m_host;
}

int DbSettings::Port() const
{
    return m_port;
}

QString DbSettings::DatabaseName() const
{
    return m_database;
}

QString DbSettings::UserName() const
{
    return m_user;
}

QString DbSettings::Password() const
{
    return m_password;
}

QString DbSettings::OdbcConnectionText() const
{
    // All values go into a single arg() call, so a "%1" inside a password stays as it is; chained
    // calls would replace it.
    return QStringLiteral("DRIVER={SQL SERVER};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;PWD=%5;")
        .arg(QuoteOdbcValue(m_host), QString::number(m_port), QuoteOdbcValue(m_database),
             QuoteOdbcValue(m_user), QuoteOdbcValue(m_password));
}

QString DbSettings::SqliteFileName() const
{
    // Refusing separators and ":" keeps the file in the working directory. " data " gives
    // "data.db", while "a/b" and "C:x" give an empty result.
    const QString name = m_database.trimmed();
    const bool usable = !name.isEmpty() && name != QLatin1String(".")
                        && name != QLatin1String("..") && !name.contains(QLatin1Char('/'))
                        && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'))
                        && std::none_of(name.cbegin(), name.cend(),
                                        [](QChar c) { return c.unicode() < 0x20; });
    return usable ? name + QStringLiteral(".db") : QString();
}

QString DbSettings::QuoteOdbcValue(const QString &value)
{
    // A bare ";" would end the value early. "a;b" becomes "{a;b}" and "a}b" becomes "{a}}b}".
    const bool needsBraces = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('}'))
                             || value.startsWith(QLatin1Char('{'));
    if (!needsBraces)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}
