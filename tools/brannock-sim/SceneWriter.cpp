/*
 * Replaces and reads the scene rows of one user's project, working on a database connection found
 * by name. Rows travel as a map from table name to the list of their MetaData texts, with the
 * table names taken from BrannockScene. Write deletes and inserts in one transaction, and Read
 * fills the same kind of map. With the default constructor Open has to succeed before the other
 * calls.
 */
#include "tools/brannock-sim/SceneWriter.h"

#include "tools/brannock-sim/BrannockScene.h"
#include "common/platform/DbConnector.h"
#include "common/platform/DbSettings.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

SceneWriter::SceneWriter()
    : m_connectionName(ConnectionName())
{
}

SceneWriter::SceneWriter(const QString &connectionName)
    : m_connectionName(connectionName)
{
}

bool SceneWriter::Open()
{
    DbSettings settings;
    if (!settings.Load()) {
        m_error = settings.ErrorText();
        return false;
    }
    return DbConnector::Open(settings, m_connectionName, m_error, DbConnector::Creation::ExistingOnly);
}

QString SceneWriter::ConnectionName()
{
    return QStringLiteral("brannock-sim");
}

// A failed query gives the same empty result as a user without a row.
QString SceneWriter::ProjectOf(const QString &userId)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(QStringLiteral("SELECT user_projectid FROM tb_common_user WHERE user_id = ?"));
    query.addBindValue(userId);
    if (!query.exec() || !query.next())
        return QString();
    return query.value(0).toString();
}

// A table that has no entry in the map is emptied and gets no new rows, because the loop below
// runs over the tables and not over the map.
bool SceneWriter::Write(const QString &userId, const QString &projectId, const QMap<QString, QStringList> &rows)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    if (!DbConnector::BeginWrite(db, &m_error)) {
        return false;
    }
    for (const QString &table : BrannockScene::Tables()) {
        QSqlQuery remove(db);
        // SQL placeholders can stand for values but not for table names, so the name is put into
        // the text and the ids are bound.
        remove.prepare(QStringLiteral("DELETE FROM %1 WHERE UserId = ? AND ProjectId = ?").arg(table));
        remove.addBindValue(userId);
        remove.addBindValue(projectId);
        bool ok = remove.exec();
        for (const QString &text : rows.value(table)) {
            if (!ok)
                break;
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO %1 (UserId, ProjectId, MetaData) VALUES (?, ?, ?)").arg(table));
            insert.addBindValue(userId);
            insert.addBindValue(projectId);
            insert.addBindValue(text);
            ok = insert.exec();
            if (!ok)
                m_error = insert.lastError().text();
        }
        if (!ok) {
            if (m_error.isEmpty())
                m_error = remove.lastError().text();
            // Brings back the deleted rows too, including those of tables already finished in this
            // call.
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        m_error = db.lastError().text();
        return false;
    }
    return true;
}

bool SceneWriter::Read(const QString &userId, const QString &projectId, QMap<QString, QStringList> &rows)
{
    rows.clear();
    const QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    const QStringList tables = BrannockScene::Tables();
    // The sort column of each table, matched to Tables() by index: both lists need the same length
    // and order.
    const QStringList keys = {QStringLiteral("DeviceId"), QStringLiteral("ConnectionId"), QStringLiteral("id")};
    for (int i = 0; i < tables.size(); ++i) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT MetaData FROM %1 WHERE UserId = ? AND ProjectId = ? ORDER BY %2")
                          .arg(tables.at(i), keys.at(i)));
        query.addBindValue(userId);
        query.addBindValue(projectId);
        if (!query.exec()) {
            m_error = query.lastError().text();
            rows.clear();
            return false;
        }
        // The lookup creates the entry, so after a successful read a table without rows is present
        // with an empty list.
        QStringList &texts = rows[tables.at(i)];
        while (query.next())
            texts.append(query.value(0).toString());
    }
    return true;
}

QString SceneWriter::ErrorText() const
{
    return m_error;
}
