#pragma once

#include "harlowen/users/UserInfo.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QTemporaryDir;

// What the Harlowen user benchmarks share: a working directory with an embedded database
// and the class key, the benchmark users and a watch on the GUI thread's pauses.
namespace HarlowenBench {

// Switches into the folder, writes the settings and the class key there and opens the
// default connection with the table prefix "tb_common".
bool PrepareWorkDir(const QTemporaryDir &dir, const QString &classKey);
// Students of the class with stored ids and passwords, numbered from 0.
QList<harlowen::UserInfo_t> Students(int count, const QString &classKey, bool online);
// Inserts the users as they are, in one transaction with one prepared statement, into the
// table; the milliseconds it took, or -1 when it failed.
qint64 InsertInOneTransaction(const QString &table, const QList<harlowen::UserInfo_t> &users);
// An administrator outside every class, the actor of the jobs.
harlowen::UserInfo_t Administrator();

// The longest gap between the ticks of a 10 ms timer on the GUI thread while it runs.
class PauseWatch : public QObject
{
public:
    PauseWatch();
    void Start();
    qint64 LongestMs() const;

private:
    QTimer m_timer;
    QElapsedTimer m_tick;
    qint64 m_longest = 0;
};

} // namespace HarlowenBench
