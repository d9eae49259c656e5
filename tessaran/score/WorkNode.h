#pragma once

#include <QString>
#include <QStringList>

namespace tessaran {

// One element of a connectivity-test template: the expected device type at that hop.
struct WorkNode
{
    QString deviceType;
    // 1: the node may stand for a run of consecutive devices of its type.
    int isTerm = 0;
    QStringList showMenu;
};

} // namespace tessaran
