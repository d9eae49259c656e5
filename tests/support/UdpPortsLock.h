#pragma once

#include <QLockFile>

// The fixed UDP ports are the machine's: tests of several build trees running at the same
// time take turns through one lock file in the temporary folder (CTest's resource lock only
// orders the tests of one run).
class UdpPortsLock
{
public:
    UdpPortsLock();

    bool Locked() const;

private:
    QLockFile m_lock;
    bool m_locked = false;
};
