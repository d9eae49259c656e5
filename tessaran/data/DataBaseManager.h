#ifndef DATABASEMANAGER_H
#define DATABASEMANAGER_H

#include <QObject>
#include <QSqlDatabase>

// Tessaran's database connections: the default connection of the GUI thread and one
// connection per worker thread, all with the settings of "InitParam/dBConfig.ini".
class DataBaseManager : public QObject
{
    Q_OBJECT

public:
    explicit DataBaseManager(QObject *parent = nullptr);

    // GUI thread only. Opens (or replaces) the default connection; on failure shows the
    // warning box "打开数据库失败！" with the reason and returns false.
    static bool Connect();

    // The connection of the calling thread: the default connection on the thread that ran
    // Connect, otherwise a connection of that thread alone, opened on its first call with
    // the settings of the last Connect and removed when the thread ends. When its open
    // fails the returned connection is closed and every statement on it fails.
    static QSqlDatabase ThreadConnection();
};

#endif
