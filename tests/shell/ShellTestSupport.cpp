/*
 * Prepares the surroundings of a shell test: a configured and connected database, translation
 * files, INI settings and user rows. PrepareDatabase has to succeed before AddUser, which works on
 * that database. InstallTranslations and SetModConfig only touch files.
 */
#include "tests/shell/ShellTestSupport.h"

#include "tessaran/data/DataBaseManager.h"
#include "tessaran/shell/AppTranslator.h"
#include "tessaran/data/DataBaseOperation.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestWorkDir.h"

#include <QFile>
#include <QSettings>

namespace tessaran {

namespace ShellTestSupport {

bool PrepareDatabase(const TestWorkDir &dir)
{
    // The configuration has to exist before Connect runs, and a failed write skips the connection
    // attempt.
    return TestDatabase::WriteSqliteConfig(dir, QStringLiteral("ShellTests"), KeyText) && DataBaseManager::Connect();
}

bool InstallTranslations()
{
    for (const char *code : {"EN_US", "ZH_CN"}) {
        const QString target = AppTranslator::FilePath(QString::fromLatin1(code));
        // QFile::copy does not overwrite, so an old file goes first. The result is ignored because
        // there may be none to remove.
        QFile::remove(target);
        if (!QFile::copy(QStringLiteral(TESSARAN_TRANSLATION_DIR "/%1.qm").arg(code), target))
            return false;
    }
    return true;
}

void SetModConfig(const QString &key, const QVariant &value)
{
    QSettings settings(QStringLiteral("InitParam/modConfig.ini"), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

QString AddUser(const QString &plainId, const QString &name, int type, bool online, const QString &mac,
                const QString &projectId, const QString &userClass)
{
    // The row holds the enciphered id, so later lookups need the returned value, not plainId.
    const QString storedId = DataBaseOperation::GetInstance()->CipherText(true, plainId);
    if (storedId.isEmpty())
        return QString();
    const bool inserted = TestDatabase::Exec(
        QStringLiteral("INSERT INTO tb_common_user (user_id, user_name, user_password, user_projectid, user_class, "
                       "user_type, user_online, reserve1, bak_1) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
        {storedId, name, QStringLiteral("pw"), projectId, userClass, type, online ? 1 : 0, mac});
    return inserted ? storedId : QString();
}

} // namespace ShellTestSupport

} // namespace tessaran
