#pragma once

#include "tessaran/model/AlarmRecord.h"

#include <QList>
#include <QMutex>
#include <QObject>

namespace tessaran {

// The program-wide alarm list that the checks write to. Any thread may change it; views
// follow it through the signal.
class AlarmStore : public QObject
{
    Q_OBJECT

public:
    static AlarmStore *GetInstance();

    // Appends an alarm unless one with the same text is listed.
    void AddWarning(int level, int deviceAId, int deviceBId, const QString &deviceAName,
                    const QString &deviceBName, const QString &text);
    void ClearWarnings();
    int WarningCount() const;
    // Copy of the list as it stands.
    QList<AlarmRecord> Warnings() const;
    void SetWarnings(const QList<AlarmRecord> &warnings);

signals:
    // The whole list was replaced by SetWarnings.
    void WarningsReplaced();

private:
    AlarmStore() = default;
    Q_DISABLE_COPY(AlarmStore)

    mutable QMutex m_warningLock;
    QList<AlarmRecord> m_warningList;
};

} // namespace tessaran
