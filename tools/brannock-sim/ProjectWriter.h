#pragma once

#include <QString>

class ScenarioProject;

// Stores a configured project as the user's device and connection rows, the way a finished
// synchronisation and configuration leave them. Rows already there are the user's work and
// stay as they are: a device is added only when its serial number is new to the project, a
// connection only when its two devices are not yet joined by one of the same line type.
class ProjectWriter
{
public:
    // Works on the named database connection, which must be open.
    explicit ProjectWriter(const QString &connectionName);

    bool Write(const QString &userId, const QString &projectId, const ScenarioProject &project);
    int AddedDevices() const;
    int AddedConnections() const;
    QString ErrorText() const;

private:
    bool WriteDevices(const QString &userId, const QString &projectId, const ScenarioProject &project);
    bool WriteConnections(const QString &userId, const QString &projectId, const ScenarioProject &project);
    int DeviceId(const QString &userId, const QString &projectId, const QString &sn);
    bool Fail(const QString &text);

    QString m_connectionName;
    QString m_error;
    int m_addedDevices = 0;
    int m_addedConnections = 0;
};
