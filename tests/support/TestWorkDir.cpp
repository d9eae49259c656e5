/*
 * Copies a template folder, named by an environment variable, into a temporary one, makes that the
 * current directory and creates the database there. The steps run in this order because the
 * database step uses relative paths. If one fails, the later ones are skipped and isValid() stays
 * false, so tests check it first. The current directory belongs to the whole process, so two such
 * objects must be destroyed in reverse order.
 */
#include "tests/support/TestWorkDir.h"

#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

bool CopyTree(const QString &from, const QString &to)
{
    QDir source(from);
    // A source folder that does not exist counts as an empty tree.
    if (!source.exists())
        return true;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        // The path below the source is kept: with from "/a" and to "/b", "/a/x/y.ini" goes to
        // "/b/x/y.ini".
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(entry);
        // The iterator names a folder before its contents, so the folder is there when its files
        // are copied; QFile::copy creates none and fails on an existing target.
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(entry, target)) {
            return false;
        }
    }
    return true;
}

// The database of the shipped settings, as the working-directory setup creates it.
bool CreateShippedDatabase()
{
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A copied file keeps the permissions of its template, so they are set anew before the
    // settings are loaded.
    QFile::setPermissions(DbSettings::DefaultIniPath(), owner);
    QFile::setPermissions(QStringLiteral("InitParam"), owner | QFileDevice::ExeOwner);
    DbSettings settings;
    QString errorText;
    // Settings that do not load leave nothing to create, which counts as success.
    return !settings.Load() || DbConnector::CreateDatabase(settings, errorText);
}

} // namespace

TestWorkDir::TestWorkDir()
    : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid())
        return;
    const QString templateDir = qEnvironmentVariable("BREVIK_WORKDIR_TEMPLATE");
    m_valid = CopyTree(templateDir, m_dir.path()) && QDir::setCurrent(m_dir.path()) && CreateShippedDatabase();
}

TestWorkDir::~TestWorkDir()
{
    // Runs before m_dir is destroyed and removes the folder, so the process has left it by then.
    QDir::setCurrent(m_previous);
}

bool TestWorkDir::isValid() const
{
    return m_valid;
}

QString TestWorkDir::path() const
{
    return m_dir.path();
}

QString TestWorkDir::filePath(const QString &relative) const
{
    return m_dir.filePath(relative);
}

bool TestWorkDir::writeFile(const QString &relative, const QByteArray &content) const
{
    const QString target = filePath(relative);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(content) == content.size();
}
