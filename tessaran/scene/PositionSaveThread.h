#pragma once

#include "tessaran/data/DevicePosition.h"

#include <QList>
#include <QString>
#include <QThread>

namespace tessaran {

// Stores the positions the scene gave its devices: the rows in one transaction, then the
// local cache and its file, away from the window thread.
class PositionSaveThread : public QThread
{
    Q_OBJECT
public:
    explicit PositionSaveThread(const QList<DevicePosition> &positions);

    bool Succeeded() const;
    QString FailureText() const;

protected:
    void run() override;

private:
    QList<DevicePosition> m_positions;
    bool m_succeeded = false;
    QString m_failureText;
};

} // namespace tessaran
