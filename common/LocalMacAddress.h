#pragma once

#include <QList>
#include <QString>

// What the MAC address choice looks at of one network interface.
struct MacCandidate
{
    QString humanName;
    QString hardwareAddress;
    bool up = false;
    bool running = false;
    bool loopback = false;
    int addressCount = 0;
};

// The first interface that is up, running, not loopback, has an address and is not a VMware
// adapter; else the first interface that is not loopback; else an empty text.
QString ChooseMacAddress(const QList<MacCandidate> &interfaces);
// The workstation's MAC address, chosen among the machine's interfaces in the platform's order.
QString LocalMacAddress();
