/*
 * Sets up what a synchronisation benchmark needs before it can measure: a folder with its own
 * database settings, a current user, and JSON texts cut into batches. The folder step changes the
 * process's current directory and opens the connection, so it comes before work on the database.
 * The user is then handed to both the database layer and the local cache, which keep it
 * separately.
 */
#include "bench/support/BenchSupport.h"

#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"
#include "tessaran/archive/DataOperate.h"
#include "tessaran/data/DataBaseManager.h"
#include "tessaran/data/DataBaseOperation.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>

using namespace tessaran;

namespace {

constexpr int BatchSize = 100;

} // namespace

bool BenchSupport::PrepareWorkDir(const QTemporaryDir &dir, const QString &databaseName)
{
    if (!dir.isValid() || !QDir().mkpath(dir.filePath("InitParam")))
        return false;
    QFile ini(dir.filePath("InitParam/dBConfig.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream(&ini) << "[Driver]\nTYPE=SQLITE\n[DatabaseName]\nDATABASE=" << databaseName
                      << "\n[Cipher]\nKEYTEXT=bench-key\n";
    // The temporary text stream has flushed into the file by now; closing puts the text on disk
    // before the settings are loaded.
    ini.close();
    DbSettings settings;
    QString errorText;
    return QDir::setCurrent(dir.path()) && settings.Load() && DbConnector::CreateDatabase(settings, errorText)
           && DataBaseManager::Connect();
}

void BenchSupport::UseBenchUser(const QString &userId, const QString &projectId)
{
    UserInfo_t user;
    user.user_id = userId;
    user.user_name = QStringLiteral("bench");
    user.user_projectid = projectId;
    DataBaseOperation::GetInstance()->SetCurrentUser(user);
    DataOperate::GetInstance()->SetUser(user);
}

QStringList BenchSupport::Batches(const QList<QJsonObject> &elements, const QString &key)
{
    QStringList batches;
    // 250 elements give ranges 0-99, 100-199 and 200-249; an empty list gives no batch at all.
    for (int start = 0; start < elements.size(); start += BatchSize) {
        QJsonArray array;
        for (int i = start; i < qMin(start + BatchSize, int(elements.size())); ++i)
            array.append(elements.at(i));
        batches.append(QString::fromUtf8(
            QJsonDocument(QJsonObject{{key, array}}).toJson(QJsonDocument::Compact)));
    }
    return batches;
}
