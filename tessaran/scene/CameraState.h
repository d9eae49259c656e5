#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>

namespace tessaran {

// The registration states of the cameras found by one self-check, as sent to Brannock at
// system start: one entry per camera, "SN,1;" registered or "SN,0;" not registered.
class CameraState
{
public:
    // Records the camera's state unless it has one already; the first state stays.
    void Add(int cameraId, const QString &snCode, bool registered);
    bool IsEmpty() const;
    QString Text() const;
    // Sets "connection_type" and "cameraState" of the object.
    void WriteTo(QJsonObject &object) const;
    // Removes both members from the object.
    static void Clear(QJsonObject &object);

private:
    QString m_entries;
    QSet<int> m_cameras;
};

} // namespace tessaran
