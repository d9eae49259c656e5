/*
 * Finds the uid behind a UDP socket by searching the kernel's text tables. Lookup reduces the
 * address to an IPv4 number and searches the udp table, then udp6 only if the first gave no match.
 * FindInTable splits the lines and leaves the address column to AddressMatches, which compares it
 * as text.
 */
#include "common/platform/UdpSocketOwner.h"

#include <QFile>
#include <QList>
#include <QtEndian>

#include <unistd.h>

namespace {

// Address columns print the address as the kernel stores it: each 32-bit word in host byte
// order, in hexadecimal.
QByteArray Ipv4Column(quint32 ipv4)
{
    return QByteArray::number(qToBigEndian(ipv4), 16).rightJustified(8, '0').toUpper();
}

bool AddressMatches(const QByteArray &column, bool ipv6, quint32 ipv4)
{
    static const QByteArray anyIpv4(8, '0');
    static const QByteArray anyIpv6(32, '0');
    if (!ipv6)
        return column == anyIpv4 || column == Ipv4Column(ipv4);
    // A dual-stack socket on "::" or on the IPv4-mapped address ::ffff:a.b.c.d.
    static const QByteArray mappedPrefix = QByteArray(16, '0') + Ipv4Column(0x0000FFFF);
    // The 32 digits are four words: two of zeros, the FFFF word, then the IPv4 address. On a
    // little-endian host the third word reads "FFFF0000".
    return column == anyIpv6 || column == mappedPrefix + Ipv4Column(ipv4);
}

QByteArray ReadTable(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // An unreadable table gives empty text, in which FindInTable finds nothing.
    return file.readAll();
}

} // namespace

bool UdpSocketOwner::FindInTable(const QByteArray &table, bool ipv6, quint32 ipv4, quint16 port,
                                 uint &uid)
{
    const QList<QByteArray> lines = table.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid ...
        if (fields.size() < 8)
            continue;
        // An entry such as "0100007F:1F90" splits into the address and the hexadecimal port, here
        // 8080.
        const QList<QByteArray> local = fields.at(1).split(':');
        if (local.size() != 2)
            continue;
        bool portOk = false;
        const uint localPort = local.at(1).toUInt(&portOk, 16);
        if (!portOk || localPort != port || !AddressMatches(local.at(0).toUpper(), ipv6, ipv4))
            continue;
        bool uidOk = false;
        const uint owner = fields.at(7).toUInt(&uidOk);
        if (!uidOk)
            continue;
        // Written only on a match, so the caller's uid keeps its value when the search fails.
        uid = owner;
        return true;
    }
    return false;
}

bool UdpSocketOwner::Lookup(const QHostAddress &address, quint16 port, uint &uid)
{
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    if (!isIpv4)
        return false;
    return FindInTable(ReadTable("/proc/net/udp"), false, ipv4, port, uid)
           || FindInTable(ReadTable("/proc/net/udp6"), true, ipv4, port, uid);
}

uint UdpSocketOwner::CurrentUid()
{
    return static_cast<uint>(::getuid());
}
