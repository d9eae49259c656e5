/*
 * Takes group and other access away from the files named by the settings, and creates new files
 * without it. Tighten walks the list from Paths in order and stops at the first path TightenPath
 * cannot handle, so errorText describes that path and later ones stay unchecked.
 */
#include "common/platform/OwnerOnlyFiles.h"

#include "common/platform/DbSettings.h"
#include "common/platform/PlatformLog.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions kOthersAccess =
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

} // namespace

QStringList OwnerOnlyFiles::Paths(const DbSettings &settings)
{
    const QFileInfo ini(settings.IniPath().isEmpty() ? DbSettings::DefaultIniPath() : settings.IniPath());
    QStringList paths = {ini.path(), ini.filePath(), QStringLiteral("demo-accounts.txt")};
    const QString database = settings.IsSqlite() ? settings.SqliteFileName() : QString();
    // SQLite keeps recent changes in the -wal file beside the database, so its side files need the
    // same protection. A database that is not SQLite adds no path.
    if (!database.isEmpty())
        paths << database << database + QStringLiteral("-wal") << database + QStringLiteral("-shm");
    return paths;
}

bool OwnerOnlyFiles::Tighten(const DbSettings &settings, QString &errorText)
{
    for (const QString &path : Paths(settings)) {
        if (!TightenPath(path, errorText))
            return false;
    }
    return true;
}

bool OwnerOnlyFiles::TightenPath(const QString &path, QString &errorText)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    const QFileDevice::Permissions permissions = info.permissions();
    // Mode 0644 leaves 0044 under the mask and goes on; 0600 leaves nothing and is done.
    if (!(permissions & kOthersAccess))
        return true;
    const QString absolute = info.absoluteFilePath();
    // The effective uid must match exactly, so even root gets the message for another user's file.
    if (info.ownerId() != uint(::geteuid())) {
        errorText = tr("%1 可被其他用户访问,且不属于当前用户,无法收紧其权限;请由其所有者执行 chmod go-rwx %1")
                        .arg(absolute);
        return false;
    }
    // Owner bits are kept: 0644 becomes 0600 and 0755 becomes 0700.
    if (!QFile::setPermissions(path, permissions & ~kOthersAccess)) {
        errorText = tr("%1 可被其他用户访问,无法收紧其权限").arg(absolute);
        return false;
    }
    qCWarning(lcPlatform).noquote() << "access of other users removed from" << absolute;
    return true;
}

bool OwnerOnlyFiles::CreateEmpty(const QString &path, QString &errorText)
{
    // O_EXCL makes the existence test and the creation one step, and mode 0600 holds from the
    // start, so the file never exists with wider access.
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor >= 0) {
        ::close(descriptor);
        return true;
    }
    // An existing file counts as success whatever its permissions; narrowing them is left to
    // TightenPath.
    if (errno == EEXIST)
        return true;
    errorText = tr("无法创建文件 %1").arg(QFileInfo(path).absoluteFilePath());
    return false;
}
