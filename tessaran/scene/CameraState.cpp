#include "tessaran/scene/CameraState.h"

namespace tessaran {

void CameraState::Add(int cameraId, const QString &snCode, bool registered)
{
    if (cameras.contains(cameraId))
        return;
    cameras.insert(cameraId);
    entries += snCode + (registered ? QStringLiteral(",1;") : QStringLiteral(",0;"));
}

bool CameraState::IsEmpty() const
{
    return entries.isEmpty();
}

QString CameraState::Text() const
{
    return entries;
}

void CameraState::WriteTo(QJsonObject &object) const
{
    object.insert(QStringLiteral("connection_type"), QStringLiteral("camera"));
    object.insert(QStringLiteral("cameraState"), entries);
}

void CameraState::Clear(QJsonObject &object)
{
    object.remove(QStringLiteral("cameraState"));
    object.remove(QStringLiteral("connection_type"));
}

} // namespace tessaran
