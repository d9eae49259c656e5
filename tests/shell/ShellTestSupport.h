#pragma once

#include <QString>
#include <QVariant>

class TestWorkDir;

namespace tessaran {

// Helpers of the shell tests: a prepared working directory with its database and users.
namespace ShellTestSupport {

const QString KeyText = QStringLiteral("shell-tests-key-text");

// Writes dBConfig.ini (embedded SQLite, key text), then opens the default connection.
bool PrepareDatabase(const TestWorkDir &dir);
// Puts the program's Chinese and English translations where it loads them from, replacing any
// copies there.
bool InstallTranslations();
// Writes one key of InitParam/modConfig.ini.
void SetModConfig(const QString &key, const QVariant &value);
// Inserts a user and returns its stored id (empty on failure).
QString AddUser(const QString &plainId, const QString &name, int type, bool online, const QString &mac,
                const QString &projectId = QStringLiteral("1"), const QString &userClass = QStringLiteral("c1"));

} // namespace ShellTestSupport

} // namespace tessaran
