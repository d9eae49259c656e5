/*
 * Waits up to 1200000 ms, or 20 minutes, for the lock and holds it until destruction.
 */
#include "tests/support/UdpPortsLock.h"

#include <QDir>

namespace {

constexpr int WaitMs = 1200000;

} // namespace

UdpPortsLock::UdpPortsLock()
    : m_lock(QDir::temp().filePath(QStringLiteral("brevik-udp-ports.lock")))
{
    // Zero turns off expiry by age, so a long test keeps its lock.
    m_lock.setStaleLockTime(0);
    m_locked = m_lock.tryLock(WaitMs);
}

bool UdpPortsLock::Locked() const
{
    return m_locked;
}
