/*
 * Prepares the directory in a fixed chain that stops at the first failure and passes the reason
 * back through errorText. Run makes the target the current directory before it touches settings or
 * database, and restores the caller's directory afterwards. The key text that EnsureKeyText reads
 * or creates is handed down to encrypt user IDs and passwords, so it has to exist before a row is
 * written. Files already present, a non-empty key text and a filled user table are kept, so Run
 * can be repeated on a prepared directory.
 */
#include "tools/setup-workdir/WorkDirSetup.h"

#include "tools/brannock-sim/BrannockScenario.h"
#include "tools/brannock-sim/ProjectWriter.h"
#include "tools/brannock-sim/ScenarioProject.h"
#include "tools/brannock-sim/SceneWriter.h"
#include "common/CRijndael.h"
#include "common/CipherKeyText.h"
#include "common/CipherText.h"
#include "common/platform/BoundQuery.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "common/platform/OwnerOnlyFiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {

// Relative name: it lands in the working directory only because Run has made that the current one.
const char *const kAccountsFile = "demo-accounts.txt";
const char *const kConnectionName = "setup-workdir";

// Prefers the database's own message and falls back to Qt's combined text when the driver supplied
// none.
QString SqlError(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

} // namespace

bool WorkDirSetup::Run(const QString &templateDir, const QString &workDir, QTextStream &out,
                       QString &errorText, const QString &demoScenario)
{
    if (!QDir().mkpath(workDir)) {
        errorText = tr("Cannot create the working directory %1").arg(workDir);
        return false;
    }
    // Both directories are used before the change of directory below, so relative paths still
    // count from where the caller started.
    if (!CopyMissing(templateDir, workDir, errorText))
        return false;
    const QString previous = QDir::currentPath();
    if (!QDir::setCurrent(workDir)) {
        errorText = tr("Cannot enter the working directory %1").arg(workDir);
        return false;
    }
    // A relative scenario path is resolved against the caller's directory, because the current one
    // has already changed. An empty path stays empty, which later means no demo projects.
    const QString scenario = demoScenario.isEmpty() ? QString() : QFileInfo(QDir(previous), demoScenario).absoluteFilePath();
    QString keyText;
    // The order matters: the folder is restricted before the key text is written into it, and the
    // key text is known before accounts are encrypted with it.
    const bool prepared = SecureSettings(errorText)
                          && EnsureKeyText(DbSettings::DefaultIniPath(), keyText, errorText)
                          && PrepareDatabase(keyText, scenario, out, errorText);
    // Reached on success and failure alike, so the caller gets its directory back either way.
    QDir::setCurrent(previous);
    return prepared;
}

bool WorkDirSetup::CopyMissing(const QString &from, const QString &to, QString &errorText)
{
    const QDir source(from);
    if (!source.exists()) {
        errorText = tr("The shipped working directory %1 does not exist").arg(from);
        return false;
    }
    // Hidden is listed explicitly, since dot files would otherwise be skipped.
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        // The path below the source is kept: with from "/a/tpl" and to "/b/work",
        // "/a/tpl/sub/x.txt" becomes "/b/work/sub/x.txt".
        const QString target = QDir(to).filePath(source.relativeFilePath(entry));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target)) {
                errorText = tr("Cannot create the folder %1").arg(target);
                return false;
            }
        } else if (!QFileInfo::exists(target)) {
            // The parent folder is created here too, so the copy doesn't depend on the iterator
            // having reported the folder before its files.
            if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(entry, target)) {
                errorText = tr("Cannot copy %1 to %2").arg(entry, target);
                return false;
            }
            // QFile::copy carries the source's permissions over, so a read-only shipped file would
            // give a copy its owner couldn't change.
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        }
    }
    return true;
}

// Draws each character independently from 62 candidates: bounded(62) yields 0 to 61, all valid
// indexes. A length of 0 gives an empty text.
QString WorkDirSetup::RandomText(int length)
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += alphabet.at(int(QRandomGenerator::system()->bounded(alphabet.size())));
    return text;
}

// A missing settings file is no failure, as EnsureKeyText may create it afterwards; the folder's
// own permissions cover it then. The folder also needs the execute bit, without which its owner
// couldn't reach the files inside.
bool WorkDirSetup::SecureSettings(QString &errorText)
{
    const QString ini = DbSettings::DefaultIniPath();
    const QString folder = QFileInfo(ini).path();
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (QDir().mkpath(folder) && QFile::setPermissions(folder, owner | QFileDevice::ExeOwner)
        && (!QFileInfo::exists(ini) || QFile::setPermissions(ini, owner)))
        return true;
    errorText = tr("Cannot make %1 readable by its owner only").arg(folder);
    return false;
}

// An existing key text is returned unchanged: values already encrypted with it could not be read
// with a new one.
bool WorkDirSetup::EnsureKeyText(const QString &iniPath, QString &keyText, QString &errorText)
{
    keyText = ReadCipherKeyText(iniPath);
    if (!keyText.isEmpty())
        return true;
    keyText = RandomText(KeyTextLength);
    {
        // The inner block ends the QSettings object, whose destructor writes pending changes to
        // disk, before the file is read again.
        QSettings settings(iniPath, QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        settings.setValue(QStringLiteral("Cipher/KEYTEXT"), keyText);
    }
    // Reading the value back is what detects a failed write, since setValue and the destructor
    // report nothing.
    if (ReadCipherKeyText(iniPath) == keyText)
        return true;
    errorText = tr("Cannot write the key text into %1").arg(iniPath);
    return false;
}

QList<WorkDirSetup::DemoAccount> WorkDirSetup::NewDemoAccounts()
{
    const QList<DemoAccount> roles = {
        {QStringLiteral("administrator"), 0, QStringLiteral("admin"), QString::fromUtf8("演示管理员"), {}},
        {QStringLiteral("teacher"), 1, QStringLiteral("teacher"), QString::fromUtf8("演示教师"), {}},
        {QStringLiteral("student"), 2, QStringLiteral("student"), QString::fromUtf8("演示学生"), {}},
    };
    QList<DemoAccount> accounts;
    // Iterates by value because the role table is const and each copy receives its own fresh
    // password.
    for (DemoAccount account : roles) {
        account.password = RandomText(PasswordLength);
        accounts << account;
    }
    return accounts;
}

// Contains the passwords in plain text, and serves both the file and the console. The padding
// aligns the columns: "administrator" fills all 13 characters, "student" gets six spaces.
QString WorkDirSetup::AccountsText(const QList<DemoAccount> &accounts)
{
    QString text = tr("Demo accounts of the class \"%1\" (project \"%2\"):\n")
                       .arg(DemoClass(), DemoProject());
    for (const DemoAccount &account : accounts) {
        text += QStringLiteral("  %1 (type %2)  ID: %3  password: %4\n")
                    .arg(account.role.leftJustified(13), QString::number(account.userType),
                         account.id.leftJustified(8), account.password);
    }
    return text;
}

QString WorkDirSetup::DemoClass()
{
    return QString::fromUtf8("演示班级");
}

QString WorkDirSetup::DemoProject()
{
    return QStringLiteral("default_projecId_0001");
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failure before that
// leaves an earlier file untouched. Permissions are narrowed before the text is written, then set
// again on the final path.
bool WorkDirSetup::WriteOwnerOnlyFile(const QString &path, const QString &text, QString &errorText)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(text.toUtf8()) < 0 || !file.commit()) {
        errorText = tr("Cannot write %1").arg(path);
        return false;
    }
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Sets empty only on success; on failure the caller must rely on the return value.
bool WorkDirSetup::UserTableEmpty(QSqlDatabase &db, bool &empty, QString &errorText)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM tb_common_user")) || !query.next()) {
        errorText = tr("Cannot read the user table: %1").arg(SqlError(query.lastError()));
        return false;
    }
    empty = query.value(0).toInt() == 0;
    return true;
}

// Expects an open transaction from the caller: a failure at the second account leaves the first
// one inserted until the rollback. ID and password are stored encrypted, while name, project and
// class stay plain.
bool WorkDirSetup::InsertAccounts(QSqlDatabase &db, const QString &keyText,
                                  const QList<DemoAccount> &accounts, QString &errorText)
{
    const CRijndael cipher(keyText);
    const QString created = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh:mm:ss"));
    QSqlQuery query(db);
    for (const DemoAccount &account : accounts) {
        const QString storedId = CipherText(cipher, true, account.id);
        const QString storedPassword = CipherText(cipher, true, account.password);
        // An empty result counts as failed encryption, so no row with a blank ID or password is
        // stored.
        if (storedId.isEmpty() || storedPassword.isEmpty()) {
            errorText = tr("Cannot encrypt the demo accounts");
            return false;
        }
        const QString statement = QStringLiteral(
            "INSERT INTO tb_common_user (user_id, user_name, user_password, user_projectid, "
            "user_class, user_type, user_online, reserve1, reserve4) VALUES "
            "(?, ?, ?, ?, ?, ?, 0, 0, ?)");
        if (!ExecBound(query, statement,
                       {storedId, account.name, storedPassword, DemoProject(), DemoClass(), account.userType,
                        created})) {
            errorText = tr("Cannot create the demo accounts: %1").arg(SqlError(query.lastError()));
            return false;
        }
    }
    return true;
}

// Runs after the accounts are committed, so a failure here reports an error but leaves them in
// place. The scenario is loaded first, so an unreadable one stops before anything is stored.
bool WorkDirSetup::WriteDemoProjects(const QString &keyText, const QList<DemoAccount> &accounts,
                                     const QString &demoScenario, QTextStream &out, QString &errorText)
{
    BrannockScenario scenario;
    if (!scenario.Load(demoScenario)) {
        errorText = scenario.ErrorText();
        return false;
    }
    const CRijndael cipher(keyText);
    const QString name = QString::fromLatin1(kConnectionName);
    for (const DemoAccount &account : accounts) {
        // Only types 1 (teacher) and 2 (student) get a project; the administrator, type 0, is
        // passed over.
        if (account.userType != 1 && account.userType != 2)
            continue;
        // Must equal the ID InsertAccounts stored, hence the same key text and the same call;
        // otherwise the rows would belong to no account.
        const QString storedId = CipherText(cipher, true, account.id);
        SceneWriter scene(name);
        ProjectWriter project(name);
        if (!scene.Write(storedId, DemoProject(), scenario.SceneRows())) {
            errorText = tr("Cannot store the demo scene of %1: %2").arg(account.id, scene.ErrorText());
            return false;
        }
        if (!project.Write(storedId, DemoProject(), ScenarioProject(scenario))) {
            errorText = tr("Cannot store the demo project of %1: %2").arg(account.id, project.ErrorText());
            return false;
        }
    }
    out << tr("The demo teacher and student hold the configured project \"%1\"; the teacher's is the "
              "reference the student is scored against.\n").arg(scenario.Name());
    return true;
}

bool WorkDirSetup::PrepareDatabase(const QString &keyText, const QString &demoScenario, QTextStream &out,
                                   QString &errorText)
{
    DbSettings settings;
    if (!settings.Load()) {
        errorText = settings.ErrorText();
        return false;
    }
    const QString name = QString::fromLatin1(kConnectionName);
    bool prepared = false;
    {
        prepared = DbConnector::Open(settings, name, errorText, DbConnector::Creation::CreateMissing);
        // The false argument fetches the connection without trying to open it, which matters when
        // Open has just failed.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        // Also on an existing database: tables that a later schema adds are created.
        if (prepared)
            prepared = DbConnector::ApplySchema(db, errorText);
        bool empty = false;
        prepared = prepared && UserTableEmpty(db, empty, errorText);
        if (prepared && empty) {
            const QList<DemoAccount> accounts = NewDemoAccounts();
            // The accounts file is written before the commit, so accounts never become permanent
            // without their passwords having been recorded.
            prepared = DbConnector::BeginWrite(db) && InsertAccounts(db, keyText, accounts, errorText)
                       && WriteOwnerOnlyFile(QString::fromLatin1(kAccountsFile),
                                             AccountsText(accounts), errorText)
                       && db.commit();
            // BeginWrite and commit fill no errorText, so their failure gets the database's
            // message here.
            if (!prepared && errorText.isEmpty())
                errorText = tr("Cannot create the demo accounts: %1").arg(SqlError(db.lastError()));
            if (prepared) {
                out << AccountsText(accounts)
                    << tr("They are shown once; %1 keeps them, readable by you only.\n")
                           .arg(QDir::current().filePath(QString::fromLatin1(kAccountsFile)));
                if (!demoScenario.isEmpty())
                    prepared = WriteDemoProjects(keyText, accounts, demoScenario, out, errorText);
            } else {
                // Undoes both halves together: no rows remain, and no file lists passwords for
                // accounts that don't exist.
                db.rollback();
                QFile::remove(QString::fromLatin1(kAccountsFile));
            }
        } else if (prepared) {
            out << tr("The database already holds users; no demo accounts were created.\n");
        }
        db.close();
    }
    // Has to follow the block above: Qt requires that no QSqlDatabase handle to the connection is
    // still alive when it is removed.
    QSqlDatabase::removeDatabase(name);
    return prepared;
}
