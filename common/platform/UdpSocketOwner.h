#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QtGlobal>

// The OS user that owns the local UDP socket bound to an address and port, read from the
// kernel's socket tables (/proc/net/udp and /proc/net/udp6 on Linux).
class UdpSocketOwner
{
public:
    // The owner uid of the socket bound to the IPv4 address (or to every address) and the
    // port; false when no such socket is listed or the tables cannot be read.
    static bool Lookup(const QHostAddress &address, quint16 port, uint &uid);

    // The same search in the text of one table ("udp" or "udp6" format).
    static bool FindInTable(const QByteArray &table, bool ipv6, quint32 ipv4, quint16 port,
                            uint &uid);

    // The uid of this process.
    static uint CurrentUid();
};
