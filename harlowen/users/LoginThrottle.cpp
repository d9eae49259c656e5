/*
 * Keeps a failure count and an earliest retry time per ID, in memory. WaitMs only reports the time
 * left and does not block, so the caller has to hold back the try and report its outcome through
 * Failed or Succeeded.
 */
#include "harlowen/users/LoginThrottle.h"

#include <QElapsedTimer>

#include <algorithm>

namespace harlowen {

LoginThrottle *LoginThrottle::GetInstance()
{
    static LoginThrottle *instance = new LoginThrottle;
    return instance;
}

qint64 LoginThrottle::WaitMs(const QString &id) const
{
    const auto found = m_records.constFind(id);
    if (found == m_records.constEnd())
        return 0;
    return std::max<qint64>(0, found->allowedAt - Now());
}

void LoginThrottle::Failed(const QString &id)
{
    Record &record = m_records[id];
    ++record.failures;
    if (record.failures < FreeFailures)
        return;
    // Failures 3, 4 and 5 wait 1000, 2000 and 4000 ms; the eighth gives 1000 << 5 = 32000, cut to
    // 30000. Capping the shift at 5 keeps it from overflowing as failures grow.
    const int doublings = std::min(record.failures - FreeFailures, 5);
    record.allowedAt = Now() + std::min(FirstWaitMs << doublings, MaxWaitMs);
}

void LoginThrottle::Succeeded(const QString &id)
{
    m_records.remove(id);
}

void LoginThrottle::SetClock(const Clock &clock)
{
    m_clock = clock;
}

qint64 LoginThrottle::Now() const
{
    if (m_clock)
        return m_clock();
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    return monotonic.elapsed();
}

} // namespace harlowen
