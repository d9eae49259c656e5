#include "DataTestSupport.h"

#include "MessageBoxSeam.h"
#include "TestWorkDir.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtDebug>

namespace DataTestSupport {

bool WriteSqliteConfig(const TestWorkDir &dir, const QString &databaseName, const QString &keyText)
{
    const QString text = QStringLiteral("[Driver]\nTYPE=SQLITE\n\n[DatabaseName]\nDATABASE=%1\n\n"
                                        "[Cipher]\nKEYTEXT=%2\n")
                             .arg(databaseName, keyText);
    return dir.writeFile(QStringLiteral("InitParam/dBConfig.ini"), text.toUtf8());
}

bool Exec(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database());
    if (query.prepare(statement)) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
    }
    qWarning() << "test statement failed:" << statement << query.lastError().text();
    return false;
}

QStringList Column(const QString &statement, const QVariantList &values)
{
    QStringList texts;
    QSqlQuery query(QSqlDatabase::database());
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qWarning() << "test select failed:" << statement << query.lastError().text();
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}

int Count(const QString &table, const QString &condition, const QVariantList &values)
{
    const QString statement = QStringLiteral("SELECT COUNT(*) FROM %1%2")
                                  .arg(table, condition.isEmpty() ? QString()
                                                                  : QStringLiteral(" WHERE ") + condition);
    const QStringList column = Column(statement, values);
    return column.isEmpty() ? -1 : column.first().toInt();
}

bool InsertUser(const QString &userId, const QString &projectId, const QString &userClass,
                int userType, const QString &name)
{
    return Exec(QStringLiteral("INSERT INTO tb_common_user (user_id, user_name, user_password, "
                               "user_projectid, user_class, user_type, user_online, reserve1) "
                               "VALUES (?, ?, ?, ?, ?, ?, 0, 0)"),
                {userId, name.isEmpty() ? userId : name, QStringLiteral("pw"), projectId, userClass,
                 userType});
}

struct BoxRecorder::Shared
{
    QMutex lock;
    QList<MessageBoxRequest> boxes;
};

BoxRecorder::BoxRecorder()
    : m_shared(new Shared)
{
    Shared *shared = m_shared;
    MessageBoxSeam::SetHandler([shared](const MessageBoxRequest &request) {
        QMutexLocker locker(&shared->lock);
        shared->boxes << request;
        return QMessageBox::Cancel;
    });
}

BoxRecorder::~BoxRecorder()
{
    MessageBoxSeam::SetHandler({});
    delete m_shared;
}

QList<MessageBoxRequest> BoxRecorder::boxes() const
{
    QMutexLocker locker(&m_shared->lock);
    return m_shared->boxes;
}

} // namespace DataTestSupport
