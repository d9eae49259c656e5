#pragma once

#include <QSqlDatabase>
#include <QString>

// True when the stored id of a hand-off argument names an existing user of that name who is
// online on the workstation with this MAC address (user_online = 1 and bak_1 the address,
// compared without regard to case). An empty id or address, or a failed select, is false.
bool IsHandOffUserOnline(const QSqlDatabase &db, const QString &userId, const QString &userName,
                         const QString &macAddress);
