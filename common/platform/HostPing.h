#pragma once

#include <QString>

// One run of the system ping towards a host: "ping -c 1 -W 2 <host>" under LC_ALL=C,
// waited for at most WaitMs and judged by its exit status.
struct HostPing
{
    static constexpr int WaitMs = 10000;

    bool normalExit = false;
    int exitCode = -1;
    QString output;

    // An empty host or one starting with "-" is refused without running anything.
    static HostPing Run(const QString &host);
    bool Reachable() const;
};
