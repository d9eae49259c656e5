#pragma once

#include "common/platform/DbConnector.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace tessaran {

// Tessaran's database connections: the default connection of the GUI thread and one
// connection per worker thread, all with the settings of "InitParam/dBConfig.ini".
class DataBaseManager : public QObject
{
    Q_OBJECT

public:
    explicit DataBaseManager(QObject *parent = nullptr);

    // GUI thread only, at start and to reconnect. Opens (or replaces) the default
    // connection; a missing or empty embedded database is a failure, never created. On
    // failure shows the warning box "打开数据库失败！" with the reason and returns false.
    static bool Connect();

    // The connection of the calling thread: the default connection on the thread that ran
    // Connect, otherwise a connection of that thread alone, opened on its first call with
    // the settings of the last Connect and removed when the thread ends. It never creates
    // a database: when the open fails (an embedded file missing or empty included) the
    // returned connection is closed and every statement on it fails.
    static QSqlDatabase ThreadConnection();

    // A statement text prepared on the calling thread's connection. A worker thread
    // prepares each text once and gets the same prepared query again, to bind new values
    // and run; the GUI thread, whose connection a reconnection replaces, prepares anew.
    // prepared is false when preparing failed.
    static QSqlQuery PreparedStatement(const QString &statement, bool &prepared);
};

} // namespace tessaran
