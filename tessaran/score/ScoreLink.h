#pragma once

#include "tessaran/model/PortMeta.h"

#include <QSharedPointer>
#include <QString>

namespace tessaran {

// One cable of a scored project. A default link is the empty partner of a reference link
// that found none (ids -1, no end points, unconnected).
struct ScoreLink
{
    int id = -1;
    int startDeviceId = -1;
    int endDeviceId = -1;
    QString startPort;
    QString endPort;
    int lineType = 0;
    QSharedPointer<PortMeta> startMeta;
    QSharedPointer<PortMeta> endMeta;
    bool unconnected = true;
};

} // namespace tessaran
