/*
 * Joins one entry per camera id into a text and puts it into a JSON object.
 */
#include "tessaran/scene/CameraState.h"

namespace tessaran {

void CameraState::Add(int cameraId, const QString &snCode, bool registered)
{
    // The id decides, not the SN: Add(7, "A1", true) and then Add(7, "A1", false) leave "A1,1;".
    if (m_cameras.contains(cameraId))
        return;
    m_cameras.insert(cameraId);
    m_entries += snCode + (registered ? QStringLiteral(",1;") : QStringLiteral(",0;"));
}

bool CameraState::IsEmpty() const
{
    return m_entries.isEmpty();
}

QString CameraState::Text() const
{
    return m_entries;
}

void CameraState::WriteTo(QJsonObject &object) const
{
    object.insert(QStringLiteral("connection_type"), QStringLiteral("camera"));
    object.insert(QStringLiteral("cameraState"), m_entries);
}

void CameraState::Clear(QJsonObject &object)
{
    object.remove(QStringLiteral("cameraState"));
    object.remove(QStringLiteral("connection_type"));
}

} // namespace tessaran
