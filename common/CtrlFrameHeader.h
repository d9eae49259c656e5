#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The 20-byte little-endian header of a "COMM" control frame:
// magic "COMM", type, length (payload + 20), param1, param2; the payload follows.
struct CtrlFrameHeader
{
    static constexpr int Size = 20;
    static constexpr int UserFieldSize = 128;

    char magic[4] = {'C', 'O', 'M', 'M'};
    qint32 type = 0;
    qint32 length = Size;
    qint32 param1 = 0;
    qint32 param2 = 0;

    // The 20 header bytes.
    QByteArray ToBytes() const;
    // Reads the first 20 bytes of a datagram; false when it is shorter.
    static bool FromBytes(const QByteArray &bytes, CtrlFrameHeader *header);
    // Reads a whole frame: false when it is shorter than 20 bytes or its length field differs
    // from the datagram size.
    static bool ParseFrame(const QByteArray &datagram, CtrlFrameHeader *header);
    // True when the header bytes, read as Latin-1 text up to the first zero byte, contain "COMM".
    static bool HasMagicText(const QByteArray &bytes);
    // A whole frame: header with length = payload size + 20, then the payload.
    static QByteArray BuildFrame(qint32 type, qint32 param1, qint32 param2, const QByteArray &payload);
    // The 256-byte payload of a user frame: id in bytes 0-127, name in 128-255, Latin-1, zero padded;
    // all zero unless both texts are shorter than 128 bytes.
    static QByteArray UserPayload(const QString &userId, const QString &userName);
    // The little-endian int32 payload of the quit, state and acknowledgement frames.
    static QByteArray IntPayload(qint32 value);
};
