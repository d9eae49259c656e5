#pragma once

#include <QString>
#include <QStringList>

// Private network namespaces for workstations on one machine: each holds its own loopback
// (so the fixed UDP ports are the workstation's own) and a veth pair whose two ends carry the
// workstation's MAC address, so that whichever the platform lists first gives it. A namespace
// lives as long as the programs started in it.
class NetworkNamespace
{
public:
    // Empty when namespaces can be made here; otherwise why not, in plain words.
    static QString Unavailable();
    // The MAC address of the workstation with that number.
    static QString MacAddress(int number);
    // The command that runs a program (appended to it) in a new namespace with that MAC.
    static QStringList Launcher(const QString &macAddress);
};
