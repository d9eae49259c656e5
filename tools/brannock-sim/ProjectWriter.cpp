/*
 * Adds a scenario's devices and cables to a user's project in one transaction, skipping those the
 * project already holds. Write stores the devices first, because a cable row refers to its two
 * devices by row id, which DeviceId looks up from their serial numbers. An error in either step
 * undoes both. The helpers share the connection name, the counters and the error text.
 */
#include "tools/brannock-sim/ProjectWriter.h"

#include "common/platform/DbConnector.h"
#include "tools/brannock-sim/ScenarioProject.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

ProjectWriter::ProjectWriter(const QString &connectionName)
    : m_connectionName(connectionName)
{
}

bool ProjectWriter::Write(const QString &userId, const QString &projectId, const ScenarioProject &project)
{
    m_addedDevices = 0;
    m_addedConnections = 0;
    // The helpers fetch the connection by the same name, so their statements run inside the
    // transaction begun here and see rows not yet committed.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    if (!DbConnector::BeginWrite(db))
        return Fail(db.lastError().text());
    if (!WriteDevices(userId, projectId, project) || !WriteConnections(userId, projectId, project)) {
        db.rollback();
        // The rollback has removed the rows counted so far, so the counts go back to zero with
        // them.
        m_addedDevices = 0;
        m_addedConnections = 0;
        return false;
    }
    if (!db.commit())
        return Fail(db.lastError().text());
    return true;
}

bool ProjectWriter::WriteDevices(const QString &userId, const QString &projectId, const ScenarioProject &project)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    for (const ScenarioProject::Device &device : project.Devices()) {
        // Also catches a serial number that occurs twice in the scenario: the second device finds
        // the row just inserted for the first and is skipped.
        if (DeviceId(userId, projectId, device.sn) > 0)
            continue;
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO tb_common_device (device_type, device_name, device_SNcode, "
                                      "paramdata, user_id, project_id) VALUES (?, ?, ?, ?, ?, ?)"));
        // The values must stay in the order of the column list above, since the placeholders are
        // filled by position.
        for (const QString &value : {device.type, device.name, device.sn, device.paramJson, userId, projectId})
            insert.addBindValue(value);
        if (!insert.exec())
            return Fail(insert.lastError().text());
        ++m_addedDevices;
    }
    return true;
}

bool ProjectWriter::WriteConnections(const QString &userId, const QString &projectId,
                                     const ScenarioProject &project)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName);
    for (const ScenarioProject::Cable &cable : project.Cables()) {
        const int start = DeviceId(userId, projectId, cable.startSn);
        const int end = DeviceId(userId, projectId, cable.endSn);
        // Returning false here makes Write roll back, so one cable with an unknown end also takes
        // back the devices added in this run.
        if (start <= 0 || end <= 0)
            return Fail(QStringLiteral("a cable names a device the project does not hold: %1 - %2")
                            .arg(cable.startSn, cable.endSn));
        QSqlQuery existing(db);
        // Looks for the pair in both directions: a cable from 3 to 8 is found as 3-8 or as 8-3,
        // hence the ids bound a second time in reverse. Ports are not compared, so a second cable
        // of the same type between the same devices is not added, even when its ports differ.
        existing.prepare(QStringLiteral(
            "SELECT COUNT(*) FROM tb_common_device_connection WHERE user_id = ? AND project_id = ? AND line_type = ? "
            "AND ((start_device_id = ? AND end_device_id = ?) OR (start_device_id = ? AND end_device_id = ?))"));
        for (const QVariant &value : {QVariant(userId), QVariant(projectId), QVariant(cable.lineType), QVariant(start),
                                      QVariant(end), QVariant(end), QVariant(start)})
            existing.addBindValue(value);
        if (!existing.exec() || !existing.next())
            return Fail(existing.lastError().text());
        if (existing.value(0).toInt() > 0)
            continue;
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO tb_common_device_connection (start_device_id, end_device_id, "
                                      "line_type, start_device_port, end_device_port, user_id, project_id) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant &value : {QVariant(start), QVariant(end), QVariant(cable.lineType),
                                      QVariant(cable.startPort), QVariant(cable.endPort), QVariant(userId),
                                      QVariant(projectId)})
            insert.addBindValue(value);
        if (!insert.exec())
            return Fail(insert.lastError().text());
        ++m_addedConnections;
    }
    return true;
}

// Gives the lowest id when several rows share the serial number, and 0 when there is no row or the
// query fails. Callers treat only values above 0 as found.
int ProjectWriter::DeviceId(const QString &userId, const QString &projectId, const QString &sn)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(QStringLiteral("SELECT id FROM tb_common_device WHERE user_id = ? AND project_id = ? AND "
                                 "device_SNcode = ? ORDER BY id"));
    query.addBindValue(userId);
    query.addBindValue(projectId);
    query.addBindValue(sn);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

// The result is false in every case, so a caller can record the reason and leave in one return
// statement.
bool ProjectWriter::Fail(const QString &text)
{
    m_error = text;
    return false;
}

int ProjectWriter::AddedDevices() const
{
    return m_addedDevices;
}

int ProjectWriter::AddedConnections() const
{
    return m_addedConnections;
}

QString ProjectWriter::ErrorText() const
{
    return m_error;
}
