#pragma once

#include "tessaran/data/ConnectionRecord.h"
#include "tessaran/model/PortMeta.h"

#include <QSharedPointer>

namespace tessaran {

// One cable of a scored project: its connection row and the two parsed end points. A default
// link is the empty partner of a reference link that found none (ids -1, no end points,
// unconnected).
struct ScoreLink
{
    ConnectionRecord connection;
    QSharedPointer<PortMeta> startMeta;
    QSharedPointer<PortMeta> endMeta;
    bool unconnected = true;
};

} // namespace tessaran
