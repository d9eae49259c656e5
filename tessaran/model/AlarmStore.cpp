/*
 * Keeps one alarm list behind a mutex that every method touching the list takes, so callers on
 * different threads see whole lists and get copies rather than references. Adding and clearing
 * change the list silently; only a replacement emits the signal.
 */
#include "tessaran/model/AlarmStore.h"

#include <QDateTime>
#include <QMutexLocker>

namespace tessaran {

AlarmStore *AlarmStore::GetInstance()
{
    static AlarmStore *const instance = new AlarmStore;
    return instance;
}

void AlarmStore::AddWarning(int level, int deviceAId, int deviceBId, const QString &deviceAName,
                            const QString &deviceBName, const QString &text)
{
    QMutexLocker locker(&m_warningLock);
    for (const AlarmRecord &listed : qAsConst(m_warningList)) {
        // Only the text decides: the same text with another level or other devices is dropped.
        if (listed.text == text)
            return;
    }
    AlarmRecord record;
    record.index = m_warningList.size();
    record.level = level;
    record.deviceAId = deviceAId;
    record.deviceBId = deviceBId;
    record.deviceAName = deviceAName;
    record.deviceBName = deviceBName;
    record.text = text;
    record.time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"));
    m_warningList.append(record);
}

void AlarmStore::ClearWarnings()
{
    QMutexLocker locker(&m_warningLock);
    m_warningList.clear();
}

int AlarmStore::WarningCount() const
{
    QMutexLocker locker(&m_warningLock);
    return m_warningList.size();
}

QList<AlarmRecord> AlarmStore::Warnings() const
{
    QMutexLocker locker(&m_warningLock);
    return m_warningList;
}

void AlarmStore::SetWarnings(const QList<AlarmRecord> &warnings)
{
    {
        QMutexLocker locker(&m_warningLock);
        if (&warnings != &m_warningList)
            m_warningList = warnings;
    }
    // Emitted after the lock is released, since a directly connected slot that calls Warnings()
    // would otherwise block on this non-recursive mutex.
    emit WarningsReplaced();
}

} // namespace tessaran
